// The bytes that bring a terminal from what it shows to the next frame of the screen model:
// it keeps the cells shown, the colours in force and the cursor position between frames, and
// for each changed cell takes the cheapest way there (nothing, rewriting the cells between in
// the colours in force, CR, LF, a relative or an absolute move) and the shortest colour
// change. Where lines show again a few lines higher or lower (a window scrolled, a line
// inserted or deleted), the terminal moves them itself. It knows the terminal only through
// the capability strings it is given, so it runs without a terminal. Terminal lines and
// columns are 0-based; cells are model cells.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/termlayout.h"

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
  std::string ind;                     // scroll the region up one line (cursor on its bottom line)
  std::string ri;                      // scroll the region down one line (cursor on its top line)
  std::function<std::string(int n)> indn, rin;  // the same, n lines
  std::string il1, dl1;                // insert, delete one line at the cursor's (the lines below move)
  std::function<std::string(int n)> il, dl;  // the same, n lines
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

  term_writer(term_caps terminal, std::array<term_glyph, 256> glyph_set);

  // The terminal's content, colours and cursor are no longer known (first frame, resize,
  // resume): the next frame erases it and draws every cell.
  void invalidate();
  // The bytes that make the terminal show `rows` on its lines 0.. and leave the cursor at
  // (cur_line, cur_col).
  std::string frame(const std::vector<row>& rows, int cur_line, int cur_col);
  // The same for `lines` rows given by address, the bytes appended to `out`.
  void frame(std::string& out, const row* const* rows, int lines, int cur_line, int cur_col);
  // The bytes that erase the terminal and show ASCII text at its top (lines apart by "\r\n"),
  // the cursor after it; what the terminal shows is unknown afterwards.
  std::string message(const std::string& text);
  // The bytes that leave the terminal in its own colours and character set.
  std::string reset();

  void resize(int lines, int cols);

 private:
  // A way to move: `times` repeats of `text`, a parameterised capability for (a, b), or
  // the shown cells [from, to) of a line written again; `size` bytes; not `ok` where there
  // is none.
  struct path {
    const std::string* text = nullptr;
    int times = 0;
    int cap = -1, a = 0, b = 0;       // cap >= 0: that capability
    int line = -1, from = 0, to = 0;  // line >= 0: rewrite those cells
    std::size_t size = 0;
    bool ok = false;
  };
  static path none() {
    path p;
    p.ok = true;
    return p;
  }

  // A way of moving lines: a cursor move, then capabilities.
  struct line_move {
    std::string lead;
    std::array<path, 5> parts{};
    int count = 0;
    std::size_t size = 0;
    bool ok = false;
    void add(const path& p);
  };

  // How each model byte is sent, worked out once from the glyph set.
  struct glyph_info {
    bool blank = false;     // a plain blank outside the line-drawing set
    std::uint8_t size = 0;  // its bytes (at most 255)
  };
  // The glyph's bytes in a slot of fixed size, for runs of cells (length 0 where they are
  // more), and whether they are in the line-drawing set.
  static constexpr std::size_t packed_size = 4;
  struct alignas(8) packed_glyph {
    std::array<char, packed_size> bytes{};
    std::uint8_t length = 0;
    bool alt = false;
  };

  // What the terminal shows, as far as the writer knows it. Every frame starts from it and
  // leaves it true; these are its rules:
  //  - cells[l][c] is what terminal line l shows in column c where known[l][c]; of a cell
  //    not known nothing is (it is drawn whatever it shows);
  //  - whole[l]: every cell of line l is known (made true again as the line is drawn);
  //  - hashed[l]: hash[l] is the hash of cells[l]; only on a whole line;
  //  - the lines from `lines` on are forgotten before a frame takes them into use;
  //  - while not `valid`, none of it holds: the next frame starts the terminal anew;
  //  - the cursor is at (cursor_line, cursor_col), both -1 where it is not known (also where
  //    it went past the last column: at the margin the terminal's cursor is its own affair);
  //  - the colours and attributes in force are `look` where look_known; the line-drawing set
  //    is in force where alt is 1, not where 0, unknown where -1.
  // The cells of the lines follow each other: a frame that changed nothing is one compare.
  struct terminal_image {
    std::array<row, height> cells{};
    std::array<std::array<bool, width>, height> known{};
    std::array<bool, height> whole{};
    std::array<std::uint64_t, height> hash{};
    std::array<bool, height> hashed{};
    int lines = 0;
    bool valid = false;
    int cursor_line = -1, cursor_col = -1;
    bool look_known = false;
    term_look look{};
    int alt = -1;

    // Line `line` shows cell c in column `col` already.
    bool shows(int line, int col, const cell& c) const;
    void forget(int line);
    // Line `to` shows what line `from` showed.
    void take(int to, int from);
    void lose_cursor() { cursor_line = cursor_col = -1; }
    // The cursor after a cell written at (line, col - 1).
    void cursor_after(int line, int col, int cols);
  };

  // A frame being made: its rows, which lines differ from what the terminal shows, and
  // where two lines or more do (and so lines may have moved) the hash of each row.
  struct frame_lines {
    frame_lines(const row* const* frame_rows, int count) : rows(frame_rows), lines(count) {}
    const row* const* rows;
    int lines;
    std::array<bool, height> differs{};
    std::array<std::uint64_t, height> hash;  // set by hash_lines
    bool hashed = false;
  };

  // A run of lines the terminal moves: top..bottom by shift (line l shows what line l + shift
  // showed), `saving` bytes fewer than drawing them, by `how`.
  struct lines_moved {
    int top = 0, bottom = 0, shift = 0;
    std::size_t saving = 0;
    line_move how;
  };
  // What drawing each line costs, -1 until worked out.
  struct line_costs {
    std::array<int, height> redraw = filled(), fresh = filled();
    static std::array<int, height> filled() {
      std::array<int, height> a;
      a.fill(-1);
      return a;
    }
    int of(const term_writer& w, const frame_lines& f, int m, bool comes_in);
  };

  void make_glyph_tables();
  void make_param_strings();
  const std::string* cached(int cap, int a, int b) const;
  path param(int cap, int a, int b = 0) const;
  path text(const std::string& s, int times = 1) const;
  path steps(int which, const std::string& one, int n) const;
  path absolute(int line, int col) const;
  path vertical(int from, int to) const;
  path horizontal(int line, int from, int to) const;
  path rewrite(int line, int from, int to, const path& best) const;
  void append(std::string& out, const path& p) const;
  void append(std::string& out, const line_move& m) const;
  void move(std::string& out, int line, int col) const;

  void sgr(std::string& out, const term_look& to) const;
  void set_look(std::string& out, const term_look& look);
  void set_alt(std::string& out, bool alt);

  void start(std::string& out);
  bool unchanged(const row* const* rows, int lines) const;
  void draw(std::string& out, const row* const* rows, int lines);
  void put(std::string& out, int line, int col, const cell& c);
  int erasable_tail(const row& cells) const;
  bool erase_rest(std::string& out, const row& cells, int line, int col);
  void draw_line(std::string& out, const row& cells, int line);
  int draw_run(std::string& out, const row& cells, int line, int col, int tail);
  int rewritable_gap(const row& cells, int line, int at, int end, int attr) const;

  void hash_lines(frame_lines& f);
  std::array<bool, 2 * height> shifts(const frame_lines& f) const;
  bool shows_moved(const frame_lines& f, int l, int k) const;
  void weigh(const frame_lines& f, int l, int end, int k, line_costs& costs, lines_moved& best) const;
  lines_moved cheapest_move(const frame_lines& f, const std::array<bool, 2 * height>& shift) const;
  void move_lines(std::string& out, frame_lines& f, const lines_moved& m);
  void scroll(std::string& out, frame_lines& f);
  line_move region_scroll(int top, int bottom, int n, bool up) const;
  line_move scroll_region(int top, int bottom, int n, bool up) const;
  line_move delete_insert(int top, int bottom, int n, bool up) const;
  std::size_t redraw_cost(const row& cells, int line) const;
  std::size_t fresh_cost(const row& cells) const;
  bool blank_line(const row& cells) const;

  term_caps caps;
  std::array<term_glyph, 256> glyphs;
  std::array<glyph_info, 256> glyph_facts{};
  std::array<packed_glyph, 256> packed{};
  std::array<term_look, 128> looks{};
  bool any_alt = false;
  // The bytes of a move right over 1 to 3 cells, the most when the terminal has none.
  std::array<std::size_t, 4> gap_move{};

  // The parameterised capabilities (cursor moves, scrolls, line insertion and deletion,
  // cup, csr): which the terminal has, which have the ECMA-48 form and are written out
  // directly, and the strings of the others for the parameters a frame uses.
  std::array<bool, 10> has_cap{}, ecma_cap{};
  std::array<std::vector<std::string>, 10> cap_strings;
  mutable std::array<std::string, 256> setaf_strings, setab_strings;

  terminal_image shown;
};

// The room kept for a frame's bytes between frames: a whole screen of coloured cells (3 KB
// for the room editor's) is made without the buffer growing in the middle of a key.
inline constexpr std::size_t frame_room = 16 * 1024;

// The bytes that bring the terminal to the screen model as `layout` places it, appended to
// `out`: the model rows on the terminal's lines, the cursor where the model has it (on the
// nearest shown line).
void frame_model(term_writer& writer, std::string& out, const screen& m, const term_layout& layout);

}  // namespace console
