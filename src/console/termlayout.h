// Where the 80 x 25 screen model goes on a terminal of some size, and the PC colours in the
// terminal's (ANSI) colour order. Model rows here are 0-based (0..24), terminal lines 0-based.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace console {

struct term_layout {
  bool fits = false;             // false: too small, the terminal shows enlarge_request()
  int lines = 0;                 // terminal lines showing the model: 24 or 25
  std::array<int, height> row{};  // model row shown on terminal line i, for i < lines
};

// A terminal of 25 lines or more shows every row. One of 24 lines shows rows 1-23 and 25
// while row 24 is blank (interactive screens never write it), else the 24 rows that keep
// the cursor in view, the bottom 24 unless the cursor is on row 1.
term_layout layout_for(const screen& s, int term_lines, int term_cols);
// The terminal line a model row is shown on, -1 when it is not shown.
int line_of(const term_layout& layout, int model_row);

// The one-line request shown on a terminal too small for the screen.
std::string enlarge_request(int term_lines, int term_cols);
// A text broken at its blanks into lines of at most `cols` characters (a word longer than
// that cut), at most `lines` of them: the request on a terminal narrower than it.
std::vector<std::string> wrapped_lines(std::string_view text, int cols, int lines);

// The ANSI colour number of a PC palette colour (0..15); PC 1 is blue, ANSI 1 red.
int pc_to_ansi(int pc);

}  // namespace console
