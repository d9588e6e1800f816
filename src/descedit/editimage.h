// The description editor's edit image and the edit state that goes with it, and the
// conversion between a description (text and colour array) and the image.
//
// Cells are 0-based: cell n is row n / 80, column n % 80 of the 20 x 80 image. Each cell is
// two bytes in the console's cell layout (character, then colour as the attribute byte), so
// any 7 consecutive rows can be handed to console::puttext as they are.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "world/format.h"

inline constexpr int imagecols = 80;
inline constexpr int imagerows = 20;
inline constexpr int imagecells = imagecols * imagerows;  // 1600
inline constexpr int lastcell = imagecells - 1;            // 1599: never written by the writer
inline constexpr int viewrows = 7;
inline constexpr int viewcells = viewrows * imagecols;     // 560
inline constexpr int lastrelpos = viewcells - 1;           // 559
inline constexpr int lasttopleft = (imagerows - viewrows) * imagecols;  // 1040

// One cell taken out of the image (a tail copy or a carried word).
struct imagecell {
  std::uint8_t ch = ' ';
  std::uint8_t color = 11;
  bool operator==(const imagecell&) const = default;
};

class editimage {
 public:
  editimage() { clear(); }

  std::uint8_t ch(int n) const { return bytes[2 * n]; }
  std::uint8_t color(int n) const { return bytes[2 * n + 1]; }
  imagecell at(int n) const { return {ch(n), color(n)}; }
  void put(int n, std::uint8_t c, std::uint8_t col) {
    bytes[2 * n] = c;
    bytes[2 * n + 1] = col;
  }
  void put(int n, imagecell c) { put(n, c.ch, c.color); }
  void setcolor(int n, std::uint8_t col) { bytes[2 * n + 1] = col; }
  void blank(int n) { put(n, ' ', blankcolor); }
  // Every cell a blank of colour 11.
  void clear();
  // True when the 80 cells of the row are all spaces.
  bool rowempty(int row) const;
  // The 2 x 1600 bytes, row by row, for console::puttext.
  const std::uint8_t* data() const { return bytes.data(); }
  bool operator==(const editimage&) const = default;

  // Blanks the editor makes and the line breaks it stores have the room description colour.
  static constexpr std::uint8_t blankcolor = ROOM_DESCRIPTION_COLOR;

 private:
  std::array<std::uint8_t, 2 * imagecells> bytes;
};

// The state of one editing run. curpos is the cursor's cell, topleft the first cell of the
// view (a multiple of 80, 0..1040), relpos = curpos - topleft (0..559).
struct editstate {
  std::int16_t curpos = 0;
  std::int16_t topleft = 0;
  std::int16_t relpos = 0;
  std::int16_t insert = 0;     // 0 insert mode, 1 overwrite mode
  std::int16_t oldcolor = 11;  // the typing colour
  std::int16_t colinsert = 0;  // countdown after a colour choice
  std::int16_t done = 0;       // set by Tab and Esc
  bool operator==(const editstate&) const = default;
};

// The number of image cells the text takes when laid out (may be more than 1600).
int layoutcells(const std::string& text);
// Lays the text out into the image: a line break ends a row (an empty line is a blank row),
// a line of more than 80 characters goes on in the next row. Only the first 1600 cells are
// placed; the rest is blank. A colour missing from colors counts as 11.
void layoutimage(editimage& img, const std::string& text, const std::string& colors);
// The image as a description: each row with text becomes a line without its trailing blanks,
// a blank row between rows with text an empty line, blank rows at the end are dropped; every
// line break has colour 11.
void storeimage(const editimage& img, std::string& text, std::string& colors);
