// The terminal writer: cheapest cursor moves, colour changes and line moves from the
// terminal's capability strings. Terminal lines and columns are 0-based.
#include "console/termwriter.h"

#include <xxhash.h>

#include <algorithm>
#include <cstring>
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

}  // namespace

term_look look_for(std::uint8_t attr, int colours) {
  const int fg = attr & 0x0F, bg = (attr >> 4) & 7;
  if (colours >= 16) return {pc_to_ansi(fg), pc_to_ansi(bg), false, false};
  if (colours >= 8) return {pc_to_ansi(fg & 7), pc_to_ansi(bg), fg >= 8, false};
  return {-1, -1, fg >= 8, bg != 0};
}

term_writer::term_writer(term_caps caps, std::array<term_glyph, 256> glyphs) : caps_(std::move(caps)), glyphs_(std::move(glyphs)) {
  for (int a = 0; a < 128; ++a) looks_[a] = look_for(static_cast<std::uint8_t>(a), caps_.colours);
  for (int b = 0; b < 256; ++b) {
    const term_glyph& g = glyphs_[b];
    any_alt_ = any_alt_ || g.alt;
    blank_[b] = g.text == " " && !g.alt;
    short_[b] = g.text.size() == 1 ? g.text[0] : '\0';
    if (g.text.size() <= packed_glyph) {
      std::memcpy(packed_[b].data(), g.text.data(), g.text.size());
      packed_length_[b] = static_cast<std::uint8_t>(g.text.size());
    }
  }
  // The strings of each capability the terminal has: written out directly in the ECMA-48
  // form, else made now, at start-up, for every parameter a frame may use, rather than in
  // the middle of a key (the terminal's own formatting is slow).
  for (int cap = 0; cap < param_caps; ++cap) {
    const bool has = !make_param(caps_, cap, 1, 1).empty();
    ecma_[cap] = has && is_ecma(caps_, cap);
    has_[cap] = has;
    if (!has || ecma_[cap]) continue;
    const int first = two_params(cap) ? height : cap == cap_cuf || cap == cap_cub ? width : height;
    const int second = cap == cap_cup ? width : cap == cap_csr ? height : 1;
    auto& cache = cache_[cap];
    cache.resize(static_cast<std::size_t>((first + 1) * second));
    for (int a = two_params(cap) ? 0 : 1; a < first + (two_params(cap) ? 0 : 1); ++a)
      for (int b = 0; b < second; ++b) cache[static_cast<std::size_t>(a * second + b)] = make_param(caps_, cap, a, two_params(cap) ? b : 0);
  }
}

void term_writer::invalidate() {
  valid_ = false;
  line_ = col_ = -1;
  look_known_ = false;
  alt_ = -1;
}

void term_writer::resize(int lines, int cols) {
  caps_.lines = lines;
  caps_.cols = cols;
  invalidate();
}

// Where the cache of a capability holds its string for (a, b).
const std::string* term_writer::cached(int cap, int a, int b) const {
  const auto& cache = cache_[cap];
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
  if (!has_[cap]) return p;
  p.cap = cap;
  p.a = a;
  p.b = b;
  p.ok = true;
  if (ecma_[cap]) {
    p.size = 3 + static_cast<std::size_t>(digits(a + ecma_forms[cap].plus));
    if (two_params(cap)) p.size += 1 + static_cast<std::size_t>(digits(b + ecma_forms[cap].plus));
  } else if (const std::string* s = cached(cap, a, b)) {
    p.size = s->size();
  } else {
    p.size = make_param(caps_, cap, a, b).size();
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
  if (line == 0 && col == 0 && !caps_.home.empty()) return text(caps_.home);
  return param(cap_cup, line, col);
}

term_writer::path term_writer::vertical(int from, int to) const {
  if (from == to) return none();
  if (to > from) return steps(cap_cud, caps_.cud1, to - from);
  return steps(cap_cuu, caps_.cuu1, from - to);
}

term_writer::path term_writer::horizontal(int line, int from, int to) const {
  if (from == to) return none();
  if (to < from) return steps(cap_cub, caps_.cub1, from - to);
  path best = steps(cap_cuf, caps_.cuf1, to - from);
  // Rewriting the cells in between moves right too, where they are in the colours and
  // character set in force.
  if (valid_ && look_known_ && line >= 0 && line < shown_lines_ && (!any_alt_ || alt_ >= 0)) {
    std::size_t size = 0;
    for (int k = from; k < to; ++k) {
      if (!known_[line][k]) return best;
      const cell c = shown_[line][k];
      const term_glyph& g = glyphs_[c.ch];
      if (!(looks_[c.attr & 0x7F] == look_) || (any_alt_ && g.alt != (alt_ == 1))) return best;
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
    for (int k = p.from; k < p.to; ++k) out += glyphs_[shown_[p.line][k].ch].text;
  } else if (p.text != nullptr) {
    repeat(out, *p.text, p.times);
  } else if (p.cap >= 0 && ecma_[p.cap]) {
    append_ecma(out, p.cap, p.a, p.b);
  } else if (p.cap >= 0) {
    const std::string* s = cached(p.cap, p.a, p.b);
    out += s != nullptr ? *s : make_param(caps_, p.cap, p.a, p.b);
  }
}

// The cheapest way from the cursor to (line, col), appended to out. The cursor is not
// updated here.
void term_writer::move(std::string& out, int line, int col) const {
  if (line == line_ && col == col_) return;
  const path jump = absolute(line, col);
  std::size_t best = jump.size;
  path v, h;
  const std::string* via = nullptr;  // CR before h
  if (line_ >= 0 && col_ >= 0) {
    const path vv = vertical(line_, line);
    if (vv.ok && vv.size < best) {
      const path hh = horizontal(line, col_, col);
      if (hh.ok && vv.size + hh.size < best) {
        best = vv.size + hh.size;
        v = vv;
        h = hh;
      }
      if (!caps_.cr.empty() && col < col_) {
        const path hc = horizontal(line, 0, col);
        if (hc.ok && vv.size + caps_.cr.size() + hc.size < best) {
          best = vv.size + caps_.cr.size() + hc.size;
          v = vv;
          h = hc;
          via = &caps_.cr;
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
  const bool reset = !look_known_ || (look_.bold && !to.bold) || (look_.reverse && !to.reverse);
  const term_look from = reset ? term_look{} : look_;
  if (caps_.ansi_sgr) {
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
  if (reset) out += caps_.sgr0;
  if (to.bold && !from.bold) out += caps_.bold;
  if (to.reverse && !from.reverse) out += caps_.rev;
  if (to.fg >= 0 && to.fg != from.fg && caps_.setaf) {
    std::string& s = setaf_cache_[static_cast<std::size_t>(to.fg & 0xFF)];
    if (s.empty()) s = caps_.setaf(to.fg);
    out += s;
  }
  if (to.bg >= 0 && to.bg != from.bg && caps_.setab) {
    std::string& s = setab_cache_[static_cast<std::size_t>(to.bg & 0xFF)];
    if (s.empty()) s = caps_.setab(to.bg);
    out += s;
  }
}

void term_writer::set_look(std::string& out, const term_look& look) {
  if (look_known_ && look == look_) return;
  const bool resets = !caps_.ansi_sgr && (!look_known_ || (look_.bold && !look.bold) || (look_.reverse && !look.reverse));
  sgr(out, look);
  look_ = look;
  look_known_ = true;
  if (resets) alt_ = -1;  // the terminal's sgr0 may leave the line-drawing set too
}

void term_writer::put(std::string& out, int line, int col, const cell& c) {
  // Where the last cell of the terminal scrolls it when written, it stays as it is.
  if (caps_.margin_glitch && line == caps_.lines - 1 && col == caps_.cols - 1) return;
  if (line != line_ || col != col_) move(out, line, col);
  const term_look& look = looks_[c.attr & 0x7F];
  if (!look_known_ || !(look == look_)) set_look(out, look);
  const term_glyph& g = glyphs_[c.ch];
  if (any_alt_ && alt_ != (g.alt ? 1 : 0)) {
    out += g.alt ? caps_.smacs : caps_.rmacs;
    alt_ = g.alt ? 1 : 0;
  }
  if (short_[c.ch] != '\0')
    out.push_back(short_[c.ch]);
  else
    out += g.text;
  shown_[line][col] = c;
  known_[line][col] = true;
  line_ = line;
  col_ = col + 1;
  if (col_ >= caps_.cols) line_ = col_ = -1;  // at the margin the terminal's cursor is its own affair
}

// Where the rest of a line from col on is blanks of one colour (the caller knows), erasing it
// is shorter than writing the blanks that changed.
bool term_writer::erase_rest(std::string& out, const row& cells, int line, int col) {
  const cell c = cells[col];
  std::size_t writing = 0;
  for (int k = col; k < width; ++k) {
    if (!known_[line][k] || !same_cell(shown_[line][k], cells[k])) ++writing;
  }
  if (writing <= caps_.el.size() + 1) return false;
  move(out, line, col);
  const term_look& look = looks_[c.attr & 0x7F];
  if (!look_known_ || !(look == look_)) {
    if (!caps_.ansi_sgr) alt_ = -1;
    sgr(out, look);
    look_ = look;
    look_known_ = true;
  }
  out += caps_.el;
  for (int k = col; k < width; ++k) {
    shown_[line][k] = cells[k];
    known_[line][k] = true;
  }
  line_ = line;
  col_ = col;
  return true;
}

// The changed cells of one line.
void term_writer::draw_line(std::string& out, const row& cells, int line) {
  const row& shown = shown_[line];
  const auto& known = known_[line];
  // The line's trailing blanks of one colour, which erasing the rest of the line can draw
  // (only where the line ends at the terminal's right edge). Where erasing from the first
  // changed cell among them is no shorter, it is not shorter from a later one either.
  int tail = width;
  if (!caps_.el.empty() && caps_.cols == width && blank_[cells[width - 1].ch]) {
    tail = width - 1;
    while (tail > 0 && same_cell(cells[tail - 1], cells[width - 1]) && cells[tail - 1].attr == cells[width - 1].attr) --tail;
  }
  for (int col = 0; col < width; ++col) {
    const cell c = cells[col];
    if (known[col] && same_cell(shown[col], c)) continue;
    if (col >= tail) {
      if (erase_rest(out, cells, line, col)) break;
      tail = width;
    }
    put(out, line, col, c);
    // The changed cells right after it in the same look and character set: their bytes alone.
    if (line_ != line) continue;
    const int attr = c.attr & 0x7F;
    const int last = caps_.margin_glitch && line == caps_.lines - 1 ? width - 2 : width - 1;
    // Gathered here and appended at once: every glyph fits its packed form.
    char run[width * packed_glyph];
    std::size_t bytes = 0;
    int next = col + 1;
    while (next <= last && next < tail) {
      const cell n = cells[next];
      if (known[next] && same_cell(shown[next], n)) {
        // A few unchanged cells before the next changed one of the run: written again where
        // that is the shortest way over them, as the move there would find.
        int ahead = next + 1;
        while (ahead <= last && ahead < tail && ahead - next < 4 && known[ahead] && same_cell(shown[ahead], cells[ahead])) ++ahead;
        if (ahead > last || ahead >= tail || ahead - next >= 4 || (cells[ahead].attr & 0x7F) != attr) break;
        col_ = next;
        const path over = horizontal(line, next, ahead);
        if (over.line < 0 || std::any_of(shown.begin() + next, shown.begin() + ahead, [&](cell g) { return packed_length_[g.ch] == 0; })) break;
        for (int k = next; k < ahead; ++k) {
          std::memcpy(run + bytes, packed_[shown[k].ch].data(), packed_glyph);
          bytes += packed_length_[shown[k].ch];
        }
        next = ahead;
        continue;
      }
      if ((n.attr & 0x7F) != attr || packed_length_[n.ch] == 0) break;
      if (any_alt_ && glyphs_[n.ch].alt != (alt_ == 1)) break;
      std::memcpy(run + bytes, packed_[n.ch].data(), packed_glyph);
      bytes += packed_length_[n.ch];
      shown_[line][next] = n;
      known_[line][next] = true;
      ++next;
    }
    out.append(run, bytes);
    col = next - 1;
    col_ = next;
    if (col_ >= caps_.cols) line_ = col_ = -1;
  }
  hash_ok_[line] = false;
  whole_[line] = std::all_of(known.begin(), known.end(), [](bool k) { return k; });
}

bool term_writer::blank_line(const row& cells) const { return blank_[cells[0].ch] && uniform(cells); }

void term_writer::forget_line(int line) {
  known_[line].fill(false);
  whole_[line] = false;
  hash_ok_[line] = false;
}

// The bytes that draw the changed cells of a line, roughly: its glyphs.
std::size_t term_writer::redraw_cost(const row& cells, int line) const {
  std::size_t size = 0;
  for (int col = 0; col < width; ++col) {
    if (!known_[line][col] || !same_cell(shown_[line][col], cells[col])) size += glyphs_[cells[col].ch].text.size();
  }
  return size;
}

// The bytes that draw a line on a line of unknown content, roughly: its glyphs up to its
// trailing blanks, which are erased.
std::size_t term_writer::fresh_cost(const row& cells) const {
  int end = width;
  while (end > 0 && blank_[cells[end - 1].ch] && cells[end - 1].attr == cells[width - 1].attr) --end;
  std::size_t size = end < width ? caps_.el.size() + 4 : 0;
  for (int col = 0; col < end; ++col) size += glyphs_[cells[col].ch].text.size();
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
  const path scroll = up ? steps(cap_indn, caps_.ind, n) : steps(cap_rin, caps_.ri, n);
  const int at = up ? bottom : top;  // where the cursor must be for ind or ri
  if (scroll.ok) {
    line_move m;
    if (top == 0 && bottom == caps_.lines - 1) {
      move(m.lead, at, 0);
      m.add(scroll);
    } else if (has_[cap_csr]) {
      m.add(param(cap_csr, top, bottom));
      m.add(absolute(at, 0));
      m.add(scroll);
      m.add(param(cap_csr, 0, caps_.lines - 1));
    }
    m.size += m.lead.size();
    m.ok = m.count > 0;
    keep(m);
  }
  // Deleting lines at one end of the range and inserting as many at the other: the lines
  // below the range come back where they were.
  const path insert = steps(cap_il, caps_.il1, n), remove = steps(cap_dl, caps_.dl1, n);
  if (insert.ok && remove.ok) {
    line_move m;
    const bool last = bottom == caps_.lines - 1;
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
  std::array<std::uint64_t, height>& fresh = fresh_;  // the hashes of the lines to show
  for (int l = 0; l < lines; ++l) {
    if (whole_[l] && !hash_ok_[l]) {
      hash_[l] = line_hash(shown_[l]);
      hash_ok_[l] = true;
    }
    fresh[l] = differs[l] ? line_hash(*rows[l]) : hash_[l];  // a line that did not change is whole
  }
  // The shifts some changed line would take: shift k, line l shows what line l + k shows. A
  // blank line shows again anywhere and is cheap to draw: it suggests no shift.
  std::array<bool, 2 * height> candidate{};
  bool any = false;
  for (int l = 0; l < lines; ++l) {
    if (!differs[l] || blank_line(*rows[l])) continue;
    for (int s = 0; s < lines; ++s) {
      if (s != l && hash_ok_[s] && hash_[s] == fresh[l]) candidate[static_cast<std::size_t>(s - l + height)] = any = true;
    }
  }
  if (!any) return;
  // Line l shows what line l + k shows (it may be unchanged too: a run of equal lines).
  auto moves = [&](int l, int k) {
    const int s = l + k;
    return s >= 0 && s < lines && hash_ok_[s] && hash_[s] == fresh[l] && same_row(*rows[l], shown_[s]);
  };
  // What drawing each line costs as it is, and on a line of unknown content: the same for
  // every shift, so worked out once, where needed.
  std::array<int, height> redraw, fresh_draw;
  redraw.fill(-1);
  auto cost_of = [&](int m, bool comes_in) {
    if (redraw[m] < 0) {
      redraw[m] = static_cast<int>(redraw_cost(*rows[m], m));
      fresh_draw[m] = static_cast<int>(fresh_cost(*rows[m]));
    }
    return comes_in ? fresh_draw[m] : redraw[m];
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
    shown_[to] = shown_[from];
    known_[to] = known_[from];
    whole_[to] = whole_[from];
    hash_[to] = hash_[from];
    hash_ok_[to] = hash_ok_[from];
  };
  if (best_k > 0) {
    for (int l = best_top; l <= best_bottom - n; ++l) take(l, l + n);
    for (int l = best_bottom - n + 1; l <= best_bottom; ++l) forget_line(l);
  } else {
    for (int l = best_bottom; l >= best_top + n; --l) take(l, l - n);
    for (int l = best_top; l < best_top + n; ++l) forget_line(l);
  }
  for (int l = best_top; l <= best_bottom; ++l) differs[l] = !whole_[l] || !same_row(shown_[l], *rows[l]);
  line_ = col_ = -1;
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
  if (!valid_) {
    out += caps_.sgr0;
    if (any_alt_ && !caps_.rmacs.empty()) out += caps_.rmacs;
    look_known_ = false;
    alt_ = any_alt_ ? 0 : -1;
    if (!caps_.clear.empty()) {
      out += caps_.clear;
      line_ = col_ = 0;
    } else {
      line_ = col_ = -1;
    }
    for (int l = 0; l < height; ++l) forget_line(l);
    valid_ = true;
  }
  lines = std::min(lines, height);
  for (int line = shown_lines_; line < lines; ++line) forget_line(line);
  shown_lines_ = lines;
  const int col = std::min(cur_col, caps_.cols - 1);
  // The rows of a whole screen model follow each other: where the terminal shows every cell
  // known, one compare finds a frame that changed nothing.
  bool all_known = true, contiguous = true;
  for (int line = 0; line < lines; ++line) {
    all_known &= whole_[line];
    contiguous &= rows[line] == rows[0] + line;
  }
  if (all_known && contiguous && std::memcmp(shown_.data(), rows[0], sizeof(row) * static_cast<std::size_t>(lines)) == 0) {
    move(out, cur_line, col);
    line_ = cur_line;
    col_ = col;
    return;
  }
  std::array<bool, height> differs{};
  int changed = 0;
  for (int line = 0; line < lines; ++line) {
    differs[line] = !whole_[line] || !same_row(shown_[line], *rows[line]);
    changed += differs[line];
  }
  // A window scrolled or a line inserted changes two lines at least.
  const bool scrolled = changed >= 2;
  if (scrolled) scroll(out, rows, lines, differs);
  for (int line = 0; line < lines; ++line) {
    if (!differs[line]) continue;
    draw_line(out, *rows[line], line);
    // The line's hash, where this frame made it, holds for what the terminal shows now.
    if (scrolled && whole_[line] && same_row(shown_[line], *rows[line])) {
      hash_[line] = fresh_[line];
      hash_ok_[line] = true;
    }
  }
  move(out, cur_line, col);
  line_ = cur_line;
  col_ = col;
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
  std::string out = caps_.sgr0;
  if (any_alt_ && !caps_.rmacs.empty()) out += caps_.rmacs;
  if (caps_.clear.empty())
    append(out, absolute(0, 0));
  else
    out += caps_.clear;
  out += text;
  invalidate();
  return out;
}

std::string term_writer::reset() {
  std::string out;
  if (any_alt_ && alt_ != 0) out += caps_.rmacs;
  out += caps_.sgr0;
  if (caps_.colours > 0) out += caps_.op;
  invalidate();
  return out;
}

}  // namespace console
