// The key loop of the room editor's side-panel lists: the exits table, the sector and flag
// lists and the extra descriptions. Rows are 0-based; the last row of a list leaves it.
#pragma once

#include <cstdint>
#include <functional>

struct listkeys {
  int count = 0;  // rows, the one that leaves included
  // Draws the list with the row highlighted, the cursor left on it.
  std::function<void(int row)> draw;
  // Enter on a row but the last. True when the field line holds a message that must stay
  // through the redraw (a refusal of the description editor).
  std::function<bool(int row)> enter;
  // A key the loop has no use for (may be empty); true when it changed what the row shows.
  std::function<bool(std::uint16_t key, int row)> other;
  // What a row but the last shows once a key moved to it or changed it (may be empty).
  std::function<void(int row)> preview;
};

// Takes the command screen's area as the window and draws row 0; then Up and Down wrap over
// the rows, Esc and Enter on the last row leave, Enter on another row and the list's own keys
// act on it, and the list is drawn again after every key.
void runlist(const listkeys& list);
