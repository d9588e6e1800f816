// The character writer of the description editor. Positions are 0-based image cells.
#include "descedit/writer.h"

#include <algorithm>

#include "descedit/textrows.h"

int outputchar(editimage& img, bool overwrite, editstate& st, std::uint8_t ch, std::uint8_t color) {
  if (st.curpos >= lastcell) return -1;
  textrows rows(img);
  int row = st.curpos / imagecols;
  int col = st.curpos % imagecols;
  if (st.afterrowend && col == 0 && row > 0) {
    // After the last column of the row above: the character goes on that row's text.
    --row;
    col = imagecols;
    overwrite = false;
  }
  std::vector<imagecell>& cells = rows[row].cells;
  const imagecell typed{ch, color};
  if (!overwrite)
    cells.insert(cells.begin() + col, typed);
  else
    cells[static_cast<std::size_t>(col)] = typed;
  textpos after{row, col + 1};
  rows.rewrap(row, after);
  if (!rows.store(img)) return -1;
  // The cursor follows the cell after the character, so the character is the cell before (a
  // blank the re-wrap took as a row's end is no longer in the image). Past a row's last
  // column it is shown at the start of the next row, and typing goes on from there.
  const int next = after.row * imagecols + after.col;
  st.afterrowend = after.col == imagecols && after.row < imagerows - 1;
  placecursor(st, std::min(next, lastcell));
  return next - 1;
}

int writech(editimage& img, editstate& st, std::uint8_t ch, std::uint8_t color) {
  return outputchar(img, true, st, ch, color);
}
