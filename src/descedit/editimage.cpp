// The edit image: clearing, lay-out of a description into it and storing it back.
// Cells are 0-based image cells (row n / 80, column n % 80).
#include "descedit/editimage.h"

void editimage::clear() {
  for (int n = 0; n < imagecells; ++n) blank(n);
  ends.fill(rowend::wrap);
}

bool editimage::rowempty(int row) const {
  for (int n = row * imagecols; n < (row + 1) * imagecols; ++n)
    if (ch(n) != ' ') return false;
  return true;
}

void placecursor(editstate& st, int n) {
  st.curpos = static_cast<std::int16_t>(n);
  while (st.curpos < st.topleft) st.topleft -= imagecols;
  while (st.curpos - st.topleft > lastrelpos) st.topleft += imagecols;
  st.relpos = st.curpos - st.topleft;
}

namespace {

// Walks the lay-out of text, calling place(cell, index) for every character placed and
// goeson(row, index) for every row a line goes on from (index: the line's character that
// starts the next row), and returning the number of cells used. k
// counts the characters of the current line in its row: 0 at the start and after a line
// break, 1..80 after a character (an 81st starts the next row).
template <class Place, class Goeson>
int walklayout(const std::string& text, Place place, Goeson goeson) {
  int n = 0;
  int k = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      n += (k == 0) ? imagecols : imagecols - k;
      k = 0;
    } else {
      if (k == imagecols) goeson(n / imagecols - 1, i);
      place(n, i);
      ++n;
      k = k % imagecols + 1;
    }
  }
  return n;
}

}  // namespace

int layoutcells(const std::string& text) {
  return walklayout(text, [](int, std::size_t) {}, [](int, std::size_t) {});
}

void layoutimage(editimage& img, const std::string& text, const std::string& colors) {
  img.clear();
  walklayout(
      text,
      [&](int n, std::size_t i) {
        if (n >= imagecells) return;
        const std::uint8_t col = i < colors.size() ? static_cast<std::uint8_t>(colors[i]) : img.base;
        img.put(n, static_cast<std::uint8_t>(text[i]), col);
      },
      [&](int row, std::size_t i) {
        // The row ends inside a word when the break has a non-blank on either side.
        if (row < imagerows - 1 && text[i] != ' ' && text[i - 1] != ' ') img.setend(row, rowend::split);
      });
}

void storeimage(const editimage& img, std::string& text, std::string& colors) {
  text.clear();
  colors.clear();
  int pending = 0;
  for (int row = 0; row < imagerows; ++row) {
    const int first = row * imagecols;
    int last = imagecols - 1;
    while (last >= 0 && img.ch(first + last) == ' ') --last;
    if (last < 0) {
      ++pending;
      continue;
    }
    text.append(pending, '\n');
    colors.append(pending, static_cast<char>(img.base));
    pending = 0;
    for (int c = 0; c <= last; ++c) {
      text.push_back(static_cast<char>(img.ch(first + c)));
      colors.push_back(static_cast<char>(img.color(first + c)));
    }
    text.push_back('\n');
    colors.push_back(static_cast<char>(img.base));
  }
}
