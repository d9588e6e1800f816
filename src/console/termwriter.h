// The bytes that bring a terminal from what it shows to the next frame of the screen model:
// it keeps the cells shown, the colours in force and the cursor position between frames, and
// for each changed cell takes the cheapest way there (nothing, rewriting the cells between in
// the colours in force, CR, LF, a relative or an absolute move) and the shortest colour
// change. It knows the terminal only through the capability strings it is given, so it runs
// without a terminal. Terminal lines and columns are 0-based; cells are model cells.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"

namespace console {

// What the terminal can do, as the bytes that do it. An empty string or function: the
// terminal cannot.
struct term_caps {
  std::function<std::string(int line, int col)> cup;  // absolute move (required)
  std::function<std::string(int n)> cuf, cub, cuu, cud;  // move n columns right, left, lines up, down
  std::string cuf1, cub1, cuu1, cud1;  // move one; cud1 only where it keeps the column
  std::string cr;                      // to column 0 of the line
  std::string home;                    // to line 0, column 0
  std::string clear;                   // erase the whole terminal, cursor home
  std::string el;                      // erase to the end of the line in the background in force
  std::function<std::string(int top, int bottom)> csr;  // scroll region: lines top..bottom
  std::string ind;                     // scroll the region up one line (at its bottom)
  std::function<std::string(int colour)> setaf, setab;  // foreground, background colour
  std::string sgr0, bold, rev;         // all attributes off; bold; reverse video
  std::string smacs, rmacs;            // into, out of the line-drawing character set
  std::string op;                      // the terminal's own colours again
  int colours = 0;                     // how many colours (0: none)
  bool ansi_sgr = false;               // colours and attributes in the ECMA-48 "ESC [ ... m" form
  int lines = 25, cols = 80;           // the terminal's size
  bool margin_glitch = false;          // writing the bottom-right cell scrolls the terminal
};

// How a model byte is sent: its bytes, and whether they are in the line-drawing set.
struct term_glyph {
  std::string text = " ";
  bool alt = false;
};

// The colours and attributes one model attribute is shown in.
struct term_look {
  int fg = -1, bg = -1;  // ANSI colour numbers, -1: none
  bool bold = false, reverse = false;
  bool operator==(const term_look&) const = default;
};

// The look of a model attribute on a terminal of `colours` colours: the 16 PC colours where
// it has them, else the 8 dark ones with bold for bright; without colours, bright is bold and
// any background reverse video.
term_look look_for(std::uint8_t attr, int colours);

class term_writer {
 public:
  using row = std::array<cell, width>;

  term_writer(term_caps caps, std::array<term_glyph, 256> glyphs);

  // The terminal's content, colours and cursor are no longer known (first frame, resize,
  // resume): the next frame erases it and draws every cell.
  void invalidate();
  // The bytes that make the terminal show `rows` on its lines 0.. and leave the cursor at
  // (cur_line, cur_col).
  std::string frame(const std::vector<row>& rows, int cur_line, int cur_col);
  // The bytes that erase the terminal and show one line of ASCII text at its top, the cursor
  // after it; what the terminal shows is unknown afterwards.
  std::string message(const std::string& text);
  // The bytes that leave the terminal in its own colours and character set.
  std::string reset();

  void resize(int lines, int cols);

 private:
  std::string move(int line, int col) const;
  std::optional<std::string> horizontal(int line, int from, int to) const;
  std::optional<std::string> vertical(int from, int to) const;
  std::string sgr(const term_look& to) const;
  void put(std::string& out, int line, int col, const cell& c);
  bool erase_rest(std::string& out, const row& cells, int line, int col);
  void scroll(std::string& out, const std::vector<row>& rows, int lines);

  term_caps caps_;
  std::array<term_glyph, 256> glyphs_;
  std::array<term_look, 128> looks_{};
  bool any_alt_ = false;

  // What the terminal shows. A cell is known only where known_ is set.
  std::array<row, height> shown_{};
  std::array<std::array<bool, width>, height> known_{};
  int shown_lines_ = 0;  // lines of shown_ in use
  bool valid_ = false;
  int line_ = -1, col_ = -1;  // the cursor, -1: unknown
  bool look_known_ = false;
  term_look look_{};
  int alt_ = -1;  // line-drawing set in force: 1 on, 0 off, -1 unknown
};

}  // namespace console
