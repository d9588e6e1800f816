// Colour markup of descriptions: reading it into plain text and colours, writing it back,
// and the promise that whatever is written reads back the same.
#include <cstring>
#include <random>

#include "core/log.h"
#include "world/format.h"
#include "world/worldtest.h"

namespace {

colorarray fromhexcolors(const std::string& digits) {
  std::string colors;
  for (char d : digits) colors += static_cast<char>(std::stoi(std::string(1, d), nullptr, 16));
  return colors;
}

using markup = worldtest;

TEST_F(markup, lettersandcolours) {
  const char* letters = "bgcrmywKBGCRMYW";
  for (int color = 1; color <= 15; ++color) {
    EXPECT_EQ(colorletter(static_cast<std::uint8_t>(color)), letters[color - 1]) << color;
    EXPECT_EQ(lettercolor(letters[color - 1]), color) << color;
  }
  EXPECT_EQ(colorletter(0), 0);
  EXPECT_EQ(colorletter(16), 0);
  EXPECT_EQ(lettercolor('x'), 0);
  EXPECT_EQ(lettercolor('&'), 0);
  EXPECT_EQ(lettercolor('\0'), 0);
}

struct parsecase {
  const char* marked;
  std::uint8_t base;
  const char* plain;
  const char* colors;
  int warnings;
};

TEST_F(markup, parsecolors) {
  const parsecase cases[] = {
      {"&rRed&w white\n", 11, "Red white\n", "4447777777", 0},
      {"plain text\n", 7, "plain text\n", "77777777777", 0},
      {"", 11, "", "", 0},
      {"&r&", 11, "&", "4", 0},
      {"&ga\nb", 7, "a\nb", "222", 0},
      {"&rab&Wc", 11, "abc", "44F", 0},
      // An "&" before anything but a code letter is a literal "&".
      {"a&xb", 11, "a&xb", "BBBB", 0},
      {"Hide & Tooth\n", 7, "Hide & Tooth\n", "7777777777777", 0},
      {"&x1&y2&z3", 7, "&x12&z3", "7776666", 0},
      {"line&\n", 11, "line&\n", "BBBBBB", 0},
      {"x&", 7, "x&", "77", 0},
      {"&", 7, "&", "7", 0},
      {"&&r1", 7, "&1", "74", 0},
      // A code cut short by the end of the text stays as literal text.
      {"a&&b", 11, "a&&b", "BBBB", 1},
      {"&rab&Y", 11, "ab&Y", "4444", 1},
  };
  for (const auto& c : cases) {
    logreset();
    std::string text = c.marked;
    colorarray colors = parsecolors(text, c.base);
    EXPECT_EQ(text, c.plain) << '"' << c.marked << '"';
    EXPECT_EQ(hexcolors(colors), c.colors) << '"' << c.marked << '"';
    std::string expectedlog;
    for (int i = 0; i < c.warnings; ++i) expectedlog += "Error in parsing colors\n";
    EXPECT_EQ(logtext(), expectedlog) << '"' << c.marked << '"';
    // The plain text alone, without the warning.
    logreset();
    std::string stripped = c.marked;
    stripcolors(stripped);
    EXPECT_EQ(stripped, c.plain) << '"' << c.marked << '"';
    EXPECT_EQ(logtext(), "") << '"' << c.marked << '"';
  }
}

struct reparsecase {
  const char* plain;
  const char* colors;  // nullptr: no colour array
  std::uint8_t base;
  const char* marked;
};

// Passing over a folded text tells a code cut short at its end without reading it: the same
// texts as parsecolors warns of, for every text of up to six characters of "&", two code
// letters, a blank and a line end.
TEST_F(markup, cutshortcodeasparsecolorstellsit) {
  const std::string alphabet = "&rg \n";
  for (std::size_t length = 0; length <= 6; ++length) {
    std::size_t count = 1;
    for (std::size_t i = 0; i < length; ++i) count *= alphabet.size();
    for (std::size_t n = 0; n < count; ++n) {
      std::string text;
      for (std::size_t k = 0, rest = n; k < length; ++k, rest /= alphabet.size()) text += alphabet[rest % alphabet.size()];
      logreset();
      std::string parsed = text;
      parsecolors(parsed, 11);
      EXPECT_EQ(cutshortcode(text), !logtext().empty()) << '"' << text << '"';
    }
  }
}

TEST_F(markup, reparsecolors) {
  const reparsecase cases[] = {
      {"Red white\n", "4447777777", 11, "&rRed&w white\n"},
      {"all base\n", "BBBBBBBBB", 11, "all base\n"},
      {"", "", 7, ""},
      {"&", "4", 11, "&r&"},
      // Only an "&" before a code letter needs a code of its own.
      {"a&b", "777", 7, "a&w&b"},
      {"a&&", "744", 7, "a&r&&"},
      {"Hide & Tooth", "777777777777", 7, "Hide & Tooth"},
      {"R&D", "777", 7, "R&D"},
      {"ab", "4F", 7, "&ra&Wb"},
      // A "~" starting a line, or ending one, would end the text when read back.
      {"~x\n~\n", "77777", 7, "&w~x\n&w~&w\n"},
      {"a~b\n", "7777", 7, "a~b\n"},
      {"I grin ~\nok\n", "777777777777", 7, "I grin ~&w\nok\n"},
      // Without colours everything is in the base colour.
      {"no colours&\n", nullptr, 7, "no colours&\n"},
      // Missing or unusable colours keep the colour in force.
      {"abcd", "4", 11, "&rabcd"},
      {"abc", "404", 11, "&rabc"},
  };
  for (const auto& c : cases) {
    colorarray colors = c.colors ? fromhexcolors(c.colors) : colorarray{};
    EXPECT_EQ(reparsecolors(c.plain, colors, c.base), c.marked) << '"' << c.plain << '"';
  }
  EXPECT_EQ(logtext(), "");
}

// A newline that would read back as something else is kept by a code right before it: after
// a carriage return (the pair reads as a plain line end) and after a "~" (a line ending in "~"
// ends the text). Blank lines need nothing.
TEST_F(markup, reparsecolorsforlinesthereaderwouldchange) {
  const std::pair<const char*, const char*> cases[] = {
      {"a\r\n", "a\r&w\n"}, {"a\rb\n", "a\rb\n"}, {"a\n\nb\n", "a\n\nb\n"}, {"\n", "\n"},
      {"\n\n", "\n\n"},     {"a~\n", "a~&w\n"}, {"a~\r\n", "a~\r&w\n"},    {"a ~ b\n", "a ~ b\n"},
  };
  for (const auto& [plain, marked] : cases) {
    const std::string colors(std::strlen(plain), '\x07');
    EXPECT_EQ(reparsecolors(plain, colors, 7), marked) << '"' << plain << '"';
  }
}

// Whatever the editor can hold (any characters, any colours 1..15) is written so that it
// reads back with the same text and colours and without a warning.
TEST_F(markup, roundtripoverrandomtexts) {
  std::mt19937 rng(20240601);
  const std::string alphabet = "ab &&~~\n\nrwKWC.x";
  std::uniform_int_distribution<int> length(0, 40);
  std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1);
  std::uniform_int_distribution<int> anybyte(1, 255);
  std::uniform_int_distribution<int> color(1, 15);
  std::uniform_int_distribution<int> percent(0, 99);
  for (int round = 0; round < 3000; ++round) {
    const std::uint8_t base = round % 2 ? 11 : 7;
    std::string text, colors;
    std::uint8_t current = static_cast<std::uint8_t>(color(rng));
    for (int n = length(rng); n > 0; --n) {
      text += percent(rng) < 10 ? static_cast<char>(anybyte(rng)) : alphabet[static_cast<std::size_t>(pick(rng))];
      if (percent(rng) < 30) current = static_cast<std::uint8_t>(color(rng));
      colors += static_cast<char>(current);
    }
    std::string marked = reparsecolors(text, colors, base);
    std::string back = marked;
    colorarray backcolors = parsecolors(back, base);
    ASSERT_EQ(back, text) << "marked: \"" << marked << '"';
    ASSERT_EQ(hexcolors(backcolors), hexcolors(colors)) << "marked: \"" << marked << '"';
    ASSERT_EQ(logtext(), "") << "marked: \"" << marked << '"';
  }
}

}  // namespace
