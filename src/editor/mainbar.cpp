// The bottom bar's cell image (80 cells of character and attribute, column 1 first) and
// showing it on screen row 25.
#include "editor/mainbar.h"

#include <string_view>

#include "console/console.h"

namespace {

// Both texts are placed by column, so their lengths matter: the left one is padded with blanks
// from column 12 on, while the right one has to be exactly 14 characters to fill columns 67 to 80.
constexpr std::array<std::uint8_t, 160> makemainbar() {
  std::array<std::uint8_t, 160> bar{};
  constexpr std::string_view left = " <F1>: Help";      // columns 1..11
  constexpr std::string_view right = "Quelmar v 0.1 ";  // columns 67..80
  for (int col = 0; col < 80; ++col) {
    char ch = ' ';
    if (col < static_cast<int>(left.size())) ch = left[static_cast<std::size_t>(col)];
    if (col >= 66) ch = right[static_cast<std::size_t>(col - 66)];
    bar[static_cast<std::size_t>(2 * col)] = static_cast<std::uint8_t>(ch);
    bar[static_cast<std::size_t>(2 * col + 1)] = 0x1F;
  }
  return bar;
}

}  // namespace

const std::array<std::uint8_t, 160> mainbar = makemainbar();

void showmainbar() { console::puttext(1, console::height, console::width, console::height, mainbar.data()); }

void showbarmessage(std::string_view text) {
  std::array<std::uint8_t, 160> bar{};
  for (std::size_t col = 0; col < 80; ++col) {
    // At column 0 the unsigned subtraction wraps to a huge number; the test col >= 1 below keeps
    // it from being used as an index.
    const std::size_t at = col - 1;  // the text from column 2
    // Cells 1 to 78 can hold text, so a longer message loses everything after its 78th character.
    const bool intext = col >= 1 && col < 79 && at < text.size();
    bar[2 * col] = static_cast<std::uint8_t>(intext ? text[at] : ' ');
    bar[2 * col + 1] = intext ? 0x1E : 0x1F;
  }
  console::puttext(1, console::height, console::width, console::height, bar.data());
}
