// Helpers for the description editor tests: images built from rows of text, the rows of an
// image as strings, and a key driver over the pure key operations. Image cells are 0-based.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "descedit/editimage.h"
#include "descedit/editkeys.h"
#include "descedit/history.h"

namespace descedittest {

// An image whose row i holds rows[i] from column 0 in the given colour; all else blank.
inline editimage imagewith(const std::vector<std::string>& rows, std::uint8_t color = 11) {
  editimage img;
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      img.put(static_cast<int>(r * imagecols + c), static_cast<std::uint8_t>(rows[r][c]), color);
  return img;
}

inline std::string rowtext(const editimage& img, int row) {
  std::string s;
  for (int c = 0; c < imagecols; ++c) s.push_back(static_cast<char>(img.ch(row * imagecols + c)));
  return s;
}

// The rows of the image without trailing blanks, blank rows at the end left out.
inline std::vector<std::string> textrows(const editimage& img) {
  std::vector<std::string> rows;
  for (int r = 0; r < imagerows; ++r) {
    std::string s = rowtext(img, r);
    s.erase(s.find_last_not_of(' ') + 1);
    rows.push_back(s);
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

// The colours of cells [first, first + count) as one hex digit each.
inline std::string colors(const editimage& img, int first, int count) {
  std::string s;
  for (int n = first; n < first + count; ++n) s.push_back("0123456789ABCDEF"[img.color(n) & 0x0F]);
  return s;
}

// Key codes for the characters of text as a US keyboard gives them.
inline std::vector<std::uint16_t> typed(std::string_view text) {
  std::vector<std::uint16_t> keys;
  for (unsigned char c : text) keys.push_back(console::ascii_keycode(c));
  return keys;
}

inline std::vector<std::uint16_t> operator+(std::vector<std::uint16_t> a, const std::vector<std::uint16_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The keys k, n times over.
inline std::vector<std::uint16_t> repeated(int n, const std::vector<std::uint16_t>& k) {
  std::vector<std::uint16_t> all;
  for (int i = 0; i < n; ++i) all = all + k;
  return all;
}

// A state with the cursor on cell n and the view at the top, scrolled down just enough to
// show the cursor.
inline editstate cursorat(int n) {
  editstate st;
  placecursor(st, n);
  return st;
}

// Feeds the keys to the key operations as the editing loop does, with the history undo and
// redo work on (none: they do nothing).
inline void drive(editimage& img, editstate& st, const std::vector<std::uint16_t>& keys,
                  edithistory* history = nullptr) {
  for (const std::uint16_t k : keys) editkey(img, st, k, history);
}

// The invariant between cursor and view.
inline bool viewholdscursor(const editstate& st) {
  return st.relpos == st.curpos - st.topleft && st.relpos >= 0 && st.relpos <= lastrelpos && st.topleft % imagecols == 0 &&
         st.topleft >= 0 && st.topleft <= lasttopleft && st.curpos >= 0 && st.curpos <= lastcell;
}

}  // namespace descedittest
