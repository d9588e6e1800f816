// The terminal writer: cheapest cursor moves, colour changes and line moves from the
// terminal's capability strings. Terminal lines and columns are 0-based.
#include "console/termwriter.h"

#include <xxhash.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace console {

namespace {

// The counted capabilities, by index into the writer's cache.
enum counted_cap { cap_cuf, cap_cub, cap_cuu, cap_cud, cap_indn, cap_rin, cap_il, cap_dl, counted_caps };

const std::function<std::string(int)>& counted_function(const term_caps& caps, int which) {
  switch (which) {
    case cap_cuf: return caps.cuf;
    case cap_cub: return caps.cub;
    case cap_cuu: return caps.cuu;
    case cap_cud: return caps.cud;
    case cap_indn: return caps.indn;
    case cap_rin: return caps.rin;
    case cap_il: return caps.il;
    default: return caps.dl;
  }
}

void repeat(std::string& out, const std::string& s, int n) {
  for (int i = 0; i < n; ++i) out += s;
}

std::uint64_t line_hash(const term_writer::row& cells) { return XXH3_64bits(cells.data(), sizeof cells); }

bool same_row(const term_writer::row& a, const term_writer::row& b) { return std::memcmp(a.data(), b.data(), sizeof a) == 0; }

// Equal as shown: the attribute's blink bit does not show.
bool same_cell(const cell& a, const cell& b) { return a.ch == b.ch && ((a.attr ^ b.attr) & 0x7F) == 0; }

// Appends a decimal number.
void number(std::string& out, int n) {
  char digits[12];
  int k = 0;
  do {
    digits[k++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (k > 0) out += digits[--k];
}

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
  }
  cup_cache_.resize(static_cast<std::size_t>(height * width));
  csr_cache_.resize(static_cast<std::size_t>(height * height));
  for (auto& c : counted_cache_) c.resize(width + 1);
  // Made now, at start-up, rather than in the middle of a key.
  for (int line = 0; line < height; ++line) {
    for (int col = 0; col < width; ++col) cup(line, col);
    if (caps_.csr)
      for (int bottom = line; bottom < height; ++bottom) region(line, bottom);
  }
  for (int which = 0; which < counted_caps; ++which) {
    const int most = which == cap_cuf || which == cap_cub ? width : height;
    for (int n = 1; n <= most; ++n) counted(which, n);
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

// The string make() gives, made once where it has a place in the cache (cached), else
// made again each time (valid until the next such call).
template <class Make>
const std::string& remembered(std::vector<std::string>& cache, std::size_t index, bool cached, Make make) {
  static thread_local std::string uncached;
  if (!cached) return uncached = make();
  std::string& s = cache[index];
  if (s.empty()) s = make();
  return s;
}

const std::string& term_writer::region(int top, int bottom) const {
  return remembered(csr_cache_, static_cast<std::size_t>(top * height + bottom), top < height && bottom < height,
                    [&] { return caps_.csr(top, bottom); });
}

const std::string& term_writer::cup(int line, int col) const {
  return remembered(cup_cache_, static_cast<std::size_t>(line * width + col), line < height && col < width,
                    [&] { return caps_.cup(line, col); });
}

// The counted capability `which` for n (1..width); empty where the terminal has none.
const std::string& term_writer::counted(int which, int n) const {
  static const std::string none;
  const auto& f = counted_function(caps_, which);
  if (!f) return none;
  return remembered(counted_cache_[static_cast<std::size_t>(which)], static_cast<std::size_t>(n), n <= width, [&] { return f(n); });
}

// n steps by the counted capability or by n single ones, the shorter.
term_writer::path term_writer::steps(int which, const std::string& one, int n) const {
  path best;
  const std::string& many = counted(which, n);
  if (!many.empty()) best = {&many, 1, -1, 0, 0, many.size(), true};
  const std::size_t singles = one.size() * static_cast<std::size_t>(n);
  if (!one.empty() && (!best.ok || singles < best.size)) best = {&one, n, -1, 0, 0, singles, true};
  return best;
}

term_writer::path term_writer::vertical(int from, int to) const {
  if (from == to) return {nullptr, 0, -1, 0, 0, 0, true};
  if (to > from) return steps(cap_cud, caps_.cud1, to - from);
  return steps(cap_cuu, caps_.cuu1, from - to);
}

term_writer::path term_writer::horizontal(int line, int from, int to) const {
  if (from == to) return {nullptr, 0, -1, 0, 0, 0, true};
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
    best = {nullptr, 0, line, from, to, size, true};
  }
  return best;
}

void term_writer::append(std::string& out, const path& p) const {
  if (p.line >= 0) {
    for (int k = p.from; k < p.to; ++k) out += glyphs_[shown_[p.line][k].ch].text;
  } else if (p.text != nullptr) {
    repeat(out, *p.text, p.times);
  }
}

// The cheapest way from the cursor to (line, col), appended to out. The cursor is not
// updated here.
void term_writer::move(std::string& out, int line, int col) const {
  if (line == line_ && col == col_) return;
  const std::string& absolute = line == 0 && col == 0 && !caps_.home.empty() ? caps_.home : cup(line, col);
  std::size_t best = absolute.size();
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
    out += absolute;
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
    const std::size_t start = out.size();
    auto add = [&](int p) {
      out += out.size() == start ? "\x1b[" : ";";
      number(out, p);
    };
    if (reset) add(0);
    if (to.bold && !from.bold) add(1);
    if (to.reverse && !from.reverse) add(7);
    if (to.fg >= 0 && to.fg != from.fg) add(to.fg < 8 ? 30 + to.fg : 90 + to.fg - 8);
    if (to.bg >= 0 && to.bg != from.bg) add(40 + to.bg);
    if (out.size() != start) out += 'm';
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
    int next = col + 1;
    for (; next <= last && next < tail; ++next) {
      const cell n = cells[next];
      if ((n.attr & 0x7F) != attr || (known[next] && same_cell(shown[next], n))) break;
      if (any_alt_ && glyphs_[n.ch].alt != (alt_ == 1)) break;
      if (short_[n.ch] != '\0')
        out.push_back(short_[n.ch]);
      else
        out += glyphs_[n.ch].text;
      shown_[line][next] = n;
      known_[line][next] = true;
    }
    col = next - 1;
    col_ = next;
    if (col_ >= caps_.cols) line_ = col_ = -1;
  }
  hash_ok_[line] = false;
  whole_[line] = std::all_of(known.begin(), known.end(), [](bool k) { return k; });
}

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

// The bytes that move the lines top..bottom n lines up (the top n go, n unknown lines come in
// at the bottom) or down, the shortest way the terminal has; empty where it has none. The
// cursor is unknown afterwards.
std::string term_writer::region_scroll(int top, int bottom, int n, bool up) const {
  std::string best;
  auto keep = [&](std::string candidate) {
    if (!candidate.empty() && (best.empty() || candidate.size() < best.size())) best = std::move(candidate);
  };
  auto times = [&](int which, const std::string& one) {
    const path p = steps(which, one, n);
    std::string s;
    if (p.ok) append(s, p);
    return s;
  };
  const std::string scroll = up ? times(cap_indn, caps_.ind) : times(cap_rin, caps_.ri);
  const int at = up ? bottom : top;  // where the cursor must be for ind or ri
  const bool whole = top == 0 && bottom == caps_.lines - 1;
  if (!scroll.empty()) {
    std::string s;
    if (whole) {
      move(s, at, 0);
      keep(s + scroll);
    } else if (caps_.csr) {
      keep(region(top, bottom) + (at == 0 && !caps_.home.empty() ? caps_.home : cup(at, 0)) + scroll + region(0, caps_.lines - 1));
    }
  }
  // Deleting lines at one end of the range and inserting as many at the other: the lines
  // below the range come back where they were.
  const std::string insert = times(cap_il, caps_.il1), remove = times(cap_dl, caps_.dl1);
  if (!insert.empty() && !remove.empty()) {
    std::string s;
    const bool last = bottom == caps_.lines - 1;
    if (up) {
      move(s, top, 0);
      s += remove;
      if (!last) s += cup(bottom - n + 1, 0) + insert;
    } else {
      if (!last) {
        move(s, bottom - n + 1, 0);
        s += remove + cup(top, 0);
      } else {
        move(s, top, 0);
      }
      s += insert;
    }
    keep(std::move(s));
  }
  return best;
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
  // The shifts some changed line would take: shift k, line l shows what line l + k shows.
  std::array<bool, 2 * height> candidate{};
  bool any = false;
  for (int l = 0; l < lines; ++l) {
    if (!differs[l]) continue;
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
  std::string best_bytes;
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
        std::string bytes = region_scroll(top, bottom, n, k > 0);
        with += bytes.size() + 4;  // and the move after it, from an unknown cursor
        if (!bytes.empty() && with < without && without - with > best_saving) {
          best_saving = without - with;
          best_top = top;
          best_bottom = bottom;
          best_k = k;
          best_bytes = std::move(bytes);
        }
      }
      l = end + 1;
    }
  }
  if (best_bytes.empty()) return;
  out += best_bytes;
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
  const int col = std::min(cur_col, caps_.cols - 1);
  move(out, cur_line, col);
  line_ = cur_line;
  col_ = col;
}

void frame_model(term_writer& writer, std::string& out, const screen& m, const term_layout& layout) {
  std::array<const term_writer::row*, height> rows{};
  for (int line = 0; line < layout.lines; ++line) rows[line] = &m.cells[layout.row[line]];
  const int row = std::clamp(m.cur_y, 1, height) - 1;
  const int col = std::clamp(m.cur_x, 1, width) - 1;
  writer.frame(out, rows.data(), layout.lines, std::max(line_of(layout, row), 0), col);
}

std::string term_writer::message(const std::string& text) {
  std::string out = caps_.sgr0;
  if (any_alt_ && !caps_.rmacs.empty()) out += caps_.rmacs;
  out += caps_.clear.empty() ? caps_.cup(0, 0) : caps_.clear;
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
