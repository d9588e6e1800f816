// The description editor screen: the frame line and colour legend (screen rows 15 and 23),
// laying a description out into the edit image and showing its first 7 rows (screen rows
// 16-22), and storing the image back. Console positions are 1-based (window-relative for
// gotoxy); image cells are 0-based.
#include "descedit/descedit.h"

#include "console/console.h"
#include "editor/areas.h"
#include "world/format.h"

tdescedit::tdescedit(wld_table* world, std::int32_t startroom, std::int16_t znumber)
    : teditor(startroom, znumber), wld(world) {}

namespace {

void putcolored(std::uint8_t ch, int color) {
  console::textcolor(color);
  console::putch(ch);
}

}  // namespace

void tdescedit::draw() {
  setwindow(desceditframe);
  console::gotoxy(1, 1);
  console::textcolor(7);
  std::string frame(80, static_cast<char>(0xCD));
  frame.front() = static_cast<char>(0xC8);
  frame.back() = static_cast<char>(0xBC);
  console::cputs(frame);

  console::gotoxy(1, 9);
  putcolored(0xCD, 7);
  putcolored('<', 7);
  for (int color = 1; color <= 15; ++color) putcolored(static_cast<std::uint8_t>(colorletter(color)), color);
  putcolored('&', 11);
  putcolored('>', 7);
  for (int i = 0; i < 57; ++i) putcolored(0xCD, 7);
  putcolored('<', 7);
  putcolored(' ', 7);
  putcolored('>', 7);
  putcolored(0xCD, 7);
}

void tdescedit::activate() {
  setwindow(desceditarea);
  image.base = basecolor;
  layoutimage(image, desc, desc_colors);
  console::puttext(1, 16, 80, 15 + viewrows, image.data());
}

void tdescedit::savepos() { storeimage(image, desc, desc_colors); }

bool tdescedit::fits(const std::string& text) { return layoutcells(text) <= imagecells; }
