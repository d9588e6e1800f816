// The terminal writer: cheapest cursor moves, colour changes and line moves from the
// terminal's capability strings. Terminal lines and columns are 0-based. In order: the
// capability strings and glyph tables, what the terminal shows (terminal_image), ways to move
// the cursor, colours and the line-drawing set, drawing the cells of a line, lines the
// terminal moves, frames.
#include "console/termwriter.h"

// The hash of a line is taken in the middle of a key: XXH3, compiled in here for a line's
// fixed length rather than called in the library. libstdc++'s std::hash of the same bytes
// made a frame that scrolls the description editor's view 13-18 % slower, walking into a
// room 2-7 %.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>
#include <utility>

namespace console {

namespace {

// The parameterised capabilities, by index.
enum param_cap { cap_cuf, cap_cub, cap_cuu, cap_cud, cap_indn, cap_rin, cap_il, cap_dl, cap_cup, cap_csr, param_caps };

// The capability's string for (a, b); empty where the terminal has none.
std::string make_param(const term_caps& caps, int cap, int a, int b) {
  const std::function<std::string(int)>* one = nullptr;
  switch (cap) {
    case cap_cuf: one = &caps.cuf; break;
    case cap_cub: one = &caps.cub; break;
    case cap_cuu: one = &caps.cuu; break;
    case cap_cud: one = &caps.cud; break;
    case cap_indn: one = &caps.indn; break;
    case cap_rin: one = &caps.rin; break;
    case cap_il: one = &caps.il; break;
    case cap_dl: one = &caps.dl; break;
    case cap_cup: return caps.cup ? caps.cup(a, b) : std::string();
    default: return caps.csr ? caps.csr(a, b) : std::string();
  }
  return *one ? (*one)(a) : std::string();
}

bool two_params(int cap) { return cap == cap_cup || cap == cap_csr; }

// The ECMA-48 form of a capability, "ESC [ a ; b X": its final byte, the parameters given
// 1-based (the line and column of cup, csr) or as they are (the counts).
struct ecma_form {
  char final;
  int plus;
};
constexpr ecma_form ecma_forms[param_caps] = {{'C', 0}, {'D', 0}, {'A', 0}, {'B', 0}, {'S', 0},
                                              {'T', 0}, {'L', 0}, {'M', 0}, {'H', 1}, {'r', 1}};

int digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

void append_number(std::string& out, int n) {
  char text[12];
  int k = 0;
  do {
    text[k++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (k > 0) out += text[--k];
}

void append_ecma(std::string& out, int cap, int a, int b) {
  out += "\x1b[";
  append_number(out, a + ecma_forms[cap].plus);
  if (two_params(cap)) {
    out += ';';
    append_number(out, b + ecma_forms[cap].plus);
  }
  out += ecma_forms[cap].final;
}

// True where the terminal's capability has the ECMA-48 form, for parameters that tell.
bool is_ecma(const term_caps& caps, int cap) {
  for (const auto& [a, b] : {std::pair{0, 0}, std::pair{12, 79}, std::pair{7, 24}}) {
    if (!two_params(cap) && a == 0) continue;
    std::string want;
    append_ecma(want, cap, a, b);
    if (make_param(caps, cap, a, b) != want) return false;
  }
  return true;
}

void repeat(std::string& out, const std::string& s, int n) {
  for (int i = 0; i < n; ++i) out += s;
}

std::uint64_t line_hash(const term_writer::row& cells) { return XXH3_64bits(cells.data(), sizeof cells); }

bool same_row(const term_writer::row& a, const term_writer::row& b) { return std::memcmp(a.data(), b.data(), sizeof a) == 0; }

// Every cell the same blank.
bool uniform(const term_writer::row& cells) { return std::memcmp(cells.data(), cells.data() + 1, sizeof(cell) * (width - 1)) == 0; }

// Equal as shown: the attribute's blink bit does not show.
bool same_cell(const cell& a, const cell& b) { return a.ch == b.ch && ((a.attr ^ b.attr) & 0x7F) == 0; }

// The first column from `from` on whose cell differs (as same_cell tells) from `was`, four
// cells at a time; width where none does.
int first_change(const term_writer::row& was, const term_writer::row& now, int from) {
  static_assert(sizeof(cell) == 2);
  static const std::uint64_t mask = [] {
    const unsigned char bytes[8] = {0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F};  // the blink bit left out
    std::uint64_t m;
    std::memcpy(&m, bytes, sizeof m);
    return m;
  }();
  int col = from;
  for (; col + 4 <= width; col += 4) {
    std::uint64_t a, b;
    std::memcpy(&a, was.data() + col, sizeof a);
    std::memcpy(&b, now.data() + col, sizeof b);
    if (((a ^ b) & mask) != 0) break;
  }
  while (col < width && same_cell(was[col], now[col])) ++col;
  return col;
}

// The change of attributes from `from` to `to` in the ECMA-48 form "ESC [ ... m", appended;
// after a reset (0) where `reset`. Nothing where nothing changes.
void append_ansi_sgr(std::string& out, const term_look& from, const term_look& to, bool reset) {
  // Every parameter is below 100: at most "ESC [ 0 ; 1 ; 7 ; 97 ; 47 m".
  char text[24] = {'\x1b', '['};
  std::size_t n = 2;
  auto add = [&](int p) {
    if (n > 2) text[n++] = ';';
    if (p >= 10) text[n++] = static_cast<char>('0' + p / 10);
    text[n++] = static_cast<char>('0' + p % 10);
  };
  if (reset) add(0);
  if (to.bold && !from.bold) add(1);
  if (to.reverse && !from.reverse) add(7);
  if (to.fg >= 0 && to.fg != from.fg) add(to.fg < 8 ? 30 + to.fg : 90 + to.fg - 8);
  if (to.bg >= 0 && to.bg != from.bg) add(40 + to.bg);
  if (n == 2) return;
  text[n++] = 'm';
  out.append(text, n);
}

// A colour set by a capability, its string made once for each colour.
void append_colour(std::string& out, const std::function<std::string(int)>& cap, std::string& made, int colour) {
  if (made.empty()) made = cap(colour);
  out += made;
}

}  // namespace

term_look look_for(std::uint8_t attr, int colours) {
  const int fg = attr & 0x0F, bg = (attr >> 4) & 7;
  if (colours >= 16) return {pc_to_ansi(fg), pc_to_ansi(bg), false, false};
  if (colours >= 8) return {pc_to_ansi(fg & 7), pc_to_ansi(bg), fg >= 8, false};
  return {-1, -1, fg >= 8, bg != 0};
}

term_writer::term_writer(term_caps terminal, std::array<term_glyph, 256> glyph_set)
    : caps(std::move(terminal)), glyphs(std::move(glyph_set)) {
  for (int a = 0; a < 128; ++a) looks[a] = look_for(static_cast<std::uint8_t>(a), caps.colours);
  make_glyph_tables();
  make_param_strings();
  for (std::size_t n = 1; n < gap_move.size(); ++n) {
    const path right = steps(cap_cuf, caps.cuf1, static_cast<int>(n));
    gap_move[n] = right.ok ? right.size : std::numeric_limits<std::size_t>::max();
  }
}

void term_writer::make_glyph_tables() {
  for (int b = 0; b < 256; ++b) {
    const term_glyph& g = glyphs[b];
    any_alt = any_alt || g.alt;
    glyph_facts[b].blank = g.text == " " && !g.alt;
    glyph_facts[b].size = static_cast<std::uint8_t>(std::min<std::size_t>(g.text.size(), 255));
    if (g.text.size() <= packed_size) {
      std::memcpy(packed[b].bytes.data(), g.text.data(), g.text.size());
      packed[b].length = static_cast<std::uint8_t>(g.text.size());
    }
    packed[b].alt = g.alt;
  }
}

// The strings of each capability the terminal has: written out directly in the ECMA-48 form,
// else made now, at start-up, for every parameter a frame may use, rather than in the middle
// of a key (the terminal's own formatting is slow).
void term_writer::make_param_strings() {
  for (int cap = 0; cap < param_caps; ++cap) {
    const bool has = !make_param(caps, cap, 1, 1).empty();
    ecma_cap[cap] = has && is_ecma(caps, cap);
    has_cap[cap] = has;
    if (!has || ecma_cap[cap]) continue;
    const bool two = two_params(cap);
    const int first = two ? height : cap == cap_cuf || cap == cap_cub ? width : height;
    const int second = cap == cap_cup ? width : cap == cap_csr ? height : 1;
    auto& cache = cap_strings[cap];
    cache.resize(static_cast<std::size_t>((first + 1) * second));
    for (int a = two ? 0 : 1; a < first + (two ? 0 : 1); ++a)
      for (int b = 0; b < second; ++b) cache[static_cast<std::size_t>(a * second + b)] = make_param(caps, cap, a, two ? b : 0);
  }
}

void term_writer::invalidate() {
  shown.valid = false;
  shown.lose_cursor();
  shown.look_known = false;
  shown.alt = -1;
}

void term_writer::resize(int lines, int cols) {
  caps.lines = lines;
  caps.cols = cols;
  invalidate();
}

// What the terminal shows.

bool term_writer::terminal_image::shows(int line, int col, const cell& c) const {
  return known[line][col] && same_cell(cells[line][col], c);
}

void term_writer::terminal_image::forget(int line) {
  known[line].fill(false);
  whole[line] = false;
  hashed[line] = false;
}

void term_writer::terminal_image::take(int to, int from) {
  cells[to] = cells[from];
  known[to] = known[from];
  whole[to] = whole[from];
  hash[to] = hash[from];
  hashed[to] = hashed[from];
}

void term_writer::terminal_image::cursor_after(int line, int col, int cols) {
  cursor_line = line;
  cursor_col = col;
  if (col >= cols) lose_cursor();
}

// Ways to move the cursor.

// Where the cache of a capability holds its string for (a, b).
const std::string* term_writer::cached(int cap, int a, int b) const {
  const auto& cache = cap_strings[cap];
  if (two_params(cap)) {
    const int second = cap == cap_cup ? width : height;
    if (a < 0 || b < 0 || a >= height || b >= second) return nullptr;
    return &cache[static_cast<std::size_t>(a * second + b)];
  }
  if (a < 1 || static_cast<std::size_t>(a) >= cache.size()) return nullptr;
  return &cache[static_cast<std::size_t>(a)];
}

// The parameterised capability cap for (a, b), as a way to move; not ok where the terminal
// has none.
term_writer::path term_writer::param(int cap, int a, int b) const {
  path p;
  if (!has_cap[cap]) return p;
  p.cap = cap;
  p.a = a;
  p.b = b;
  p.ok = true;
  if (ecma_cap[cap]) {
    p.size = 3 + static_cast<std::size_t>(digits(a + ecma_forms[cap].plus));
    if (two_params(cap)) p.size += 1 + static_cast<std::size_t>(digits(b + ecma_forms[cap].plus));
  } else if (const std::string* s = cached(cap, a, b)) {
    p.size = s->size();
  } else {
    p.size = make_param(caps, cap, a, b).size();
  }
  return p;
}

term_writer::path term_writer::text(const std::string& s, int times) const {
  path p;
  p.text = &s;
  p.times = times;
  p.size = s.size() * static_cast<std::size_t>(times);
  p.ok = !s.empty();
  return p;
}

// n steps by the counted capability or by n single ones, the shorter.
term_writer::path term_writer::steps(int which, const std::string& one, int n) const {
  path best = param(which, n);
  const path singles = text(one, n);
  if (singles.ok && (!best.ok || singles.size < best.size)) best = singles;
  return best;
}

// The absolute move to (line, col): home where it is that.
term_writer::path term_writer::absolute(int line, int col) const {
  if (line == 0 && col == 0 && !caps.home.empty()) return text(caps.home);
  return param(cap_cup, line, col);
}

term_writer::path term_writer::vertical(int from, int to) const {
  if (from == to) return none();
  if (to > from) return steps(cap_cud, caps.cud1, to - from);
  return steps(cap_cuu, caps.cuu1, from - to);
}

term_writer::path term_writer::horizontal(int line, int from, int to) const {
  if (from == to) return none();
  if (to < from) return steps(cap_cub, caps.cub1, from - to);
  return rewrite(line, from, to, steps(cap_cuf, caps.cuf1, to - from));
}

// Rewriting the cells from `from` to `to` moves right too, where they are known and in the
// colours and character set in force: that way where it is shorter than `best`.
term_writer::path term_writer::rewrite(int line, int from, int to, const path& best) const {
  if (!shown.valid || !shown.look_known || line < 0 || line >= shown.lines || (any_alt && shown.alt < 0)) return best;
  std::size_t size = 0;
  for (int k = from; k < to; ++k) {
    if (!shown.known[line][k]) return best;
    const cell c = shown.cells[line][k];
    const term_glyph& g = glyphs[c.ch];
    if (!(looks[c.attr & 0x7F] == shown.look) || (any_alt && g.alt != (shown.alt == 1))) return best;
    size += g.text.size();
    if (best.ok && size >= best.size) return best;
  }
  path p = none();
  p.line = line;
  p.from = from;
  p.to = to;
  p.size = size;
  return p;
}

void term_writer::append(std::string& out, const path& p) const {
  if (p.line >= 0) {
    for (int k = p.from; k < p.to; ++k) out += glyphs[shown.cells[p.line][k].ch].text;
  } else if (p.text != nullptr) {
    repeat(out, *p.text, p.times);
  } else if (p.cap >= 0 && ecma_cap[p.cap]) {
    append_ecma(out, p.cap, p.a, p.b);
  } else if (p.cap >= 0) {
    const std::string* s = cached(p.cap, p.a, p.b);
    out += s != nullptr ? *s : make_param(caps, p.cap, p.a, p.b);
  }
}

// The cheapest way from the cursor to (line, col), appended to out: an absolute move, or a
// move up or down and then left or right, from where the cursor is or from column 0 after a
// CR. The cursor is not updated here.
void term_writer::move(std::string& out, int line, int col) const {
  if (line == shown.cursor_line && col == shown.cursor_col) return;
  const path jump = absolute(line, col);
  std::size_t best = jump.size;
  path v, h;
  bool via_cr = false;
  if (shown.cursor_line >= 0 && shown.cursor_col >= 0) {
    const path vv = vertical(shown.cursor_line, line);
    if (vv.ok && vv.size < best) {
      const path hh = horizontal(line, shown.cursor_col, col);
      if (hh.ok && vv.size + hh.size < best) {
        best = vv.size + hh.size;
        v = vv;
        h = hh;
      }
      if (!caps.cr.empty() && col < shown.cursor_col) {
        const path hc = horizontal(line, 0, col);
        if (hc.ok && vv.size + caps.cr.size() + hc.size < best) {
          v = vv;
          h = hc;
          via_cr = true;
        }
      }
    }
  }
  if (!v.ok) {
    append(out, jump);
    return;
  }
  append(out, v);
  if (via_cr) out += caps.cr;
  append(out, h);
}

// Colours and the line-drawing set.

// The attribute change from the look in force to `to`.
void term_writer::sgr(std::string& out, const term_look& to) const {
  const bool reset = !shown.look_known || (shown.look.bold && !to.bold) || (shown.look.reverse && !to.reverse);
  const term_look from = reset ? term_look{} : shown.look;
  if (caps.ansi_sgr) {
    append_ansi_sgr(out, from, to, reset);
    return;
  }
  if (reset) out += caps.sgr0;
  if (to.bold && !from.bold) out += caps.bold;
  if (to.reverse && !from.reverse) out += caps.rev;
  if (to.fg >= 0 && to.fg != from.fg && caps.setaf) append_colour(out, caps.setaf, setaf_strings[static_cast<std::size_t>(to.fg & 0xFF)], to.fg);
  if (to.bg >= 0 && to.bg != from.bg && caps.setab) append_colour(out, caps.setab, setab_strings[static_cast<std::size_t>(to.bg & 0xFF)], to.bg);
}

void term_writer::set_look(std::string& out, const term_look& look) {
  if (shown.look_known && look == shown.look) return;
  const bool resets = !caps.ansi_sgr && (!shown.look_known || (shown.look.bold && !look.bold) || (shown.look.reverse && !look.reverse));
  sgr(out, look);
  shown.look = look;
  shown.look_known = true;
  if (resets) shown.alt = -1;  // the terminal's sgr0 may leave the line-drawing set too
}

void term_writer::set_alt(std::string& out, bool alt) {
  if (!any_alt || shown.alt == (alt ? 1 : 0)) return;
  out += alt ? caps.smacs : caps.rmacs;
  shown.alt = alt ? 1 : 0;
}

// Drawing the cells of a line.

void term_writer::put(std::string& out, int line, int col, const cell& c) {
  // Where the last cell of the terminal scrolls it when written, it stays as it is.
  if (caps.margin_glitch && line == caps.lines - 1 && col == caps.cols - 1) return;
  if (line != shown.cursor_line || col != shown.cursor_col) move(out, line, col);
  const term_look& look = looks[c.attr & 0x7F];
  if (!shown.look_known || !(look == shown.look)) set_look(out, look);
  set_alt(out, glyphs[c.ch].alt);
  if (packed[c.ch].length == 1)
    out.push_back(packed[c.ch].bytes[0]);
  else
    out += glyphs[c.ch].text;
  shown.cells[line][col] = c;
  shown.known[line][col] = true;
  shown.cursor_after(line, col + 1, caps.cols);
}

// The column from which the line is blanks of one colour to its end, which erasing the rest
// of the line can draw (only where the line ends at the terminal's right edge); width where
// it has none.
int term_writer::erasable_tail(const row& cells) const {
  if (caps.el.empty() || caps.cols != width || !glyph_facts[cells[width - 1].ch].blank) return width;
  int tail = uniform(cells) ? 0 : width - 1;
  while (tail > 0 && cells[tail - 1] == cells[width - 1]) --tail;
  return tail;
}

// Where the rest of a line from col on is blanks of one colour (the caller knows), erasing it
// is shorter than writing the blanks that changed.
bool term_writer::erase_rest(std::string& out, const row& cells, int line, int col) {
  const std::size_t enough = caps.el.size() + 1;
  std::size_t writing = 0;
  for (int k = col; k < width && writing <= enough; ++k) writing += !shown.shows(line, k, cells[k]);
  if (writing <= enough) return false;
  move(out, line, col);
  set_look(out, looks[cells[col].attr & 0x7F]);
  out += caps.el;
  std::copy(cells.begin() + col, cells.end(), shown.cells[line].begin() + col);
  std::fill(shown.known[line].begin() + col, shown.known[line].end(), true);
  shown.cursor_line = line;
  shown.cursor_col = col;
  return true;
}

// The changed cells of one line: each written after the cheapest move there, the changed
// cells right after it as a run, a tail of blanks erased.
void term_writer::draw_line(std::string& out, const row& cells, int line) {
  // Where erasing from the first changed cell of the tail is no shorter than writing, it is
  // not shorter from a later one either.
  int tail = erasable_tail(cells);
  const row& was = shown.cells[line];
  const auto& sure = shown.known[line];
  // On a line the terminal wholly shows, the unchanged cells are passed over several at once.
  const bool all_known = shown.whole[line];
  assert(all_known == std::all_of(sure.begin(), sure.end(), [](bool k) { return k; }));
  for (int col = 0; col < width; ++col) {
    if (all_known && (col = first_change(was, cells, col)) >= width) break;
    if (sure[col] && same_cell(was[col], cells[col])) continue;
    if (col >= tail) {
      if (erase_rest(out, cells, line, col)) break;
      tail = width;
    }
    put(out, line, col, cells[col]);
    if (shown.cursor_line == line) col = draw_run(out, cells, line, col, tail);
  }
  shown.hashed[line] = false;
  shown.whole[line] = std::all_of(sure.begin(), sure.end(), [](bool k) { return k; });
}

// The cells after `col` (just written) up to `tail` that can follow it as their glyphs'
// bytes alone: the changed ones in the character set in force, in its look or (where a colour
// change cannot leave the line-drawing set) with the colour changed on the way, and a few
// unchanged ones between that are cheaper to write again than to move over. Gathered and
// appended at once, each glyph in its packed form. Returns the last column written.
int term_writer::draw_run(std::string& out, const row& cells, int line, int col, int tail) {
  const row& was = shown.cells[line];
  const auto& sure = shown.known[line];
  const int last = caps.margin_glitch && line == caps.lines - 1 ? width - 2 : width - 1;
  const int end = std::min(last + 1, tail);
  // The tables are read through locals: the bytes written could otherwise be any of them to
  // the compiler.
  const packed_glyph* const bytes_of = packed.data();
  const bool alt_now = shown.alt == 1;  // never where no glyph is in the line-drawing set
  const bool looks_in_run = caps.ansi_sgr || !any_alt;
  char run[width * packed_size];
  std::size_t bytes = 0;
  int attr = cells[col].attr & 0x7F;
  const int first = col + 1;
  int next = first;
  while (next < end) {
    const cell n = cells[next];
    if (sure[next] && same_cell(was[next], n)) {
      const int ahead = rewritable_gap(cells, line, next, end, attr);
      if (ahead < 0) break;
      for (; next < ahead; ++next) {
        std::memcpy(run + bytes, bytes_of[was[next].ch].bytes.data(), packed_size);
        bytes += bytes_of[was[next].ch].length;
      }
      continue;
    }
    const std::uint8_t length = bytes_of[n.ch].length;
    if (length == 0 || bytes_of[n.ch].alt != alt_now) break;
    if ((n.attr & 0x7F) != attr) {
      if (!looks_in_run) break;
      // Another colour from this cell on: changed here, and the run goes on.
      out.append(run, bytes);
      bytes = 0;
      attr = n.attr & 0x7F;
      set_look(out, looks[attr]);
    }
    std::memcpy(run + bytes, bytes_of[n.ch].bytes.data(), packed_size);
    bytes += length;
    ++next;
  }
  out.append(run, bytes);
  // The cells the run passed over unchanged are what the terminal shows already.
  std::memcpy(shown.cells[line].data() + first, cells.data() + first, sizeof(cell) * static_cast<std::size_t>(next - first));
  std::fill(shown.known[line].begin() + first, shown.known[line].begin() + next, true);
  shown.cursor_after(line, next, caps.cols);
  return next - 1;
}

// The unchanged cells from `at` on, fewer than four, before the next changed cell of a run in
// attribute `attr`: the column after them where writing them again is the shortest way over
// them (as the move there would find: they are in the look and character set in force, and
// their bytes are fewer than the move's), else -1.
int term_writer::rewritable_gap(const row& cells, int line, int at, int end, int attr) const {
  int ahead = at + 1;
  while (ahead < end && ahead - at < 4 && shown.shows(line, ahead, cells[ahead])) ++ahead;
  if (ahead >= end || ahead - at >= 4 || (cells[ahead].attr & 0x7F) != attr) return -1;
  std::size_t over = 0;
  for (int k = at; k < ahead; ++k) {
    const cell g = shown.cells[line][k];
    if (packed[g.ch].length == 0 || !(looks[g.attr & 0x7F] == shown.look) || (any_alt && glyphs[g.ch].alt != (shown.alt == 1))) return -1;
    over += packed[g.ch].length;
  }
  return over < gap_move[static_cast<std::size_t>(ahead - at)] ? ahead : -1;
}

bool term_writer::blank_line(const row& cells) const { return glyph_facts[cells[0].ch].blank && uniform(cells); }

// Lines the terminal moves.

// The bytes that draw the changed cells of a line, roughly: its glyphs.
std::size_t term_writer::redraw_cost(const row& cells, int line) const {
  std::size_t size = 0;
  for (int col = 0; col < width; ++col) {
    if (!shown.shows(line, col, cells[col])) size += glyph_facts[cells[col].ch].size;
  }
  return size;
}

// The bytes that draw a line on a line of unknown content, roughly: its glyphs up to its
// trailing blanks, which are erased.
std::size_t term_writer::fresh_cost(const row& cells) const {
  int end = width;
  while (end > 0 && glyph_facts[cells[end - 1].ch].blank && cells[end - 1].attr == cells[width - 1].attr) --end;
  std::size_t size = end < width ? caps.el.size() + 4 : 0;
  for (int col = 0; col < end; ++col) size += glyph_facts[cells[col].ch].size;
  return size;
}

void term_writer::line_move::add(const path& p) {
  parts[static_cast<std::size_t>(count++)] = p;
  size += p.size;
}

void term_writer::append(std::string& out, const line_move& m) const {
  out += m.lead;
  for (int i = 0; i < m.count; ++i) append(out, m.parts[static_cast<std::size_t>(i)]);
}

// The shortest way the terminal has to move the lines top..bottom n lines up (the top n go, n
// unknown lines come in at the bottom) or down; not ok where it has none. The cursor is
// unknown afterwards.
term_writer::line_move term_writer::region_scroll(int top, int bottom, int n, bool up) const {
  const line_move scrolled = scroll_region(top, bottom, n, up), shifted = delete_insert(top, bottom, n, up);
  return shifted.ok && (!scrolled.ok || shifted.size < scrolled.size) ? shifted : scrolled;
}

// The lines moved by index or reverse index, in a scroll region where they are not the
// whole terminal.
term_writer::line_move term_writer::scroll_region(int top, int bottom, int n, bool up) const {
  line_move m;
  const path scroll = up ? steps(cap_indn, caps.ind, n) : steps(cap_rin, caps.ri, n);
  if (!scroll.ok) return m;
  const int at = up ? bottom : top;  // where the cursor must be for ind or ri
  if (top == 0 && bottom == caps.lines - 1) {
    move(m.lead, at, 0);
    m.add(scroll);
  } else if (has_cap[cap_csr]) {
    m.add(param(cap_csr, top, bottom));
    m.add(absolute(at, 0));
    m.add(scroll);
    m.add(param(cap_csr, 0, caps.lines - 1));
  }
  m.size += m.lead.size();
  m.ok = m.count > 0;
  return m;
}

// The lines moved by deleting lines at one end of the range and inserting as many at the
// other: the lines below the range come back where they were.
term_writer::line_move term_writer::delete_insert(int top, int bottom, int n, bool up) const {
  line_move m;
  const path insert = steps(cap_il, caps.il1, n), remove = steps(cap_dl, caps.dl1, n);
  if (!insert.ok || !remove.ok) return m;
  const bool last = bottom == caps.lines - 1;
  if (up) {
    move(m.lead, top, 0);
    m.add(remove);
    if (!last) {
      m.add(param(cap_cup, bottom - n + 1, 0));
      m.add(insert);
    }
  } else {
    if (!last) {
      move(m.lead, bottom - n + 1, 0);
      m.add(remove);
      m.add(param(cap_cup, top, 0));
    } else {
      move(m.lead, top, 0);
    }
    m.add(insert);
  }
  m.size += m.lead.size();
  m.ok = true;
  return m;
}

// The hashes of the frame's lines, and of the lines the terminal wholly shows where they are
// not known yet.
void term_writer::hash_lines(frame_lines& f) {
  for (int l = 0; l < f.lines; ++l) {
    if (shown.whole[l] && !shown.hashed[l]) {
      shown.hash[l] = line_hash(shown.cells[l]);
      shown.hashed[l] = true;
    }
    f.hash[l] = f.differs[l] ? line_hash(*f.rows[l]) : shown.hash[l];  // a line that did not change is whole
  }
  f.hashed = true;
}

// The shifts some changed line would take (shift k at k + height: line l shows what line
// l + k shows). A blank line shows again anywhere and is cheap to draw: it suggests no shift.
// The lines shown are looked up by their hashes in a small open table (a slot per line at
// most).
std::array<bool, 2 * height> term_writer::shifts(const frame_lines& f) const {
  constexpr std::size_t slots = 64;  // a power of two above twice the lines
  static_assert(slots >= 2 * height);
  std::array<std::int8_t, slots> table;
  table.fill(-1);
  auto slot_of = [](std::uint64_t h) { return static_cast<std::size_t>(h ^ (h >> 29)) & (slots - 1); };
  for (int s = 0; s < f.lines; ++s) {
    if (!shown.hashed[s]) continue;
    std::size_t at = slot_of(shown.hash[s]);
    while (table[at] >= 0) at = (at + 1) & (slots - 1);
    table[at] = static_cast<std::int8_t>(s);
  }
  std::array<bool, 2 * height> shift{};
  for (int l = 0; l < f.lines; ++l) {
    if (!f.differs[l] || blank_line(*f.rows[l])) continue;
    for (std::size_t at = slot_of(f.hash[l]); table[at] >= 0; at = (at + 1) & (slots - 1)) {
      const int s = table[at];
      if (s != l && shown.hash[s] == f.hash[l]) shift[static_cast<std::size_t>(s - l + height)] = true;
    }
  }
  return shift;
}

// Line l of the frame is what the terminal shows on line l + k.
bool term_writer::shows_moved(const frame_lines& f, int l, int k) const {
  const int s = l + k;
  return s >= 0 && s < f.lines && shown.hashed[s] && shown.hash[s] == f.hash[l] && same_row(*f.rows[l], shown.cells[s]);
}

// What drawing line m costs as the terminal shows it, or where it comes in unknown: the same
// for every shift, so worked out once, where needed.
int term_writer::line_costs::of(const term_writer& w, const frame_lines& f, int m, bool comes_in) {
  if (comes_in) {
    if (fresh[m] < 0) fresh[m] = static_cast<int>(w.fresh_cost(*f.rows[m]));
    return fresh[m];
  }
  // A line that did not change costs nothing to leave as it is.
  if (redraw[m] < 0) redraw[m] = f.differs[m] ? static_cast<int>(w.redraw_cost(*f.rows[m], m)) : 0;
  return redraw[m];
}

// The run of lines l..end, which the terminal shows k lines lower (k > 0) or higher, moved
// there: `best` where that saves more than drawing them than `best` does.
void term_writer::weigh(const frame_lines& f, int l, int end, int k, line_costs& costs, lines_moved& best) const {
  const int n = k > 0 ? k : -k;
  const int top = k > 0 ? l : l - n, bottom = k > 0 ? end + n : end;
  std::size_t without = 0, with = 0;
  for (int m = top; m <= bottom; ++m) {
    without += static_cast<std::size_t>(costs.of(*this, f, m, false));
    const bool comes_in = k > 0 ? m > end : m < l;
    if (comes_in) with += static_cast<std::size_t>(costs.of(*this, f, m, true));
  }
  if (with >= without || without - with <= best.saving) return;  // cannot save more, moved however
  const line_move m = region_scroll(top, bottom, n, k > 0);
  with += m.size + 4;  // and the move after it, from an unknown cursor
  if (m.ok && with < without && without - with > best.saving) best = {top, bottom, k, without - with, m};
}

// Of the runs of lines that show again k lines higher or lower, for each shift k a changed
// line suggests, the one that saves most.
term_writer::lines_moved term_writer::cheapest_move(const frame_lines& f, const std::array<bool, 2 * height>& shift) const {
  line_costs costs;
  lines_moved best;
  for (int k = -(f.lines - 1); k <= f.lines - 1; ++k) {
    if (!shift[static_cast<std::size_t>(k + height)]) continue;
    for (int l = 0; l < f.lines;) {
      if (!shows_moved(f, l, k)) {
        ++l;
        continue;
      }
      int end = l;  // the run of lines l..end moved by k
      while (end + 1 < f.lines && shows_moved(f, end + 1, k)) ++end;
      weigh(f, l, end, k, costs, best);
      l = end + 1;
    }
  }
  return best;
}

// The terminal moves the lines; what it shows follows, and what differs from the frame.
void term_writer::move_lines(std::string& out, frame_lines& f, const lines_moved& m) {
  append(out, m.how);
  const int n = m.shift > 0 ? m.shift : -m.shift;
  if (m.shift > 0) {
    for (int l = m.top; l <= m.bottom - n; ++l) shown.take(l, l + n);
    for (int l = m.bottom - n + 1; l <= m.bottom; ++l) shown.forget(l);
  } else {
    for (int l = m.bottom; l >= m.top + n; --l) shown.take(l, l - n);
    for (int l = m.top; l < m.top + n; ++l) shown.forget(l);
  }
  for (int l = m.top; l <= m.bottom; ++l) f.differs[l] = !shown.whole[l] || !same_row(shown.cells[l], *f.rows[l]);
  shown.lose_cursor();
}

// Where a run of changed lines shows lines of the terminal some lines higher or lower, the
// terminal moves them itself when that costs less than drawing them. The lines are found by
// their hashes (kept between frames for what the terminal shows) and then compared whole.
void term_writer::scroll(std::string& out, frame_lines& f) {
  hash_lines(f);
  const lines_moved m = cheapest_move(f, shifts(f));
  if (m.how.ok) move_lines(out, f, m);
}

// Frames.

// The first frame after the terminal's content became unknown: it starts from the
// terminal's own colours and character set, erased where it can be.
void term_writer::start(std::string& out) {
  out += caps.sgr0;
  if (any_alt && !caps.rmacs.empty()) out += caps.rmacs;
  shown.look_known = false;
  shown.alt = any_alt ? 0 : -1;
  if (!caps.clear.empty()) {
    out += caps.clear;
    shown.cursor_line = shown.cursor_col = 0;
  } else {
    shown.lose_cursor();
  }
  for (int l = 0; l < height; ++l) shown.forget(l);
  shown.valid = true;
}

// The terminal shows the frame already. The rows of a whole screen model follow each other:
// where the terminal shows every cell known, one compare tells.
bool term_writer::unchanged(const row* const* rows, int lines) const {
  bool all_known = true, contiguous = true;
  for (int line = 0; line < lines; ++line) {
    all_known &= shown.whole[line];
    contiguous &= rows[line] == rows[0] + line;
  }
  return all_known && contiguous && std::memcmp(shown.cells.data(), rows[0], sizeof(row) * static_cast<std::size_t>(lines)) == 0;
}

// The lines that differ, moved by the terminal where lines show again higher or lower, then
// drawn.
void term_writer::draw(std::string& out, const row* const* rows, int lines) {
  frame_lines f{rows, lines};
  int changed = 0;
  for (int line = 0; line < lines; ++line) {
    f.differs[line] = !shown.whole[line] || !same_row(shown.cells[line], *rows[line]);
    changed += f.differs[line];
  }
  // A window scrolled or a line inserted changes two lines at least.
  if (changed >= 2) scroll(out, f);
  for (int line = 0; line < lines; ++line) {
    if (!f.differs[line]) continue;
    draw_line(out, *rows[line], line);
    // The line's hash, where this frame made it, holds for what the terminal shows now.
    if (f.hashed && shown.whole[line] && same_row(shown.cells[line], *rows[line])) {
      shown.hash[line] = f.hash[line];
      shown.hashed[line] = true;
    }
  }
}

std::string term_writer::frame(const std::vector<row>& rows, int cur_line, int cur_col) {
  std::array<const row*, height> at{};
  const int lines = std::min(static_cast<int>(rows.size()), height);
  for (int l = 0; l < lines; ++l) at[l] = &rows[l];
  std::string out;
  frame(out, at.data(), lines, cur_line, cur_col);
  return out;
}

void term_writer::frame(std::string& out, const row* const* rows, int lines, int cur_line, int cur_col) {
  if (!shown.valid) start(out);
  lines = std::min(lines, height);
  for (int line = shown.lines; line < lines; ++line) shown.forget(line);
  shown.lines = lines;
  if (!unchanged(rows, lines)) draw(out, rows, lines);
  const int col = std::min(cur_col, caps.cols - 1);
  move(out, cur_line, col);
  shown.cursor_line = cur_line;
  shown.cursor_col = col;
}

void frame_model(term_writer& writer, std::string& out, const screen& m, const term_layout& layout) {
  const int row = std::clamp(m.cur_y, 1, height) - 1;
  int cur_line = 0;  // the cursor's row, or the first line where the terminal does not show it
  std::array<const term_writer::row*, height> rows;
  if (layout.lines == height) {  // every row on the line of its number
    for (int line = 0; line < height; ++line) rows[line] = &m.cells[line];
    cur_line = row;
  } else {
    for (int line = 0; line < layout.lines; ++line) {
      rows[line] = &m.cells[layout.row[line]];
      if (layout.row[line] == row) cur_line = line;
    }
  }
  writer.frame(out, rows.data(), layout.lines, cur_line, std::clamp(m.cur_x, 1, width) - 1);
}

std::string term_writer::message(const std::string& text) {
  std::string out = caps.sgr0;
  if (any_alt && !caps.rmacs.empty()) out += caps.rmacs;
  if (caps.clear.empty())
    append(out, absolute(0, 0));
  else
    out += caps.clear;
  out += text;
  invalidate();
  return out;
}

std::string term_writer::reset() {
  std::string out;
  if (any_alt && shown.alt != 0) out += caps.rmacs;
  out += caps.sgr0;
  if (caps.colours > 0) out += caps.op;
  invalidate();
  return out;
}

}  // namespace console
