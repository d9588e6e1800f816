// The description editor's edit image and the edit state that goes with it, and the
// conversion between a description (text and colour array) and the image.
//
// Cells are 0-based: cell n is row n / 80, column n % 80 of the 20 x 80 image. Each cell is
// two bytes in the console's cell layout (character, then colour as the attribute byte, with
// the marks of tbaMUD's codes in its upper bits), so that 7 consecutive rows go to
// console::puttext with one pass that takes the marks away (shownrows).
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "world/format.h"

inline constexpr int imagecols = 80;
inline constexpr int imagerows = 20;
inline constexpr int imagecells = imagecols * imagerows;  // 1600
inline constexpr int lastcell = imagecells - 1;            // 1599: never written by the writer
inline constexpr int viewrows = 7;
inline constexpr int viewcells = viewrows * imagecols;     // 560
inline constexpr int lastrelpos = viewcells - 1;           // 559
inline constexpr int lasttopleft = (imagerows - viewrows) * imagecols;  // 1040

// One cell taken out of the image; laid out as the image's own two bytes.
struct imagecell {
  std::uint8_t ch = ' ';
  std::uint8_t color = 11;
  bool operator==(const imagecell&) const = default;
};
static_assert(sizeof(imagecell) == 2 && std::is_trivially_copyable_v<imagecell>);

// How a row of the image ends. A paragraph ends at a line break the builder typed (Enter),
// at a blank row, or before a row that begins with blanks; within a paragraph a row end is
// the space between two words (a wrap), or falls inside a word too long for one row, whose
// rest goes on at the start of the next row (a split). A described text's own line breaks
// come in as wraps: a description is stored a row per line, so its lines are the rows of
// its paragraphs.
enum class rowend : std::uint8_t { wrap, typed, split };

class editimage {
 public:
  explicit editimage(std::uint8_t basecolor = ROOM_DESCRIPTION_COLOR) : base(basecolor) { clear(); }

  std::uint8_t ch(int n) const { return bytes[2 * n]; }
  std::uint8_t color(int n) const { return bytes[2 * n + 1]; }
  imagecell at(int n) const { return {ch(n), color(n)}; }
  void put(int n, std::uint8_t c, std::uint8_t col) {
    bytes[2 * n] = c;
    bytes[2 * n + 1] = col;
  }
  void put(int n, imagecell c) { put(n, c.ch, c.color); }
  void setcolor(int n, std::uint8_t col) { bytes[2 * n + 1] = col; }
  // Row `row` takes the first `count` (at most 80) of `cells`; the rest of it is blank.
  void putrow(int row, const imagecell* cells, int count) {
    std::memcpy(&bytes[static_cast<std::size_t>(2 * row * imagecols)], cells, sizeof(imagecell) * static_cast<std::size_t>(count));
    for (int c = count; c < imagecols; ++c) blank(row * imagecols + c);
  }
  void blank(int n) { put(n, ' ', base); }
  // Every cell a blank in the base colour, every row ending in a wrap and made by no lay-out.
  void clear();
  // True when the 80 cells of the row are all spaces.
  bool rowempty(int row) const;
  // The 2 x 1600 bytes, row by row.
  const std::uint8_t* data() const { return bytes.data(); }
  // The 7 rows from cell `from` on (a multiple of 80, at most lasttopleft) for console::puttext:
  // each cell in its shown colour, without the marks of tbaMUD's codes above it.
  std::array<std::uint8_t, 2 * viewcells> shownrows(int from) const;
  rowend end(int row) const { return ends[static_cast<std::size_t>(row)]; }
  void setend(int row, rowend e) { ends[static_cast<std::size_t>(row)] = e; }
  // The row of the image as the editor laid the text out that this row is, or -1 for a row
  // an edit made: it tells which rows may still be lines of the text as it was read.
  std::int8_t origin(int row) const { return origins[static_cast<std::size_t>(row)]; }
  void setorigin(int row, std::int8_t o) { origins[static_cast<std::size_t>(row)] = o; }
  // True when both images hold the same characters in the same colours.
  bool samecells(const editimage& other) const { return bytes == other.bytes; }
  bool samerow(int row, const editimage& other, int otherrow) const {
    return std::memcmp(&bytes[static_cast<std::size_t>(2 * row * imagecols)],
                       &other.bytes[static_cast<std::size_t>(2 * otherrow * imagecols)], 2 * imagecols) == 0;
  }
  bool operator==(const editimage&) const = default;

  // The text's base colour: the colour of the blanks the editor makes and of the line breaks
  // it stores, and the colour typing starts in. 11 for a room description, 7 for exit and
  // extra descriptions.
  std::uint8_t base;

 private:
  std::array<std::uint8_t, 2 * imagecells> bytes;
  std::array<rowend, imagerows> ends;
  std::array<std::int8_t, imagerows> origins;
};

// The state of one editing run. curpos is the cursor's cell, topleft the first cell of the
// view (a multiple of 80, 0..1040), relpos = curpos - topleft (0..559).
struct editstate {
  std::int16_t curpos = 0;
  std::int16_t topleft = 0;
  std::int16_t relpos = 0;
  bool overwrite = false;           // Ins switches: typed characters replace the cell under the cursor
  std::int16_t typingcolor = 11;    // the colour typed characters take (the text's base colour at entry)
  std::int16_t markercountdown = 0;  // 2 after a colour choice, counted down at each key: while it
                                     // is 2 the "&" marker is shown under the cursor
  std::int16_t done = 0;       // set by Tab and Esc
  // A blank typed at the end of a row left the cursor after the row's last column: it is
  // shown in column 0 of the next row, and the next character typed goes on the row's text
  // there (after the blank) instead of before that row's text. Any other key ends it.
  bool afterrowend = false;
  // The "&" key: choosing while it waits for the key that chooses the colour (the "&" is
  // shown under the cursor, not yet in the text); refused when it came on the image's last
  // cell, where nothing is typed, so that its letter goes with it.
  enum class choice : std::uint8_t { none, choosing, refused };
  choice ampersand = choice::none;
  bool operator==(const editstate&) const = default;
};

// Puts the cursor on cell n, scrolling the view by whole rows just as far as needed to keep it
// inside the view.
void placecursor(editstate& st, int n);

// The number of image cells the text takes when laid out (may be more than 1600).
int layoutcells(const std::string& text);
// Lays the text out into the image, whose base colour it keeps: a line break ends a row (an
// empty line is a blank row). A line whose text is longer than a row goes on over the next
// rows by whole words, each row's text within 79 columns, the blanks between two rows at the
// end of the first as far as they fit; only a word longer than a row fills its row and goes
// on in the next (the row ends in a split). Only the first 1600 cells are placed; the rest is
// blank. A colour missing from colors counts as the base colour. Each row the text fills is
// its own origin.
void layoutimage(editimage& img, const std::string& text, const std::string& colors);
// The image as a description: each row with text becomes a line without its trailing blanks,
// a blank row between rows with text an empty line, blank rows at the end are dropped; every
// line break has the image's base colour.
void storeimage(const editimage& img, std::string& text, std::string& colors);

// A description as the editor opened it: its text and colours, the image they were laid out
// into, and the rows each of its lines took there.
struct openedtext {
  struct line {
    std::size_t begin = 0, end = 0;  // its characters, its line break included when it has one
    int firstrow = 0, rows = 0;
  };
  std::string text, colors;
  editimage image;
  std::vector<line> lines;
  std::array<std::int16_t, imagerows> lineof{};  // the line each row of the image holds, -1: none
};
// Lays the text out into opened.image (in its base colour) and keeps text and colours.
void opentext(openedtext& opened, const std::string& text, const std::string& colors);
// The image as a description, keeping what no edit touched as it was read: with every cell as
// laid out, the text and colours as opened, byte for byte; otherwise each line of the text
// whose rows are all still there, in order and unchanged, as it was read (a long line as one,
// trailing blanks and the colour of its line break kept), and every other row as storeimage
// above stores it.
void storeimage(const editimage& img, const openedtext& opened, std::string& text, std::string& colors);
