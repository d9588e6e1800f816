// The bottom bar's cell image.
#include <gtest/gtest.h>

#include <string>

#include "editor/mainbar.h"

namespace {

TEST(mainbar, bottombarimage) {
  std::string text;
  for (int col = 0; col < 80; ++col) {
    // Each cell is a character byte, then its colour attribute: col 79 reads bytes 158 and 159.
    text += static_cast<char>(mainbar[2 * col]);
    EXPECT_EQ(mainbar[2 * col + 1], 0x1F) << col + 1;
  }
  // 11 + 55 + 14 characters fill the 80 columns.
  EXPECT_EQ(text, " <F1>: Help" + std::string(55, ' ') + "Quelmar v 0.1 ");
}


}  // namespace
