// The terminal writer: cheapest cursor moves, colour changes and line moves from the
// terminal's capability strings. Terminal lines and columns are 0-based.
#include "console/termwriter.h"

// The hash of a line is taken in the middle of a key: compiled in here, for a line's fixed
// length, rather than called in the library.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <algorithm>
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
  for (int b = 0; b < 256; ++b) {
    const term_glyph& g = glyphs[b];
    any_alt = any_alt || g.alt;
    blank_glyph[b] = g.text == " " && !g.alt;
    one_byte[b] = g.text.size() == 1 ? g.text[0] : '\0';
    glyph_size[b] = static_cast<std::uint8_t>(std::min<std::size_t>(g.text.size(), 255));
    if (g.text.size() <= packed_glyph) {
      std::memcpy(packed[b].data(), g.text.data(), g.text.size());
      packed_length[b] = static_cast<std::uint8_t>(g.text.size());
    }
  }
  // The strings of each capability the terminal has: written out directly in the ECMA-48
  // form, else made now, at start-up, for every parameter a frame may use, rather than in
  // the middle of a key (the terminal's own formatting is slow).
  for (int cap = 0; cap < param_caps; ++cap) {
    const bool has = !make_param(caps, cap, 1, 1).empty();
    ecma_cap[cap] = has && is_ecma(caps, cap);
    has_cap[cap] = has;
    if (!has || ecma_cap[cap]) continue;
    const int first = two_params(cap) ? height : cap == cap_cuf || cap == cap_cub ? width : height;
    const int second = cap == cap_cup ? width : cap == cap_csr ? height : 1;
    auto& cache = cap_strings[cap];
    cache.resize(static_cast<std::size_t>((first + 1) * second));
    for (int a = two_params(cap) ? 0 : 1; a < first + (two_params(cap) ? 0 : 1); ++a)
      for (int b = 0; b < second; ++b) cache[static_cast<std::size_t>(a * second + b)] = make_param(caps, cap, a, two_params(cap) ? b : 0);
  }
  for (std::size_t n = 1; n < gap_move.size(); ++n) {
    const path right = steps(cap_cuf, caps.cuf1, static_cast<int>(n));
    gap_move[n] = right.ok ? right.size : std::numeric_limits<std::size_t>::max();
  }
}

void term_writer::invalidate() {
  valid = false;
  cursor_line = cursor_col = -1;
  look_known = false;
  alt_in_force = -1;
}

void term_writer::resize(int lines, int cols) {
  caps.lines = lines;
  caps.cols = cols;
  invalidate();
}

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
  path best = steps(cap_cuf, caps.cuf1, to - from);
  // Rewriting the cells in between moves right too, where they are in the colours and
  // character set in force.
  if (valid && look_known && line >= 0 && line < shown_lines && (!any_alt || alt_in_force >= 0)) {
    std::size_t size = 0;
    for (int k = from; k < to; ++k) {
      if (!known[line][k]) return best;
      const cell c = shown[line][k];
      const term_glyph& g = glyphs[c.ch];
      if (!(looks[c.attr & 0x7F] == look_in_force) || (any_alt && g.alt != (alt_in_force == 1))) return best;
      size += g.text.size();
      if (best.ok && size >= best.size) return best;
    }
    best = none();
    best.line = line;
    best.from = from;
    best.to = to;
    best.size = size;
  }
  return best;
}

void term_writer::append(std::string& out, const path& p) const {
  if (p.line >= 0) {
    for (int k = p.from; k < p.to; ++k) out += glyphs[shown[p.line][k].ch].text;
  } else if (p.text != nullptr) {
    repeat(out, *p.text, p.times);
  } else if (p.cap >= 0 && ecma_cap[p.cap]) {
    append_ecma(out, p.cap, p.a, p.b);
  } else if (p.cap >= 0) {
    const std::string* s = cached(p.cap, p.a, p.b);
    out += s != nullptr ? *s : make_param(caps, p.cap, p.a, p.b);
  }
}

// The cheapest way from the cursor to (line, col), appended to out. The cursor is not
// updated here.
void term_writer::move(std::string& out, int line, int col) const {
  if (line == cursor_line && col == cursor_col) return;
  const path jump = absolute(line, col);
  std::size_t best = jump.size;
  path v, h;
  const std::string* via = nullptr;  // CR before h
  if (cursor_line >= 0 && cursor_col >= 0) {
    const path vv = vertical(cursor_line, line);
    if (vv.ok && vv.size < best) {
      const path hh = horizontal(line, cursor_col, col);
      if (hh.ok && vv.size + hh.size < best) {
        best = vv.size + hh.size;
        v = vv;
        h = hh;
      }
      if (!caps.cr.empty() && col < cursor_col) {
        const path hc = horizontal(line, 0, col);
        if (hc.ok && vv.size + caps.cr.size() + hc.size < best) {
          best = vv.size + caps.cr.size() + hc.size;
          v = vv;
          h = hc;
          via = &caps.cr;
        }
      }
    }
  }
  if (!v.ok) {
    append(out, jump);
    return;
  }
  append(out, v);
  if (via != nullptr) out += *via;
  append(out, h);
}

// The attribute change from the look in force to `to`.
void term_writer::sgr(std::string& out, const term_look& to) const {
  const bool reset = !look_known || (look_in_force.bold && !to.bold) || (look_in_force.reverse && !to.reverse);
  const term_look from = reset ? term_look{} : look_in_force;
  if (caps.ansi_sgr) {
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
    return;
  }
  if (reset) out += caps.sgr0;
  if (to.bold && !from.bold) out += caps.bold;
  if (to.reverse && !from.reverse) out += caps.rev;
  if (to.fg >= 0 && to.fg != from.fg && caps.setaf) {
    std::string& s = setaf_strings[static_cast<std::size_t>(to.fg & 0xFF)];
    if (s.empty()) s = caps.setaf(to.fg);
    out += s;
  }
  if (to.bg >= 0 && to.bg != from.bg && caps.setab) {
    std::string& s = setab_strings[static_cast<std::size_t>(to.bg & 0xFF)];
    if (s.empty()) s = caps.setab(to.bg);
    out += s;
  }
}

void term_writer::set_look(std::string& out, const term_look& look) {
  if (look_known && look == look_in_force) return;
  const bool resets = !caps.ansi_sgr && (!look_known || (look_in_force.bold && !look.bold) || (look_in_force.reverse && !look.reverse));
  sgr(out, look);
  look_in_force = look;
  look_known = true;
  if (resets) alt_in_force = -1;  // the terminal's sgr0 may leave the line-drawing set too
}

void term_writer::put(std::string& out, int line, int col, const cell& c) {
  // Where the last cell of the terminal scrolls it when written, it stays as it is.
  if (caps.margin_glitch && line == caps.lines - 1 && col == caps.cols - 1) return;
  if (line != cursor_line || col != cursor_col) move(out, line, col);
  const term_look& look = looks[c.attr & 0x7F];
  if (!look_known || !(look == look_in_force)) set_look(out, look);
  const term_glyph& g = glyphs[c.ch];
  if (any_alt && alt_in_force != (g.alt ? 1 : 0)) {
    out += g.alt ? caps.smacs : caps.rmacs;
    alt_in_force = g.alt ? 1 : 0;
  }
  if (one_byte[c.ch] != '\0')
    out.push_back(one_byte[c.ch]);
  else
    out += g.text;
  shown[line][col] = c;
  known[line][col] = true;
  cursor_line = line;
  cursor_col = col + 1;
  if (cursor_col >= caps.cols) cursor_line = cursor_col = -1;  // at the margin the terminal's cursor is its own affair
}

// Where the rest of a line from col on is blanks of one colour (the caller knows), erasing it
// is shorter than writing the blanks that changed.
bool term_writer::erase_rest(std::string& out, const row& cells, int line, int col) {
  const cell c = cells[col];
  const std::size_t enough = caps.el.size() + 1;
  std::size_t writing = 0;
  for (int k = col; k < width && writing <= enough; ++k) {
    if (!known[line][k] || !same_cell(shown[line][k], cells[k])) ++writing;
  }
  if (writing <= enough) return false;
  move(out, line, col);
  const term_look& look = looks[c.attr & 0x7F];
  if (!look_known || !(look == look_in_force)) {
    if (!caps.ansi_sgr) alt_in_force = -1;
    sgr(out, look);
    look_in_force = look;
    look_known = true;
  }
  out += caps.el;
  for (int k = col; k < width; ++k) {
    shown[line][k] = cells[k];
    known[line][k] = true;
  }
  cursor_line = line;
  cursor_col = col;
  return true;
}

// The changed cells of one line.
void term_writer::draw_line(std::string& out, const row& cells, int line) {
  const row& was = shown[line];
  const auto& sure = known[line];
  // The line's trailing blanks of one colour, which erasing the rest of the line can draw
  // (only where the line ends at the terminal's right edge). Where erasing from the first
  // changed cell among them is no shorter, it is not shorter from a later one either.
  int tail = width;
  if (!caps.el.empty() && caps.cols == width && blank_glyph[cells[width - 1].ch]) {
    tail = uniform(cells) ? 0 : width - 1;
    while (tail > 0 && cells[tail - 1] == cells[width - 1]) --tail;
  }
  // On a line the terminal wholly shows, the unchanged cells are passed over several at once.
  const bool all_known = std::memchr(sure.data(), 0, sizeof sure) == nullptr;
  for (int col = 0; col < width; ++col) {
    if (all_known && (col = first_change(was, cells, col)) >= width) break;
    const cell c = cells[col];
    if (sure[col] && same_cell(was[col], c)) continue;
    if (col >= tail) {
      if (erase_rest(out, cells, line, col)) break;
      tail = width;
    }
    put(out, line, col, c);
    // The changed cells right after it in the same look and character set: their bytes alone.
    if (cursor_line != line) continue;
    int attr = c.attr & 0x7F;
    const int last = caps.margin_glitch && line == caps.lines - 1 ? width - 2 : width - 1;
    // Gathered here and appended at once: every glyph fits its packed form. The tables are
    // read through locals: the bytes written could otherwise be any of them to the compiler.
    char run[width * packed_glyph];
    std::size_t bytes = 0;
    const int end = std::min(last + 1, tail);
    const auto* const glyph_bytes = packed.data();
    const std::uint8_t* const glyph_length = packed_length.data();
    const bool alt_check = any_alt;
    const bool alt_now = alt_in_force == 1;
    // A colour change goes in the middle of the run where it cannot leave the line-drawing set.
    const bool looks_in_run = caps.ansi_sgr || !any_alt;
    const int first = col + 1;
    int next = first;
    while (next < end) {
      const cell n = cells[next];
      if (sure[next] && same_cell(was[next], n)) {
        // A few unchanged cells before the next changed one of the run: written again where
        // that is the shortest way over them, as the move there would find.
        int ahead = next + 1;
        while (ahead < end && ahead - next < 4 && sure[ahead] && same_cell(was[ahead], cells[ahead])) ++ahead;
        if (ahead >= end || ahead - next >= 4 || (cells[ahead].attr & 0x7F) != attr) break;
        // Rewritten where they are in the look and character set in force and their bytes are
        // fewer than the move's (as horizontal finds).
        std::size_t over = 0;
        bool rewritable = true;
        for (int k = next; k < ahead && rewritable; ++k) {
          const cell g = was[k];
          rewritable = glyph_length[g.ch] != 0 && looks[g.attr & 0x7F] == look_in_force && (!alt_check || glyphs[g.ch].alt == alt_now);
          over += glyph_length[g.ch];
        }
        if (!rewritable || over >= gap_move[static_cast<std::size_t>(ahead - next)]) break;
        for (int k = next; k < ahead; ++k) {
          std::memcpy(run + bytes, glyph_bytes[was[k].ch].data(), packed_glyph);
          bytes += glyph_length[was[k].ch];
        }
        next = ahead;
        continue;
      }
      const std::uint8_t length = glyph_length[n.ch];
      if (length == 0) break;
      if (alt_check && glyphs[n.ch].alt != alt_now) break;
      if ((n.attr & 0x7F) != attr) {
        if (!looks_in_run) break;
        // Another colour from this cell on: changed here, and the run goes on.
        out.append(run, bytes);
        bytes = 0;
        attr = n.attr & 0x7F;
        set_look(out, looks[attr]);
      }
      std::memcpy(run + bytes, glyph_bytes[n.ch].data(), packed_glyph);
      bytes += length;
      ++next;
    }
    out.append(run, bytes);
    // The cells the run passed over unchanged are what the terminal shows already.
    std::memcpy(shown[line].data() + first, cells.data() + first, sizeof(cell) * static_cast<std::size_t>(next - first));
    std::fill(known[line].begin() + first, known[line].begin() + next, true);
    col = next - 1;
    cursor_col = next;
    if (cursor_col >= caps.cols) cursor_line = cursor_col = -1;
  }
  hash_ok[line] = false;
  whole[line] = std::all_of(sure.begin(), sure.end(), [](bool k) { return k; });
}

bool term_writer::blank_line(const row& cells) const { return blank_glyph[cells[0].ch] && uniform(cells); }

void term_writer::forget_line(int line) {
  known[line].fill(false);
  whole[line] = false;
  hash_ok[line] = false;
}

// The bytes that draw the changed cells of a line, roughly: its glyphs.
std::size_t term_writer::redraw_cost(const row& cells, int line) const {
  std::size_t size = 0;
  for (int col = 0; col < width; ++col) {
    if (!known[line][col] || !same_cell(shown[line][col], cells[col])) size += glyph_size[cells[col].ch];
  }
  return size;
}

// The bytes that draw a line on a line of unknown content, roughly: its glyphs up to its
// trailing blanks, which are erased.
std::size_t term_writer::fresh_cost(const row& cells) const {
  int end = width;
  while (end > 0 && blank_glyph[cells[end - 1].ch] && cells[end - 1].attr == cells[width - 1].attr) --end;
  std::size_t size = end < width ? caps.el.size() + 4 : 0;
  for (int col = 0; col < end; ++col) size += glyph_size[cells[col].ch];
  return size;
}

// The shortest way the terminal has to move the lines top..bottom n lines up (the top n go, n
// unknown lines come in at the bottom) or down; not ok where it has none. The cursor is
// unknown afterwards.
term_writer::line_move term_writer::region_scroll(int top, int bottom, int n, bool up) const {
  line_move best;
  auto keep = [&](const line_move& candidate) {
    if (candidate.ok && (!best.ok || candidate.size < best.size)) best = candidate;
  };
  const path scroll = up ? steps(cap_indn, caps.ind, n) : steps(cap_rin, caps.ri, n);
  const int at = up ? bottom : top;  // where the cursor must be for ind or ri
  if (scroll.ok) {
    line_move m;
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
    keep(m);
  }
  // Deleting lines at one end of the range and inserting as many at the other: the lines
  // below the range come back where they were.
  const path insert = steps(cap_il, caps.il1, n), remove = steps(cap_dl, caps.dl1, n);
  if (insert.ok && remove.ok) {
    line_move m;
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
    keep(m);
  }
  return best;
}

void term_writer::line_move::add(const path& p) {
  parts[static_cast<std::size_t>(count++)] = p;
  size += p.size;
}

void term_writer::append(std::string& out, const line_move& m) const {
  out += m.lead;
  for (int i = 0; i < m.count; ++i) append(out, m.parts[static_cast<std::size_t>(i)]);
}

// Where a run of changed lines shows lines of the terminal some lines higher or lower, the
// terminal moves them itself when that costs less than drawing them. The lines are found by
// their hashes (kept between frames for what the terminal shows) and then compared whole.
void term_writer::scroll(std::string& out, const row* const* rows, int lines, std::array<bool, height>& differs) {
  for (int l = 0; l < lines; ++l) {
    if (whole[l] && !hash_ok[l]) {
      line_hashes[l] = line_hash(shown[l]);
      hash_ok[l] = true;
    }
    fresh[l] = differs[l] ? line_hash(*rows[l]) : line_hashes[l];  // a line that did not change is whole
  }
  // The shifts some changed line would take: shift k, line l shows what line l + k shows. A
  // blank line shows again anywhere and is cheap to draw: it suggests no shift. The lines
  // shown are looked up by their hashes in a small open table (a slot per line at most).
  constexpr std::size_t slots = 64;  // a power of two above twice the lines
  static_assert(slots >= 2 * height);
  std::array<std::int8_t, slots> table;
  table.fill(-1);
  auto slot_of = [](std::uint64_t h) { return static_cast<std::size_t>(h ^ (h >> 29)) & (slots - 1); };
  for (int s = 0; s < lines; ++s) {
    if (!hash_ok[s]) continue;
    std::size_t at = slot_of(line_hashes[s]);
    while (table[at] >= 0) at = (at + 1) & (slots - 1);
    table[at] = static_cast<std::int8_t>(s);
  }
  std::array<bool, 2 * height> candidate{};
  bool any = false;
  for (int l = 0; l < lines; ++l) {
    if (!differs[l] || blank_line(*rows[l])) continue;
    for (std::size_t at = slot_of(fresh[l]); table[at] >= 0; at = (at + 1) & (slots - 1)) {
      const int s = table[at];
      if (s != l && line_hashes[s] == fresh[l]) candidate[static_cast<std::size_t>(s - l + height)] = any = true;
    }
  }
  if (!any) return;
  // Line l shows what line l + k shows (it may be unchanged too: a run of equal lines).
  auto moves = [&](int l, int k) {
    const int s = l + k;
    return s >= 0 && s < lines && hash_ok[s] && line_hashes[s] == fresh[l] && same_row(*rows[l], shown[s]);
  };
  // What drawing each line costs as it is, and on a line of unknown content: the same for
  // every shift, so worked out once, where needed.
  std::array<int, height> redraw, fresh_draw;
  redraw.fill(-1);
  fresh_draw.fill(-1);
  auto cost_of = [&](int m, bool comes_in) {
    if (comes_in) {
      if (fresh_draw[m] < 0) fresh_draw[m] = static_cast<int>(fresh_cost(*rows[m]));
      return fresh_draw[m];
    }
    // A line that did not change costs nothing to leave as it is.
    if (redraw[m] < 0) redraw[m] = differs[m] ? static_cast<int>(redraw_cost(*rows[m], m)) : 0;
    return redraw[m];
  };
  // No way of moving lines is shorter than this; a move that cannot save more is not worked out.
  const std::size_t least = 6;
  std::size_t best_saving = 0;
  int best_top = 0, best_bottom = 0, best_k = 0;
  line_move best;
  for (int k = -(lines - 1); k <= lines - 1; ++k) {
    if (!candidate[static_cast<std::size_t>(k + height)]) continue;
    for (int l = 0; l < lines;) {
      if (!moves(l, k)) {
        ++l;
        continue;
      }
      int end = l;  // the run of lines l..end moved by k
      while (end + 1 < lines && moves(end + 1, k)) ++end;
      const int n = k > 0 ? k : -k;
      const int top = k > 0 ? l : l - n, bottom = k > 0 ? end + n : end;
      std::size_t without = 0, with = 0;
      for (int m = top; m <= bottom; ++m) {
        without += static_cast<std::size_t>(cost_of(m, false));
        const bool comes_in = k > 0 ? m > end : m < l;
        if (comes_in) with += static_cast<std::size_t>(cost_of(m, true));
      }
      if (with + least < without && without - with - least > best_saving) {
        const line_move m = region_scroll(top, bottom, n, k > 0);
        with += m.size + 4;  // and the move after it, from an unknown cursor
        if (m.ok && with < without && without - with > best_saving) {
          best_saving = without - with;
          best_top = top;
          best_bottom = bottom;
          best_k = k;
          best = m;
        }
      }
      l = end + 1;
    }
  }
  if (!best.ok) return;
  append(out, best);
  const int n = best_k > 0 ? best_k : -best_k;
  auto take = [&](int to, int from) {
    shown[to] = shown[from];
    known[to] = known[from];
    whole[to] = whole[from];
    line_hashes[to] = line_hashes[from];
    hash_ok[to] = hash_ok[from];
  };
  if (best_k > 0) {
    for (int l = best_top; l <= best_bottom - n; ++l) take(l, l + n);
    for (int l = best_bottom - n + 1; l <= best_bottom; ++l) forget_line(l);
  } else {
    for (int l = best_bottom; l >= best_top + n; --l) take(l, l - n);
    for (int l = best_top; l < best_top + n; ++l) forget_line(l);
  }
  for (int l = best_top; l <= best_bottom; ++l) differs[l] = !whole[l] || !same_row(shown[l], *rows[l]);
  cursor_line = cursor_col = -1;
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
  if (!valid) {
    out += caps.sgr0;
    if (any_alt && !caps.rmacs.empty()) out += caps.rmacs;
    look_known = false;
    alt_in_force = any_alt ? 0 : -1;
    if (!caps.clear.empty()) {
      out += caps.clear;
      cursor_line = cursor_col = 0;
    } else {
      cursor_line = cursor_col = -1;
    }
    for (int l = 0; l < height; ++l) forget_line(l);
    valid = true;
  }
  lines = std::min(lines, height);
  for (int line = shown_lines; line < lines; ++line) forget_line(line);
  shown_lines = lines;
  const int col = std::min(cur_col, caps.cols - 1);
  // The rows of a whole screen model follow each other: where the terminal shows every cell
  // known, one compare finds a frame that changed nothing.
  bool all_known = true, contiguous = true;
  for (int line = 0; line < lines; ++line) {
    all_known &= whole[line];
    contiguous &= rows[line] == rows[0] + line;
  }
  if (all_known && contiguous && std::memcmp(shown.data(), rows[0], sizeof(row) * static_cast<std::size_t>(lines)) == 0) {
    move(out, cur_line, col);
    cursor_line = cur_line;
    cursor_col = col;
    return;
  }
  std::array<bool, height> differs{};
  int changed = 0;
  for (int line = 0; line < lines; ++line) {
    differs[line] = !whole[line] || !same_row(shown[line], *rows[line]);
    changed += differs[line];
  }
  // A window scrolled or a line inserted changes two lines at least.
  const bool scrolled = changed >= 2;
  if (scrolled) scroll(out, rows, lines, differs);
  for (int line = 0; line < lines; ++line) {
    if (!differs[line]) continue;
    draw_line(out, *rows[line], line);
    // The line's hash, where this frame made it, holds for what the terminal shows now.
    if (scrolled && whole[line] && same_row(shown[line], *rows[line])) {
      line_hashes[line] = fresh[line];
      hash_ok[line] = true;
    }
  }
  move(out, cur_line, col);
  cursor_line = cur_line;
  cursor_col = col;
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
  if (any_alt && alt_in_force != 0) out += caps.rmacs;
  out += caps.sgr0;
  if (caps.colours > 0) out += caps.op;
  invalidate();
  return out;
}

}  // namespace console
