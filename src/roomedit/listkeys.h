// The key loop of the room editor's side-panel lists (the exits table, the sector and flag
// lists and the extra descriptions), whose last row leaves the list, and of the lists that
// choose a row (the command screen's room lists). Rows are 0-based.
#pragma once

#include <cstdint>
#include <functional>

struct listkeys {
  int count = 0;  // rows, the one that leaves included; the list's own keys may change it
  // The row that leaves, when it is not the last: a list drawn in columns reaches its rows in
  // the order they are drawn, wherever its leaving row stands.
  int leave = -1;
  // Draws the list with the row highlighted, the cursor left on it.
  std::function<void(int row)> draw;
  // Enter on a row but the last. True when the field line holds a message that must stay
  // through the redraw (a refusal of the description editor).
  std::function<bool(int row)> enter;
  // A key the loop has no use for (may be empty); true when it changed what the row shows.
  std::function<bool(std::uint16_t key, int row)> other;
  // What a row but the last shows once a key moved to it or changed it (may be empty).
  std::function<void(int row)> preview;
  // F1: a page of the keys, the list as it was afterwards (may be empty: F1 does nothing).
  std::function<void()> help;
  // Set for a list that chooses a row instead: no row leaves, Enter on a row for which
  // choose is true ends the loop with that row (enter is not used), and PgUp and PgDn move
  // by page rows, Home and End to the first and the last row, without wrapping round.
  std::function<bool(int row)> choose;
  int page = 1;
};

// Takes the command screen's area as the window and draws row 0; then Up and Down wrap over
// the rows, Esc and Enter on the last row leave, Enter on another row and the list's own keys
// act on it, and the list is drawn again after every key. Returns the row chosen with Enter
// in a list that chooses, else -1.
int runlist(const listkeys& list);
