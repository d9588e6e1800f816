// The edit image as rows of text: paragraphs, the re-wrap after an edit, and the reflow of a
// paragraph. Rows and columns are 0-based image rows and columns.
#include "descedit/textrows.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Only the character counts: a blank in another colour is still a blank.
bool isblank(const imagecell& c) { return c.ch == ' '; }

int lengthof(const std::vector<imagecell>& cells) {
  int n = static_cast<int>(cells.size());
  while (n > 0 && isblank(cells[static_cast<std::size_t>(n - 1)])) --n;
  return n;
}

}  // namespace

int textrow::length() const { return lengthof(cells); }

// Needs at least length cells. A resume is always greater than 0, so callers that loop over the
// rest of a line make progress each time.
std::optional<rowbreak> findbreak(const std::vector<imagecell>& cells, int length, int row) {
  if (length <= textwidth) return std::nullopt;
  auto blankat = [&](int n) { return isblank(cells[static_cast<std::size_t>(n)]); };
  int first = 0;
  while (first < length && blankat(first)) ++first;
  // The search goes back from column 79, so the text kept ends in column 78 at the latest. It
  // stops short of the indentation, whose blanks are no place to break.
  for (int s = std::min(textwidth, length - 1); s > first; --s) {
    if (blankat(s) && !blankat(s - 1)) {
      int e = s;
      while (e < length && blankat(e)) ++e;
      // With text up to column 74, blanks in 75 to 82 and a word at 83, keep is 80 and resume 83:
      // the blanks past the row's end are dropped.
      return rowbreak{std::min(e, imagecols), e, rowend::wrap};
    }
  }
  // The first word reaches past column 78.
  int wordend = first;
  while (wordend < length && !blankat(wordend)) ++wordend;
  // With 4 blanks and a word of 77 cells, the row keeps just the 4 blanks and the word starts the
  // next row at column 0, where it fits.
  if (first > 0 && wordend - first <= textwidth) return rowbreak{first, first, rowend::wrap};
  const int width = longwordwidth(row);
  if (length <= width) return std::nullopt;
  // A word of 100 cells leaves 80 in the row and 20 for the next; in the image's last row 79 stay.
  if (!blankat(width)) return rowbreak{width, width, rowend::split};
  // Reached when a word of exactly 80 cells fills the row and more text follows, so this is a wrap
  // and not a split.
  int e = width;
  while (e < length && blankat(e)) ++e;
  return rowbreak{width, e, rowend::wrap};
}

textrows::textrows(const editimage& img) : base(img.base) {
  rows.reserve(imagerows + 2);
  rows.resize(imagerows);
  for (int r = 0; r < imagerows; ++r) {
    textrow& row = rows[static_cast<std::size_t>(r)];
    std::array<imagecell, imagecols> line;
    std::memcpy(line.data(), img.data() + 2 * r * imagecols, sizeof line);
    row.cells.reserve(imagecols + 1);
    row.cells.assign(line.begin(), line.end());
    row.end = img.end(r);
    row.origin = img.origin(r);
  }
}

// Every check comes before the first putrow, which is what keeps a refused image whole. The rows
// themselves may already have been changed by settle().
bool textrows::store(editimage& img) {
  settle();
  for (int r = imagerows; r < count(); ++r)
    if (!rows[static_cast<std::size_t>(r)].blank()) return false;
  for (int r = 0; r < imagerows; ++r)
    if ((*this)[r].length() > imagecols) return false;
  // Text that already stood in the last cell does not cause a refusal; only text newly arriving
  // there does.
  if (img.ch(lastcell) == ' ' && (*this)[imagerows - 1].length() == imagecols) return false;
  for (int r = 0; r < imagerows; ++r) {
    const textrow& row = (*this)[r];
    img.putrow(r, row.cells.data(), std::min(static_cast<int>(row.cells.size()), imagecols));
    img.setend(r, row.end);
    img.setorigin(r, row.origin);
  }
  return true;
}

textrow textrows::blankrow(rowend end) const {
  return textrow{std::vector<imagecell>(imagecols, imagecell{' ', base}), end};
}

// Cells past column 80 are cut only when they are all blank. Overflowing text stays in the row,
// for rewrap to carry on.
textrow textrows::rowof(std::vector<imagecell> cells, rowend end, std::int8_t origin) const {
  if (static_cast<int>(cells.size()) > imagecols && lengthof(cells) <= imagecols) cells.resize(imagecols);
  while (static_cast<int>(cells.size()) < imagecols) cells.push_back(imagecell{' ', base});
  return textrow{std::move(cells), end, origin};
}

void textrows::insert(int at, textrow row) { rows.insert(rows.begin() + at, std::move(row)); }

// The refill keeps at least imagerows rows, which code reading row imagerows - 1 relies on.
void textrows::erase(int at) {
  rows.erase(rows.begin() + at);
  if (count() < imagerows) rows.push_back(blankrow());
}

// A blank row on either side ends the paragraph. After a split the next row belongs to it even
// when indented; after a wrap, an indented row begins a new one.
bool textrows::continues(int r) const {
  if (r + 1 >= count()) return false;
  const textrow& row = (*this)[r];
  const textrow& next = (*this)[r + 1];
  if (row.blank() || next.blank()) return false;
  return row.end == rowend::split || (row.end == rowend::wrap && !next.indented());
}

int textrows::paragraphfirst(int r) const {
  while (r > 0 && continues(r - 1)) --r;
  return r;
}

int textrows::paragraphlast(int r) const {
  while (continues(r)) ++r;
  return r;
}

void textrows::rewrap(int r, textpos& mark) {
  for (int i = r;; ++i) {
    textrow& row = (*this)[i];
    const int length = row.length();
    const std::optional<rowbreak> br = findbreak(row.cells, length, i);
    if (!br) {
      row = rowof(std::move(row.cells), row.end, row.origin);
      return;
    }
    // The old end and the paragraph's extent are read before the row is cut, since the cut
    // replaces the end and can leave the row blank.
    const rowend was = row.end;
    const bool goeson = continues(i);
    std::vector<imagecell> tail(row.cells.begin() + br->resume, row.cells.begin() + length);
    row.cells.resize(static_cast<std::size_t>(br->keep));
    row = rowof(std::move(row.cells), br->kind, row.origin);
    if (!goeson) {
      // A new row after the paragraph: the rows after it move down one, blank rows too (a
      // blank row past the image's last row goes). When the image's last row holds text, a
      // blank row after the paragraph takes the carry instead, rather than pushing it out.
      const rowend newend = was == rowend::split ? rowend::wrap : was;
      const bool full = count() >= imagerows && !(*this)[imagerows - 1].blank();
      if (full && i + 1 < imagerows - 1 && (*this)[i + 1].blank()) {
        (*this)[i + 1].end = newend;
      } else {
        insert(i + 1, blankrow(newend));
        if (mark.row > i) ++mark.row;
      }
    }
    // Taken only now, because the insert above may move the rows in memory.
    textrow& next = (*this)[i + 1];
    const bool glue = was == rowend::split || next.blank();
    // A tail of 4 cells put before a word makes the shift 5, so a mark at column 2 of that row
    // goes to column 7.
    const int shift = static_cast<int>(tail.size()) + (glue ? 0 : 1);
    if (mark.row == i + 1) mark.col += shift;
    if (!glue) tail.push_back(imagecell{' ', base});
    if (next.blank()) next.cells.clear();
    tail.insert(tail.end(), next.cells.begin(), next.cells.end());
    next.cells = std::move(tail);
    // This comes after the shift above; a mark moved into row i + 1 earlier would be shifted a
    // second time. A mark among dropped blanks goes to the start of the next row.
    if (mark.row == i) {
      if (mark.col >= br->resume)
        mark = {i + 1, mark.col - br->resume};
      else if (mark.col >= imagecols)
        mark = {i + 1, 0};
    }
  }
}

// Row r + 1 must exist, and row r must hold at least col cells. Whatever row r held from col on is
// dropped.
void textrows::joinat(int r, int col) {
  textrow& cur = (*this)[r];
  textrow& next = (*this)[r + 1];
  std::vector<imagecell> line(cur.cells.begin(), cur.cells.begin() + col);
  line.insert(line.end(), next.cells.begin(), next.cells.begin() + next.length());
  const std::optional<rowbreak> br = findbreak(line, static_cast<int>(line.size()), r);
  if (!br) {
    cur = rowof(std::move(line), next.end, cur.origin);
    erase(r + 1);
    return;
  }
  std::vector<imagecell> rest(line.begin() + br->resume, line.end());
  line.resize(static_cast<std::size_t>(br->keep));
  cur = rowof(std::move(line), br->kind, cur.origin);
  next = textrow{std::move(rest), next.end, next.origin};
  textpos unused{r, 0};
  rewrap(r + 1, unused);
}

// Works downward, so a row that joinat leaves ending in a split is itself checked in the next
// pass. The count is read afresh because joinat can add or remove rows.
void textrows::settle() {
  for (int r = 0; r < count(); ++r) {
    textrow& row = (*this)[r];
    if (row.end != rowend::split) continue;
    // If a word of 100 cells lies as 80 and 20 and one cell of the first row is deleted, the rows
    // become 80 and 19.
    if (r + 1 >= count() || r == imagerows - 1 || (*this)[r + 1].blank())
      row.end = rowend::wrap;
    else if (row.length() < longwordwidth(r))
      joinat(r, row.length());
  }
}

bool textrows::reflow(int r, textpos& mark) {
  if ((*this)[r].blank()) return false;
  const int first = paragraphfirst(r);
  const int last = paragraphlast(r);

  // The paragraph as one line; the mark's place in it.
  std::vector<imagecell> line;
  std::size_t markat = 0;
  bool marked = false;
  for (int k = first; k <= last; ++k) {
    const textrow& row = (*this)[k];
    if (k > first && (*this)[k - 1].end != rowend::split) line.push_back(imagecell{' ', base});
    const int length = row.length();
    if (!marked && mark.row == k && mark.col < length) {
      markat = line.size() + static_cast<std::size_t>(mark.col);
      marked = true;
    }
    line.insert(line.end(), row.cells.begin(), row.cells.begin() + length);
    // A mark past the row's text takes the place straight after its last character, however far
    // right it stood.
    if (!marked && mark.row == k) {
      markat = line.size();
      marked = true;
    }
  }

  std::vector<textrow> laid;
  // The rows laid out keep the origins of the paragraph's rows, one by one.
  const auto originat = [&](int row) -> std::int8_t { return row <= last ? (*this)[row].origin : -1; };
  textpos newmark = mark;
  std::size_t pos = 0;
  // Counts in image rows from the paragraph's first, because findbreak gives the image's last row
  // a narrower width.
  for (int row = first;; ++row) {
    std::vector<imagecell> cells(line.begin() + static_cast<std::ptrdiff_t>(pos), line.end());
    const std::optional<rowbreak> br = findbreak(cells, static_cast<int>(cells.size()), row);
    const std::size_t keep = br ? static_cast<std::size_t>(br->keep) : cells.size();
    if (marked && markat >= pos && markat < pos + keep) newmark = {row, static_cast<int>(markat - pos)};
    if (!br) {
      // A mark after the last character stays there, at column 80 if the text fills the row.
      if (marked && markat >= pos + keep) newmark = {row, static_cast<int>(markat - pos)};
      laid.push_back(rowof(std::move(cells), (*this)[last].end, originat(row)));
      break;
    }
    if (marked && markat >= pos + keep && markat < pos + static_cast<std::size_t>(br->resume)) newmark = {row + 1, 0};
    cells.resize(keep);
    laid.push_back(rowof(std::move(cells), br->kind, originat(row)));
    pos += static_cast<std::size_t>(br->resume);
  }

  // The new layout may have more or fewer rows than the old, so the rows below can move; text
  // pushed past the image is caught by store().
  rows.erase(rows.begin() + first, rows.begin() + last + 1);
  rows.insert(rows.begin() + first, laid.begin(), laid.end());
  while (count() < imagerows) rows.push_back(blankrow());
  if (marked) mark = newmark;
  return true;
}
