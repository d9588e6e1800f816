// The parts of the 80 x 25 screen the three screens work in, and making one of them the
// console's window. Areas are given in 1-based absolute screen columns and rows, inclusive.
#pragma once

struct screenarea {
  int left, top, right, bottom;
};

// The whole screen, bottom bar included.
inline constexpr screenarea wholescreen{1, 1, 80, 25};
// Rows 1-23: the command screen's area, which the room editor and the help text take while
// the command screen lends them the console.
inline constexpr screenarea commandarea{1, 1, 80, 23};
// The room editor's frame: the menu, the side panel and the field line (rows 1-15).
inline constexpr screenarea roomeditorframe{1, 1, 80, 15};
// The description editor from its frame line on row 15 to row 24.
inline constexpr screenarea desceditframe{1, 15, 80, 24};
// The description editor's window: the view on rows 16-22 and the legend on row 23.
inline constexpr screenarea desceditarea{1, 16, 80, 23};

// Sets the console's window to the area (which moves the cursor to its top left).
void setwindow(const screenarea& area);
