// The edit image as rows of text, for the keys that move text: each row its cells and how it
// ends, the paragraphs those ends make, the re-wrap that carries what no longer fits a row on
// into the rows after it, and the reflow of a whole paragraph. An edit is made on the rows
// and stored back into the image only when no text is pushed past its last row, so a key
// that would lose text leaves the image as it was.
//
// Rows and columns are 0-based image rows and columns. A row holds its 80 cells, and more
// only while an edit has made it overflow.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "descedit/editimage.h"

// A place in the rows: col 0..80, where 80 is after the row's last cell (the start of the
// next row).
struct textpos {
  int row = 0;
  int col = 0;
};

// How wide a row's text may be: 79 columns, so that the last column holds only blanks;
// only a word longer than that fills the whole row (in the last row it stops short of the
// image's last cell, which no edit writes).
inline constexpr int textwidth = imagecols - 1;
inline int longwordwidth(int row) { return row == imagerows - 1 ? imagecols - 1 : imagecols; }

struct textrow {
  std::vector<imagecell> cells;
  rowend end = rowend::wrap;
  std::int8_t origin = -1;  // the row's origin in the image (editimage::origin), kept through edits

  // The number of cells up to and including the last non-blank one (0 for a blank row).
  int length() const;
  bool blank() const { return length() == 0; }
  // Holds text and begins with a blank.
  bool indented() const { return !blank() && cells.front().ch == ' '; }
};

// Where a row too long for its width is broken: it keeps cells [0, keep) (its text ends
// before a run of blanks, kept as blanks), and the cells from resume on go to the next row.
struct rowbreak {
  int keep;
  int resume;
  rowend kind;  // wrap at a blank, split inside a word too long for a row
};

// The break for the first length cells of a row in image row `row`, or none when they fit:
// at the last blank that leaves the text before it within 79 columns; a first word that
// does not fit behind the row's indentation moves to the next row whole, or, longer than a
// row, fills the row and goes on in the next.
std::optional<rowbreak> findbreak(const std::vector<imagecell>& cells, int length, int row);

class textrows {
 public:
  explicit textrows(const editimage& img);

  // Settles the rows (settle()) and writes them into the image. False, with the image
  // untouched, when a row past the last one holds text, or text would come into the image's
  // last cell.
  bool store(editimage& img);

  textrow& operator[](int r) { return rows[static_cast<std::size_t>(r)]; }
  const textrow& operator[](int r) const { return rows[static_cast<std::size_t>(r)]; }
  int count() const { return static_cast<int>(rows.size()); }
  // A row of 80 blanks in the base colour.
  textrow blankrow(rowend end = rowend::wrap) const;
  // Puts cells at the start of a row, padded with blanks to 80 cells. A row that an edit
  // remakes keeps its origin; one made anew has none.
  textrow rowof(std::vector<imagecell> cells, rowend end, std::int8_t origin = -1) const;
  void insert(int at, textrow row);  // rows from `at` on move down one
  void erase(int at);                // rows after `at` move up one; a blank row comes in last

  // True when row r + 1 goes on with the paragraph of row r.
  bool continues(int r) const;
  int paragraphfirst(int r) const;
  int paragraphlast(int r) const;

  // Carries what does not fit row r on: the words past its width go to the front of the
  // next row of its paragraph (one blank between, none after a split), or to a new row after
  // the paragraph (the rows after it move down one; while the image's last row holds text, a
  // blank row after the paragraph is used instead), and so on until a row fits. Rows the carry does not reach stay as they are. mark follows the cells it
  // points at.
  void rewrap(int r, textpos& mark);

  // Row r takes its text up to column col, then row r + 1's text straight after it (no blank
  // between), as far as whole words fit; the rest stays in row r + 1 and is re-wrapped on.
  // When all of it fits, row r + 1 goes and row r ends as it did.
  void joinat(int r, int col);

  // A row that ends inside a word always reaches its last column: one that no longer does
  // (a character of the word deleted, the row broken by Enter) takes back from the next row
  // what fits; one whose next row is blank ends in a wrap.
  void settle();

  // Lays the paragraph holding row r out afresh in rows of at most 79 columns: its first
  // row's indentation and the blanks inside rows stay, one blank goes between the words that
  // met at a row end, every cell keeps its colour. mark follows the cell it points at.
  // False when row r is blank.
  bool reflow(int r, textpos& mark);

  std::uint8_t base;

 private:
  std::vector<textrow> rows;
};
