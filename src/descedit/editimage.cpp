// The edit image: clearing, lay-out of a description into it and storing it back.
// Cells are 0-based image cells (row n / 80, column n % 80).
#include "descedit/editimage.h"

#include <algorithm>
#include <optional>

void editimage::clear() {
  for (int n = 0; n < imagecells; ++n) blank(n);
  ends.fill(rowend::wrap);
  origins.fill(-1);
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

bool blankat(const std::string& text, std::size_t i) { return text[i] == ' '; }

// The piece of a line that one row takes: count characters from text[index] on, placed from
// cell on; goeson says how the row ends when the line goes on in the next row.
struct piece {
  int cell;
  std::size_t index;
  int count;
  std::optional<rowend> goeson;
};

// Walks the lay-out of text a line at a time, calling each(piece) for every row a line takes
// and endline(index, end, firstrow, rows) after each line (its characters [index, end), the
// line break included), and returns the number of cells used. A line break ends the row of
// the line's last character; an empty line takes a row of its own.
template <class Each, class Endline>
int walklayout(const std::string& text, Each each, Endline endline) {
  int n = 0;
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size;) {
    const std::size_t found = text.find('\n', i);
    const std::size_t end = found == std::string::npos ? size : found;
    const int firstrow = n / imagecols;
    int k = 0;  // the line's characters in its last row
    std::size_t at = i;
    for (;;) {
      std::size_t textend = end;  // the rest's text, without its trailing blanks
      while (textend > at && blankat(text, textend - 1)) --textend;
      if (textend - at <= static_cast<std::size_t>(imagecols)) {
        k = static_cast<int>(std::min<std::size_t>(imagecols, end - at));
        each(piece{n, at, k, std::nullopt});
        break;
      }
      // The last blank that ends a word within 79 columns, past the row's indentation.
      std::size_t first = at;
      while (blankat(text, first)) ++first;
      std::size_t br = 0;
      for (std::size_t s = at + imagecols - 1; s > first; --s)
        if (blankat(text, s) && !blankat(text, s - 1)) {
          br = s;
          break;
        }
      std::size_t resume;
      int count;
      rowend kind = rowend::wrap;
      if (br != 0) {
        resume = br;
        while (blankat(text, resume)) ++resume;
        count = static_cast<int>(std::min<std::size_t>(imagecols, resume - at));
      } else {
        // A word longer than a row: it fills the row and goes on in the next.
        resume = at + imagecols;
        count = imagecols;
        if (blankat(text, resume))
          while (blankat(text, resume)) ++resume;
        else
          kind = rowend::split;
      }
      each(piece{n, at, count, kind});
      n += imagecols;
      at = resume;
    }
    n += k;
    if (found == std::string::npos) {
      endline(i, size, firstrow, (n + imagecols - 1) / imagecols - firstrow);
      break;
    }
    n += k == 0 ? imagecols : imagecols - k;
    endline(i, found + 1, firstrow, n / imagecols - firstrow);
    i = found + 1;
  }
  return n;
}

}  // namespace

int layoutcells(const std::string& text) {
  return walklayout(text, [](const piece&) {}, [](std::size_t, std::size_t, int, int) {});
}

void layoutimage(editimage& img, const std::string& text, const std::string& colors) {
  img.clear();
  walklayout(
      text,
      [&](const piece& p) {
        const int row = p.cell / imagecols;
        if (row < imagerows) {
          img.setorigin(row, static_cast<std::int8_t>(row));
          if (p.goeson && row < imagerows - 1) img.setend(row, *p.goeson);
        }
        const int count = std::min(p.count, imagecells - p.cell);
        if (count <= 0) return;  // past the image's last cell
        const std::size_t i = p.index;
        // The characters that have a colour, then those past the end of the colours.
        const int colored = i < colors.size() ? static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(count), colors.size() - i)) : 0;
        const char* const chars = text.data() + i;
        const char* const cols = colors.data() + i;
        const int n = p.cell;
        for (int c = 0; c < colored; ++c) img.put(n + c, static_cast<std::uint8_t>(chars[c]), static_cast<std::uint8_t>(cols[c]));
        for (int c = colored; c < count; ++c) img.put(n + c, static_cast<std::uint8_t>(chars[c]), img.base);
      },
      [](std::size_t, std::size_t, int, int) {});
}

void opentext(openedtext& opened, const std::string& text, const std::string& colors) {
  opened.text = text;
  opened.colors = colors;
  opened.lines.clear();
  opened.lineof.fill(-1);
  layoutimage(opened.image, text, colors);
  walklayout(
      text, [](const piece&) {},
      [&](std::size_t begin, std::size_t end, int firstrow, int rows) {
        if (firstrow + rows > imagerows) return;  // not all of it in the image
        for (int r = firstrow; r < firstrow + rows; ++r) opened.lineof[static_cast<std::size_t>(r)] = static_cast<std::int16_t>(opened.lines.size());
        opened.lines.push_back({begin, end, firstrow, rows});
      });
}

namespace {

// Stores the image as storeimage does, with the lines of opened that no edit touched as they
// were read; without opened, every row as the image holds it.
void storerows(const editimage& img, const openedtext* opened, std::string& text, std::string& colors) {
  text.clear();
  colors.clear();
  int pending = 0;       // blank rows not yet stored
  bool unended = false;  // the text so far ends in a line without its line break
  const auto startline = [&] {
    if (unended) {
      text.push_back('\n');
      colors.push_back(static_cast<char>(img.base));
      unended = false;
    }
    text.append(pending, '\n');
    colors.append(pending, static_cast<char>(img.base));
    pending = 0;
  };
  // The line of the opened text that starts at row r, when all its rows follow unchanged.
  const auto untouched = [&](int r) -> const openedtext::line* {
    const int o = img.origin(r);
    if (opened == nullptr || o < 0) return nullptr;
    const int l = opened->lineof[static_cast<std::size_t>(o)];
    if (l < 0) return nullptr;
    const openedtext::line& line = opened->lines[static_cast<std::size_t>(l)];
    if (line.firstrow != o || r + line.rows > imagerows) return nullptr;
    for (int k = 0; k < line.rows; ++k)
      if (img.origin(r + k) != o + k || !img.samerow(r + k, opened->image, o + k)) return nullptr;
    return &line;
  };
  for (int row = 0; row < imagerows; ++row) {
    if (const openedtext::line* line = untouched(row)) {
      startline();
      text.append(opened->text, line->begin, line->end - line->begin);
      for (std::size_t i = line->begin; i < line->end; ++i)
        colors.push_back(i < opened->colors.size() ? opened->colors[i] : static_cast<char>(img.base));
      unended = text.back() != '\n';
      row += line->rows - 1;
      continue;
    }
    const int first = row * imagecols;
    int last = imagecols - 1;
    while (last >= 0 && img.ch(first + last) == ' ') --last;
    if (last < 0) {
      ++pending;
      continue;
    }
    startline();
    for (int c = 0; c <= last; ++c) {
      text.push_back(static_cast<char>(img.ch(first + c)));
      colors.push_back(static_cast<char>(img.color(first + c)));
    }
    text.push_back('\n');
    colors.push_back(static_cast<char>(img.base));
  }
}

}  // namespace

void storeimage(const editimage& img, std::string& text, std::string& colors) { storerows(img, nullptr, text, colors); }

void storeimage(const editimage& img, const openedtext& opened, std::string& text, std::string& colors) {
  if (img.samecells(opened.image)) {
    text = opened.text;
    colors = opened.colors;
    return;
  }
  storerows(img, &opened, text, colors);
}

std::array<std::uint8_t, 2 * viewcells> editimage::shownrows(int from) const {
  std::array<std::uint8_t, 2 * viewcells> rows;
  const std::uint8_t* cells = bytes.data() + 2 * static_cast<std::size_t>(from);
  for (std::size_t k = 0; k < rows.size(); k += 2) {
    rows[k] = cells[k];
    rows[k + 1] = shown(cells[k + 1]);
  }
  return rows;
}
