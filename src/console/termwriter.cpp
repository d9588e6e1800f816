// The terminal writer: cheapest cursor moves and colour changes from the terminal's
// capability strings. Terminal lines and columns are 0-based.
#include "console/termwriter.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "console/termlayout.h"

namespace console {

namespace {

using maybe = std::optional<std::string>;

void keep_shorter(maybe& best, maybe candidate) {
  if (candidate && (!best || candidate->size() < best->size())) best = std::move(candidate);
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A move of n steps by a parameterised string or by n single steps, the shorter.
maybe steps(const std::function<std::string(int)>& many, const std::string& one, int n) {
  maybe best;
  if (many) keep_shorter(best, many(n));
  if (!one.empty() && (!best || one.size() * static_cast<std::size_t>(n) < best->size())) best = repeat(one, n);
  return best;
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
  for (const term_glyph& g : glyphs_) any_alt_ = any_alt_ || g.alt;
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

maybe term_writer::vertical(int from, int to) const {
  if (from == to) return std::string();
  if (to > from) return steps(caps_.cud, caps_.cud1, to - from);
  return steps(caps_.cuu, caps_.cuu1, from - to);
}

maybe term_writer::horizontal(int line, int from, int to) const {
  if (from == to) return std::string();
  if (to < from) return steps(caps_.cub, caps_.cub1, from - to);
  maybe best = steps(caps_.cuf, caps_.cuf1, to - from);
  // Rewriting the cells in between moves right too, where they are in the colours and
  // character set in force.
  if (valid_ && look_known_ && line >= 0 && line < shown_lines_ && (!any_alt_ || alt_ >= 0)) {
    std::string text;
    for (int k = from; k < to; ++k) {
      if (!known_[line][k]) return best;
      const cell c = shown_[line][k];
      const term_glyph& g = glyphs_[c.ch];
      if (!(looks_[c.attr & 0x7F] == look_) || (any_alt_ && g.alt != (alt_ == 1))) return best;
      text += g.text;
      if (best && text.size() >= best->size()) return best;
    }
    keep_shorter(best, std::move(text));
  }
  return best;
}

std::string term_writer::move(int line, int col) const {
  if (line == line_ && col == col_) return {};
  maybe best = caps_.cup(line, col);
  if (line == 0 && col == 0 && !caps_.home.empty()) keep_shorter(best, caps_.home);
  if (line_ >= 0 && col_ >= 0) {
    const maybe v = vertical(line_, line);
    if (v) {
      if (const maybe h = horizontal(line, col_, col)) keep_shorter(best, *v + *h);
      if (!caps_.cr.empty() && col < col_) {
        if (const maybe h = horizontal(line, 0, col)) keep_shorter(best, *v + caps_.cr + *h);
      }
    }
  }
  return best ? *best : std::string();
}

// The attribute change from the look in force to `to`.
std::string term_writer::sgr(const term_look& to) const {
  const bool reset = !look_known_ || (look_.bold && !to.bold) || (look_.reverse && !to.reverse);
  const term_look from = reset ? term_look{} : look_;
  if (caps_.ansi_sgr) {
    std::string params;
    auto add = [&](int p) {
      if (!params.empty()) params += ';';
      params += std::to_string(p);
    };
    if (reset) add(0);
    if (to.bold && !from.bold) add(1);
    if (to.reverse && !from.reverse) add(7);
    if (to.fg >= 0 && to.fg != from.fg) add(to.fg < 8 ? 30 + to.fg : 90 + to.fg - 8);
    if (to.bg >= 0 && to.bg != from.bg) add(40 + to.bg);
    return params.empty() ? std::string() : "\x1b[" + params + "m";
  }
  std::string out;
  if (reset) out += caps_.sgr0;
  if (to.bold && !from.bold) out += caps_.bold;
  if (to.reverse && !from.reverse) out += caps_.rev;
  if (to.fg >= 0 && to.fg != from.fg && caps_.setaf) out += caps_.setaf(to.fg);
  if (to.bg >= 0 && to.bg != from.bg && caps_.setab) out += caps_.setab(to.bg);
  return out;
}

void term_writer::put(std::string& out, int line, int col, const cell& c) {
  // Where the last cell of the terminal scrolls it when written, it stays as it is.
  if (caps_.margin_glitch && line == caps_.lines - 1 && col == caps_.cols - 1) return;
  out += move(line, col);
  const term_look& look = looks_[c.attr & 0x7F];
  if (!look_known_ || !(look == look_)) {
    const bool resets = !caps_.ansi_sgr && (!look_known_ || (look_.bold && !look.bold) || (look_.reverse && !look.reverse));
    out += sgr(look);
    look_ = look;
    look_known_ = true;
    if (resets) alt_ = -1;  // the terminal's sgr0 may leave the line-drawing set too
  }
  const term_glyph& g = glyphs_[c.ch];
  if (any_alt_ && alt_ != (g.alt ? 1 : 0)) {
    out += g.alt ? caps_.smacs : caps_.rmacs;
    alt_ = g.alt ? 1 : 0;
  }
  out += g.text;
  shown_[line][col] = c;
  known_[line][col] = true;
  line_ = line;
  col_ = col + 1;
  if (col_ >= caps_.cols) line_ = col_ = -1;  // at the margin the terminal's cursor is its own affair
}

// Where the rest of a line becomes blanks of one colour, erasing it is shorter than writing
// the blanks that changed. Only where the line ends at the screen's right edge.
bool term_writer::erase_rest(std::string& out, const row& cells, int line, int col) {
  if (caps_.el.empty() || caps_.cols != width) return false;
  const cell c = cells[col];
  if (glyphs_[c.ch].text != " " || glyphs_[c.ch].alt) return false;
  std::size_t writing = 0;
  for (int k = col; k < width; ++k) {
    if (cells[k].ch != c.ch || (cells[k].attr & 0x7F) != (c.attr & 0x7F)) return false;
    if (!known_[line][k] || !(shown_[line][k] == cells[k])) ++writing;
  }
  if (writing <= caps_.el.size() + 1) return false;
  out += move(line, col);
  const term_look& look = looks_[c.attr & 0x7F];
  if (!look_known_ || !(look == look_)) {
    if (!caps_.ansi_sgr) alt_ = -1;
    out += sgr(look);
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

// Where lines of the terminal show again k lines higher (a window scrolled), the terminal
// scrolls them itself, in a scroll region around them; the rest is drawn as usual.
void term_writer::scroll(std::string& out, const std::vector<row>& rows, int lines) {
  if (!caps_.csr || caps_.ind.empty() || lines < 3) return;
  auto same = [&](int line, int shown) {
    if (shown >= lines) return false;
    for (int col = 0; col < width; ++col) {
      if (!known_[shown][col] || !(shown_[shown][col] == rows[line][col])) return false;
    }
    return true;
  };
  auto changed = [&](int line) { return !same(line, line); };
  int best_k = 0, best_top = 0, best_bottom = -1, best_lines = 0;
  for (int k = 1; k < lines - 1; ++k) {
    int top = -1;
    for (int l = 0; l <= lines - k; ++l) {
      const bool moved = l < lines - k && changed(l) && same(l, l + k);
      if (moved && top < 0) top = l;
      if (!moved && top >= 0) {
        if (l - top > best_lines) {
          best_lines = l - top;
          best_k = k;
          best_top = top;
          best_bottom = l - 1;
        }
        top = -1;
      }
    }
  }
  if (best_lines < 3) return;
  const int region_bottom = best_bottom + best_k;
  out += caps_.csr(best_top, region_bottom);
  out += caps_.cup(region_bottom, 0);
  out += repeat(caps_.ind, best_k);
  out += caps_.csr(0, caps_.lines - 1);
  for (int l = best_top; l <= best_bottom; ++l) {
    shown_[l] = shown_[l + best_k];
    known_[l] = known_[l + best_k];
  }
  for (int l = best_bottom + 1; l <= region_bottom; ++l) known_[l].fill(false);
  line_ = col_ = -1;  // setting the region moves the cursor
}

std::string term_writer::frame(const std::vector<row>& rows, int cur_line, int cur_col) {
  std::string out;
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
    for (auto& k : known_) k.fill(false);
    valid_ = true;
  }
  const int lines = std::min(static_cast<int>(rows.size()), height);
  for (int line = shown_lines_; line < lines; ++line) known_[line].fill(false);
  shown_lines_ = lines;
  scroll(out, rows, lines);
  for (int line = 0; line < lines; ++line) {
    for (int col = 0; col < width; ++col) {
      const cell c = rows[line][col];
      const cell s = shown_[line][col];
      if (known_[line][col] && s.ch == c.ch && (s.attr & 0x7F) == (c.attr & 0x7F)) continue;
      if (erase_rest(out, rows[line], line, col)) break;
      put(out, line, col, c);
    }
  }
  out += move(cur_line, std::min(cur_col, caps_.cols - 1));
  line_ = cur_line;
  col_ = std::min(cur_col, caps_.cols - 1);
  return out;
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
