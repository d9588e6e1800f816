// A full-screen list of rooms (the commands rooms, find, links and zcheck): a title, a line of
// column names and one row a room or exit, scrolled with the chosen row. Screen rows 1-23 of
// the box; positions are 1-based absolute screen columns and rows.
//
// A list knows how many rows it has and builds a row when it is shown: a list of a whole
// world's rooms costs the rows in view, not every row.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct listrow {
  std::string text;    // the row's characters, screen columns 2-79 (cut or padded to 78)
  std::string colors;  // one foreground colour per character of text (light grey past its end)
  int slot = -1;       // the room Enter goes to, -1 for a row that leads nowhere
  int zone = -1;       // its zone (an index of the world) in a list over a world; -1: the zone's own
};

// The row Enter chose: the room's slot (-1 for Esc) and its zone in a world (-1: the zone's own).
struct listchoice {
  int zone = -1;
  int slot = -1;
};

struct roomlist {
  std::string title;   // on the top border
  std::string header;  // screen row 2: the column names
  int count = 0;       // rows
  // Builds row i (0 <= i < count); called for the rows shown only.
  std::function<listrow(int i)> row;
};

namespace roomlistlayout {
inline constexpr int headerrow = 2;
inline constexpr int firstrow = 4;   // row 3 is the line under the column names
inline constexpr int lastrow = 22;
inline constexpr int visible = lastrow - firstrow + 1;
inline constexpr int textcol = 2, textwidth = 78;
}  // namespace roomlistlayout

// The rows of a list in view, rows top to top + visible - 1 (fewer at the end of the list):
// when the view moves, the rows still in view are kept and only those that come into it are
// built.
class shownrows {
 public:
  const std::vector<listrow>& at(const roomlist& list, int top);

 private:
  int first = 0;
  std::vector<listrow> rows;
};

// Draws the list with row `active` highlighted and row `top` at the top of the view; the
// rows in view are built (or taken from shown, which keeps them for the next view).
void drawroomlist(const roomlist& list, int top, int active);
void drawroomlist(const roomlist& list, int top, int active, shownrows& shown);

// Runs the list from its first row through the lists' key loop: Up and Down (round the ends),
// PgUp, PgDn, Home and End choose a row, Enter on a row that leads to a room returns its
// slot, Esc returns -1. The caller lends it the console and gets its screen back afterwards.
int runroomlist(const roomlist& list);
// The same, with the zone of the row chosen.
listchoice chooseinlist(const roomlist& list);
