// The terminal writer: the bytes it picks for moves and colour changes, and, through a
// terminal emulator (libvterm), that what it sends makes the terminal show each frame.
// Terminal lines and columns are 0-based.
#include "console/termwriter.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/termlayout.h"

namespace console {
namespace {

using frame_rows = std::vector<term_writer::row>;

// An xterm-like terminal in the ECMA-48 forms, with the single-step moves of xterm.
term_caps ansi_caps(int colours) {
  term_caps c;
  c.cup = [](int l, int col) { return "\x1b[" + std::to_string(l + 1) + ";" + std::to_string(col + 1) + "H"; };
  c.cuf = [](int n) { return "\x1b[" + std::to_string(n) + "C"; };
  c.cub = [](int n) { return "\x1b[" + std::to_string(n) + "D"; };
  c.cuu = [](int n) { return "\x1b[" + std::to_string(n) + "A"; };
  c.cud = [](int n) { return "\x1b[" + std::to_string(n) + "B"; };
  c.cuf1 = "\x1b[C";
  c.cub1 = "\b";
  c.cuu1 = "\x1b[A";
  c.cud1 = "\n";
  c.cr = "\r";
  c.home = "\x1b[H";
  c.clear = "\x1b[H\x1b[2J";
  c.el = "\x1b[K";
  c.csr = [](int top, int bottom) { return "\x1b[" + std::to_string(top + 1) + ";" + std::to_string(bottom + 1) + "r"; };
  c.ind = "\n";
  c.sgr0 = "\x1b[m";
  c.bold = "\x1b[1m";
  c.rev = "\x1b[7m";
  c.op = "\x1b[39;49m";
  c.smacs = "\x1b(0";
  c.rmacs = "\x1b(B";
  c.colours = colours;
  c.ansi_sgr = colours >= 8;
  if (colours >= 8) {
    c.setaf = [](int n) { return "\x1b[" + std::to_string(n < 8 ? 30 + n : 90 + n - 8) + "m"; };
    c.setab = [](int n) { return "\x1b[" + std::to_string(40 + n) + "m"; };
  }
  return c;
}

// xterm's line moves besides the scroll region and its line feed: reverse index, the counted
// scrolls, line insertion and deletion.
term_caps xterm_caps() {
  term_caps c = ansi_caps(16);
  c.ri = "\x1bM";
  c.indn = [](int n) { return "\x1b[" + std::to_string(n) + "S"; };
  c.rin = [](int n) { return "\x1b[" + std::to_string(n) + "T"; };
  c.il1 = "\x1b[L";
  c.dl1 = "\x1b[M";
  c.il = [](int n) { return "\x1b[" + std::to_string(n) + "L"; };
  c.dl = [](int n) { return "\x1b[" + std::to_string(n) + "M"; };
  return c;
}

// The ways a terminal may move lines, each alone.
struct line_moves {
  const char* what;
  term_caps caps;
};
std::vector<line_moves> line_move_kinds() {
  term_caps region_only = xterm_caps();
  region_only.indn = region_only.rin = region_only.il = region_only.dl = nullptr;
  region_only.il1 = region_only.dl1 = "";
  term_caps lines_only = xterm_caps();
  lines_only.csr = nullptr;
  lines_only.indn = lines_only.rin = nullptr;
  return {{"every way xterm has", xterm_caps()}, {"scroll region, index and reverse index", region_only},
          {"line insertion and deletion", lines_only}};
}

std::array<term_glyph, 256> utf8_glyphs() {
  std::array<term_glyph, 256> g;
  for (int b = 0; b < 256; ++b) g[b].text = utf8_encode(cp437_unicode(static_cast<std::uint8_t>(b)));
  return g;
}

frame_rows blank_frame(int lines = height) { return frame_rows(static_cast<std::size_t>(lines)); }

void put_text(frame_rows& f, int line, int col, const std::string& text, std::uint8_t attr = 0x07) {
  for (char ch : text) f[line][col++] = {static_cast<std::uint8_t>(ch), attr};
}

// A terminal emulator fed with the writer's bytes.
class emulator {
 public:
  explicit emulator(int lines = height, int cols = width) : vt(vterm_new(lines, cols)) {
    vterm_set_utf8(vt, 1);
    screen = vterm_obtain_screen(vt);
    vterm_screen_reset(screen, 1);
  }
  ~emulator() { vterm_free(vt); }
  emulator(const emulator&) = delete;
  emulator& operator=(const emulator&) = delete;

  void feed(const std::string& bytes) { vterm_input_write(vt, bytes.data(), bytes.size()); }

  VTermScreenCell at(int line, int col) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen, VTermPos{line, col}, &c);
    return c;
  }
  std::pair<int, int> cursor() const {
    VTermPos p{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt), &p);
    return {p.row, p.col};
  }

  // Where the terminal does not show `f` in the looks of a terminal of `colours` colours: the
  // first cell that differs, or "".
  std::string differs(const frame_rows& f, int colours) const {
    for (int l = 0; l < static_cast<int>(f.size()); ++l) {
      for (int col = 0; col < width; ++col) {
        const VTermScreenCell c = at(l, col);
        const cell want = f[l][col];
        const char32_t glyph = c.chars[0] == 0 ? U' ' : c.chars[0];
        const term_look look = look_for(want.attr, colours);
        const std::string where = "line " + std::to_string(l) + " column " + std::to_string(col);
        if (glyph != cp437_unicode(want.ch)) return where + ": glyph " + std::to_string(glyph);
        if (!VTERM_COLOR_IS_INDEXED(&c.fg) || c.fg.indexed.idx != look.fg) return where + ": foreground";
        if (!VTERM_COLOR_IS_INDEXED(&c.bg) || c.bg.indexed.idx != look.bg) return where + ": background";
        if ((c.attrs.bold != 0) != look.bold) return where + ": bold";
      }
    }
    return {};
  }

 private:
  VTerm* vt;
  VTermScreen* screen = nullptr;
};

// The writer after a first frame of blanks, the cursor at (0, 0).
struct drawn {
  explicit drawn(term_caps caps = ansi_caps(16)) : w(std::move(caps), utf8_glyphs()) { first = w.frame(f, 0, 0); }
  term_writer w;
  frame_rows f = blank_frame();
  std::string first;  // the bytes of the first frame
};

TEST(TermWriter, CheapestWayToTheNextCell) {
  struct move_case {
    const char* what;
    std::pair<int, int> from, to;
    std::string expected;
  } cases[] = {
      {"one right over a blank in the colour in force", {3, 10}, {3, 11}, " "},
      {"three right over blanks", {3, 10}, {3, 13}, "   "},
      {"far right: a relative move", {3, 10}, {3, 40}, "\x1b[30C"},
      {"one left: backspace", {3, 10}, {3, 9}, "\b"},
      {"to the start of the line: CR", {3, 10}, {3, 0}, "\r"},
      {"one down: LF", {3, 10}, {4, 10}, "\n"},
      {"four down: no longer than four LFs", {3, 10}, {7, 10}, "\x1b[4B"},
      {"one up", {3, 10}, {2, 10}, "\x1b[A"},
      {"start of the next line: LF and CR", {3, 10}, {4, 0}, "\n\r"},
      {"next line, one to the right", {3, 10}, {4, 11}, "\n "},
      {"top left: home", {12, 40}, {0, 0}, "\x1b[H"},
      {"far away: absolute", {0, 0}, {20, 40}, "\x1b[21;41H"},
      {"no move", {5, 5}, {5, 5}, ""},
  };
  for (const move_case& c : cases) {
    SCOPED_TRACE(c.what);
    drawn d;
    d.w.frame(d.f, c.from.first, c.from.second);
    EXPECT_EQ(d.w.frame(d.f, c.to.first, c.to.second), c.expected);
  }
}

TEST(TermWriter, RewritesCellsToMoveOnlyInTheColoursInForce) {
  drawn d;
  put_text(d.f, 3, 0, "ab", 0x0E);    // yellow
  put_text(d.f, 3, 2, "cd", 0x07);    // grey
  d.w.frame(d.f, 3, 0);               // the colour in force is now grey, from "cd"
  // From column 0 to column 2: "ab" is yellow, so they are not rewritten.
  EXPECT_EQ(d.w.frame(d.f, 3, 2), "\x1b[2C");
  EXPECT_EQ(d.w.frame(d.f, 3, 4), "cd");
}

TEST(TermWriter, TypedCharacterCostsTheCharacter) {
  drawn d;
  put_text(d.f, 5, 0, "hello");
  d.w.frame(d.f, 5, 5);
  put_text(d.f, 5, 5, "!");
  EXPECT_EQ(d.w.frame(d.f, 5, 6), "!");
  // Inserting at the start shifts the text: the line's changed cells and the cursor back.
  put_text(d.f, 5, 0, "xhello!");
  EXPECT_EQ(d.w.frame(d.f, 5, 1), "\rxhello!\rx");
  EXPECT_EQ(d.w.frame(d.f, 5, 1), "") << "a frame without changes sends nothing";
}

TEST(TermWriter, ColourChanges) {
  struct sgr_case {
    const char* what;
    int colours;
    std::uint8_t before, after;
    std::string expected;  // the bytes before the character
  } cases[] = {
      {"16 colours: white on blue", 16, 0x07, 0x1F, "\x1b[97;44m"},
      {"16 colours: foreground only", 16, 0x17, 0x1F, "\x1b[97m"},
      {"16 colours: background only", 16, 0x1F, 0x4F, "\x1b[41m"},
      {"16 colours: the same look", 16, 0x07, 0x87, ""},
      {"8 colours: bright is bold", 8, 0x07, 0x0F, "\x1b[1m"},
      {"8 colours: bold off resets", 8, 0x0F, 0x07, "\x1b[0;37;40m"},
      {"8 colours: bright yellow on red", 8, 0x07, 0x4E, "\x1b[1;33;41m"},
      {"no colours: background is reverse", 0, 0x07, 0x17, "\x1b[7m"},
      {"no colours: back to normal", 0, 0x1F, 0x07, "\x1b[m"},
  };
  for (const sgr_case& c : cases) {
    SCOPED_TRACE(c.what);
    drawn d(ansi_caps(c.colours));
    put_text(d.f, 2, 0, "a", c.before);
    d.w.frame(d.f, 2, 1);
    put_text(d.f, 2, 1, "b", c.after);
    EXPECT_EQ(d.w.frame(d.f, 2, 2), c.expected + "b");
  }
}

// A terminal of 8 colours whose attribute strings are not in the ECMA-48 form, each written
// as a tag: <f3>, <b4>, <0> (reset), <B> (bold).
term_caps tagged_colour_caps() {
  term_caps caps = ansi_caps(8);
  caps.ansi_sgr = false;
  caps.setaf = [](int n) { return "<f" + std::to_string(n) + ">"; };
  caps.setab = [](int n) { return "<b" + std::to_string(n) + ">"; };
  caps.sgr0 = "<0>";
  caps.bold = "<B>";
  return caps;
}

TEST(TermWriter, TerminalsWithoutTheEcmaForms) {
  drawn d(tagged_colour_caps());
  put_text(d.f, 0, 0, "a", 0x1E);  // yellow (bold) on blue
  EXPECT_EQ(d.w.frame(d.f, 0, 1), "<B><f3><b4>a");
  put_text(d.f, 0, 1, "b", 0x16);  // brown on blue: bold off
  EXPECT_EQ(d.w.frame(d.f, 0, 2), "<0><f3><b4>b");
}

// A colour change that is no reset leaves the character set as it was, also where the rest of
// a line is erased in that colour: the line-drawing set stays in force for what follows.
TEST(TermWriter, ErasingInAnotherColourKeepsTheCharacterSet) {
  std::array<term_glyph, 256> g = utf8_glyphs();
  g[0xC4] = {"q", true};
  term_writer w(tagged_colour_caps(), g);
  frame_rows f = blank_frame();
  w.frame(f, 0, 0);
  f[0][0] = f[0][1] = {0xC4, 0x07};
  for (int col = 2; col < width; ++col) f[0][col] = {' ', 0x17};  // blue from here on
  f[1][0] = {0xC4, 0x17};
  EXPECT_EQ(w.frame(f, 1, 1), "\x1b(0qq<b4>\x1b[K\n\rq");
}

TEST(TermWriter, FirstFrameAfterAMessageAndAtTheEnd) {
  emulator vt;
  drawn d;
  put_text(d.f, 0, 0, "Edit zone: 30");
  d.f[24].fill({' ', 0x1F});
  vt.feed(d.w.frame(d.f, 0, 13));
  const std::string request = d.w.message("Please enlarge");
  EXPECT_EQ(request, "\x1b[m\x1b[H\x1b[2JPlease enlarge");
  vt.feed(request);
  // The screen comes back whole, though the writer's cells have not changed.
  const std::string again = d.w.frame(d.f, 0, 13);
  EXPECT_EQ(again.rfind("\x1b[m\x1b[H\x1b[2J", 0), 0u);
  vt.feed(again);
  EXPECT_EQ(vt.differs(d.f, 16), "");
  EXPECT_EQ(d.w.reset(), "\x1b[m\x1b[39;49m");
}

TEST(TermWriter, LineDrawingSetSwitchedOnlyWhenItChanges) {
  std::array<term_glyph, 256> g = utf8_glyphs();
  g[0xC4] = {"q", true};
  g[0xB3] = {"x", true};
  term_writer w(ansi_caps(16), g);
  frame_rows f = blank_frame();
  w.frame(f, 0, 0);
  f[1][0] = {0xB3, 0x07};
  f[1][1] = {0xC4, 0x07};
  f[1][2] = {0xC4, 0x07};
  f[1][3] = {'A', 0x07};
  EXPECT_EQ(w.frame(f, 1, 4), "\n\x1b(0xqq\x1b(BA");
  // Moving right over line-drawing cells while the ordinary set is in force: no rewrite.
  w.frame(f, 1, 0);
  EXPECT_EQ(w.frame(f, 1, 3), "\x1b[3C");
  EXPECT_EQ(w.reset(), "\x1b[m\x1b[39;49m");
}

TEST(TermWriter, RestOfTheLineErased) {
  drawn d;
  put_text(d.f, 4, 0, std::string(60, 'z'));
  d.w.frame(d.f, 0, 0);
  for (int col = 10; col < width; ++col) d.f[4][col] = {' ', 0x07};
  EXPECT_EQ(d.w.frame(d.f, 0, 0), "\x1b[5;11H\x1b[K\x1b[H");
  // A wider terminal: erasing would paint beyond the screen, so the blanks are written.
  term_caps wide = ansi_caps(16);
  wide.cols = 100;
  drawn e(wide);
  put_text(e.f, 4, 0, std::string(60, 'z'));
  e.w.frame(e.f, 0, 0);
  for (int col = 10; col < width; ++col) e.f[4][col] = {' ', 0x07};
  EXPECT_EQ(e.w.frame(e.f, 4, 60), "\x1b[5;11H" + std::string(50, ' '));
}

TEST(TermWriter, ScrolledWindowScrolledByTheTerminal) {
  emulator vt;
  drawn d;
  vt.feed(d.first);
  for (int l = 0; l < 24; ++l) put_text(d.f, l, 0, "room line " + std::to_string(l) + " with some text", 0x0B);
  d.f[24].fill({' ', 0x1F});
  vt.feed(d.w.frame(d.f, 23, 0));
  // The window of lines 0-23 scrolls up two lines; the bar stays.
  std::rotate(d.f.begin(), d.f.begin() + 2, d.f.begin() + 24);
  d.f[22].fill({' ', 0x07});
  d.f[23].fill({' ', 0x07});
  put_text(d.f, 23, 0, ">");
  const std::string bytes = d.w.frame(d.f, 23, 1);
  EXPECT_EQ(bytes.rfind("\x1b[1;24r\x1b[24;1H\n\n\x1b[1;25r", 0), 0u) << bytes;
  EXPECT_LT(bytes.size(), 50u) << ::testing::PrintToString(bytes);
  vt.feed(bytes);
  EXPECT_EQ(vt.differs(d.f, 16), "");
  EXPECT_EQ(vt.cursor(), std::make_pair(23, 1));
}

// Lines that show again one line lower (a view scrolled back, a line inserted) or higher (a
// line deleted) are moved by the terminal; the rest of the terminal stays as it was, also
// below the screen on a taller terminal.
TEST(TermWriter, LinesMovedByTheTerminal) {
  struct move_case {
    const char* what;
    int top, bottom, by;  // lines top..bottom show what top-by..bottom-by showed (by < 0: lower lines)
  };
  const move_case cases[] = {
      {"a view of lines 15-21 scrolled back one line", 15, 21, 1},
      {"a line inserted at line 18 of the view", 18, 21, 1},
      {"a line deleted at line 17 of the view", 17, 21, -1},
      {"the window of lines 0-23 scrolled two lines", 0, 23, -2},
      {"the whole terminal scrolled back three lines", 0, 24, 3},
  };
  for (const line_moves& kind : line_move_kinds()) {
    for (int lines : {25, 30}) {
      for (const move_case& c : cases) {
        SCOPED_TRACE(std::string(kind.what) + ", " + c.what + ", " + std::to_string(lines) + " lines");
        term_caps caps = kind.caps;
        caps.lines = lines;
        emulator vt(lines, width);
        term_writer w(caps, utf8_glyphs());
        frame_rows f = blank_frame();
        for (int l = 0; l < height; ++l) {
          put_text(f, l, 0, "line " + std::to_string(l) + " of a room description in colours", static_cast<std::uint8_t>(0x09 + l % 6));
          put_text(f, l, 46, "and more of it", 0x0E);
        }
        vt.feed(w.frame(f, 0, 0));
        frame_rows before = f;
        for (int l = c.top; l <= c.bottom; ++l) {
          const int from = l - c.by;
          if (from >= c.top && from <= c.bottom) f[l] = before[from];
        }
        const int fresh = c.by > 0 ? c.top : c.bottom + c.by + 1;  // the first line that shows nothing known
        for (int l = fresh; l < fresh + std::abs(c.by); ++l) {
          f[l].fill({' ', 0x07});
          put_text(f, l, 0, "a new line " + std::to_string(l), 0x0B);
        }
        const std::string bytes = w.frame(f, c.top, 0);
        vt.feed(bytes);
        EXPECT_EQ(vt.differs(f, 16), "");
        EXPECT_EQ(vt.cursor(), std::make_pair(c.top, 0));
        for (int l = height; l < lines; ++l) EXPECT_EQ(vt.at(l, 0).chars[0], 0u) << "line " << l << " below the screen";
        // The new lines and the moves, far less than the moved lines written again.
        EXPECT_LT(bytes.size(), 50u + 22u * std::abs(c.by)) << ::testing::PrintToString(bytes);
      }
    }
  }
}

TEST(TermWriter, BottomRightCellLeftAloneWhereItWouldScroll) {
  term_caps caps = ansi_caps(16);
  caps.margin_glitch = true;
  drawn d(caps);
  d.f[height - 1][width - 1] = {'x', 0x07};
  d.f[height - 1][width - 2] = {'y', 0x07};
  EXPECT_EQ(d.w.frame(d.f, 0, 0), "\x1b[25;79Hy\x1b[H");
}

// Random edits of the kinds the screens make, each frame checked on an emulator.
TEST(TermWriter, EveryFrameShowsOnTheTerminal) {
  struct terminal_case {
    const char* what;
    term_caps caps;
    int colours;
  };
  std::vector<terminal_case> terminals = {{"16 colours, scroll region and index", ansi_caps(16), 16},
                                          {"8 colours, scroll region and index", ansi_caps(8), 8}};
  for (line_moves& k : line_move_kinds()) terminals.push_back({k.what, k.caps, 16});
  // Moves in forms other than the usual ones, whose strings the writer keeps made.
  term_caps other = xterm_caps();
  other.cup = [](int l, int col) { return "\x1b[" + std::to_string(l + 1) + ";" + std::to_string(col + 1) + "f"; };
  other.cuf = [](int n) { return "\x1b[" + std::to_string(n) + "a"; };
  terminals.push_back({"absolute moves and moves right in other forms", other, 16});
  for (const terminal_case& t : terminals) {
    const int colours = t.colours;
    SCOPED_TRACE(t.what);
    for (int lines : {25, 24}) {
      emulator vt(lines, width);
      term_caps caps = t.caps;
      caps.lines = lines;
      term_writer w(caps, utf8_glyphs());
      frame_rows f = blank_frame(lines);
      std::mt19937 rng(1234 + colours + lines);
      auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
      for (int l = 0; l < lines; ++l) put_text(f, l, pick(20), "line " + std::to_string(l), static_cast<std::uint8_t>(pick(128)));
      int scrolls = 0;  // frames the terminal scrolled
      for (int step = 0; step < 300; ++step) {
        switch (pick(7)) {
          case 0: f[pick(lines)][pick(width)] = {static_cast<std::uint8_t>(pick(256)), static_cast<std::uint8_t>(pick(256))}; break;
          case 1: put_text(f, pick(lines), pick(40), "text of a room", static_cast<std::uint8_t>(pick(128))); break;
          case 2: {
            const int l = pick(lines), from = pick(width);
            for (int c = from; c < width; ++c) f[l][c] = {' ', static_cast<std::uint8_t>(pick(2) ? 0x07 : 0x17)};
            break;
          }
          case 3: {  // a window scrolls, a line is inserted or deleted
            const int top = pick(lines / 2), bottom = lines - 1 - pick(lines / 3), by = 1 + pick(3);
            if (pick(2) == 0) {
              std::rotate(f.begin() + top, f.begin() + top + by, f.begin() + bottom + 1);
              put_text(f, bottom, 0, "new line " + std::to_string(step), static_cast<std::uint8_t>(pick(128)));
            } else {
              std::rotate(f.begin() + top, f.begin() + bottom + 1 - by, f.begin() + bottom + 1);
              put_text(f, top, 0, "new line " + std::to_string(step), static_cast<std::uint8_t>(pick(128)));
            }
            break;
          }
          case 4: f[lines - 1].fill({' ', 0x1F}); break;
          case 5: {  // a stretch of a line in a new colour every few cells, as a coloured description
            const int l = pick(lines), from = pick(width / 2), to = from + pick(width - from);
            std::uint8_t attr = static_cast<std::uint8_t>(pick(128));
            for (int c = from; c < to; ++c) {
              if (pick(4) == 0) attr = static_cast<std::uint8_t>(pick(128));
              f[l][c] = {static_cast<std::uint8_t>('a' + pick(26)), attr};
            }
            break;
          }
          default: break;  // the cursor moves only
        }
        const int cl = pick(lines), cc = pick(width);
        const std::string bytes = w.frame(f, cl, cc);
        if (bytes.find("\x1b[1;" + std::to_string(lines) + "r") != std::string::npos || bytes.find("L") != std::string::npos) ++scrolls;
        vt.feed(bytes);
        ASSERT_EQ(vt.differs(f, colours), "") << "step " << step;
        ASSERT_EQ(vt.cursor(), std::make_pair(cl, cc)) << "step " << step;
        if (step == 150) w.invalidate();
      }
      EXPECT_GT(scrolls, 10);
    }
  }
}

}  // namespace
}  // namespace console
