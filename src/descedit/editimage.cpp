// The edit image: clearing, lay-out of a description into it and storing it back.
// Cells are 0-based image cells (row n / 80, column n % 80).
#include "descedit/editimage.h"

#include <algorithm>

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

// Walks the lay-out of text a line at a time, calling piece(cell, index, count) for each
// piece of a line that one row takes (count characters from text[index] on, placed from the
// cell on) and goeson(row, index) for every row a line goes on from (index: the line's
// character that starts the next row), and returning the number of cells used. A line break
// ends the row of the line's last character; an empty line takes a row of its own.
template <class Piece, class Goeson>
int walklayout(const std::string& text, Piece piece, Goeson goeson) {
  int n = 0;
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size;) {
    const std::size_t found = text.find('\n', i);
    const std::size_t end = found == std::string::npos ? size : found;
    int k = 0;  // the line's characters in its current row
    for (std::size_t at = i; at < end;) {
      if (k == imagecols) {
        goeson(n / imagecols - 1, at);
        k = 0;
      }
      const int count = static_cast<int>(std::min<std::size_t>(imagecols, end - at));
      piece(n, at, count);
      n += count;
      at += static_cast<std::size_t>(count);
      k = count;
    }
    if (found == std::string::npos) break;
    n += k == 0 ? imagecols : imagecols - k;
    i = found + 1;
  }
  return n;
}

}  // namespace

int layoutcells(const std::string& text) {
  return walklayout(text, [](int, std::size_t, int) {}, [](int, std::size_t) {});
}

void layoutimage(editimage& img, const std::string& text, const std::string& colors) {
  img.clear();
  walklayout(
      text,
      [&](int n, std::size_t i, int count) {
        count = std::min(count, imagecells - n);
        if (count <= 0) return;  // past the image's last cell
        // The characters that have a colour, then those past the end of the colours.
        const int colored = i < colors.size() ? static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(count), colors.size() - i)) : 0;
        const char* const chars = text.data() + i;
        const char* const cols = colors.data() + i;
        for (int c = 0; c < colored; ++c) img.put(n + c, static_cast<std::uint8_t>(chars[c]), static_cast<std::uint8_t>(cols[c]));
        for (int c = colored; c < count; ++c) img.put(n + c, static_cast<std::uint8_t>(chars[c]), img.base);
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
