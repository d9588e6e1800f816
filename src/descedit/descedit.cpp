// The description editor screen: the frame line and colour legend (screen rows 15 and 23),
// laying a description out into the edit image and showing its first 7 rows (screen rows
// 16-22), and storing the image back. Console positions are 1-based (window-relative for
// gotoxy); image cells are 0-based.
#include "descedit/descedit.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "console/console.h"
#include "editor/areas.h"
#include "world/format.h"

namespace {

// The frame line: a double rule with its corners.
std::array<char, 80> frameline() {
  std::array<char, 80> frame;
  frame.fill(static_cast<char>(0xCD));
  frame.front() = static_cast<char>(0xC8);
  frame.back() = static_cast<char>(0xBC);
  return frame;
}

// The legend row, each character with its colour: "<" and the fifteen colour letters each in
// its colour, "&" and ">", the rule, and the mode indicator's "< >". Held in arrays, as it
// stays for the run.
struct legendrow {
  std::array<char, 80> text, colors;
  std::size_t size = 0;
  void add(std::uint8_t ch, int color) {
    text[size] = static_cast<char>(ch);
    colors[size++] = static_cast<char>(color);
  }
};

legendrow legend() {
  legendrow row;
  row.add(0xCD, 7);
  row.add('<', 7);
  for (int color = 1; color <= 15; ++color) row.add(static_cast<std::uint8_t>(colorletter(color)), color);
  row.add('&', 11);
  row.add('>', 7);
  for (int i = 0; i < 57; ++i) row.add(0xCD, 7);
  row.add('<', 7);
  row.add(' ', 7);
  row.add('>', 7);
  row.add(0xCD, 7);
  return row;
}

}  // namespace

void tdescedit::draw() {
  static const std::array<char, 80> frame = frameline();
  static const legendrow row = legend();
  setwindow(desceditframe);
  console::gotoxy(1, 1);
  console::textcolor(7);
  console::cputs(std::string_view(frame.data(), frame.size()));
  console::gotoxy(1, 9);
  console::cputcolored(std::string_view(row.text.data(), row.size), std::string_view(row.colors.data(), row.size));
}

void tdescedit::activate() {
  setwindow(desceditarea);
  opened.image.base = basecolor;
  opentext(opened, desc, desc_colors);
  image = opened.image;
  console::puttext(1, 16, 80, 15 + viewrows, image.shownrows(0).data());
}

void tdescedit::copytext(const std::string& text, const colorarray& colors) {
  desc = text;
  if (colors)
    desc_colors = *colors;
  else
    desc_colors.clear();
}

void tdescedit::savepos() { storeimage(image, opened, desc, desc_colors); }

bool tdescedit::fits(const std::string& text) { return layoutcells(text) <= imagecells; }
