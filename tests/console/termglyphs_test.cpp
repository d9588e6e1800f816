// Reading a terminal's acsc capability: which code letters its line-drawing set has, and the
// character it shows each with.
#include <gtest/gtest.h>

#include <string>

#include "console/termglyphs.h"

namespace {

TEST(AcsChars, TakesWhatTheTerminalListsAndNoControlCharacter) {
  const struct {
    const char* what;
    std::string acsc;
    char code;
    unsigned char shown;  // 0: not in the set
  } cases[] = {
      // xterm: the lines and a few symbols, each shown as its own letter; no arrows, no block.
      {"a line of xterm's", "``aaffggjjkkllmmnnqqxx~~", 'q', 'q'},
      {"an arrow xterm lacks", "``aaffggjjkkllmmnnqqxx~~", '-', 0},
      {"a block xterm lacks", "``aaffggjjkkllmmnnqqxx~~", '0', 0},
      // The Linux console: the arrows and the block too.
      {"an arrow of the console's", "++,,--..00qqxx", '-', '-'},
      // A PC-font terminal (ansi): the lines as the font's bytes, the arrows as control
      // characters, which would act on the terminal instead of showing.
      {"a line as a PC-font byte", "+\x10,\x11-\x18.\x19q\xC4x\xB3", 'q', 0xC4},
      {"an arrow as a control character", "+\x10,\x11-\x18.\x19q\xC4x\xB3", '-', 0},
      {"DEL", "q\x7F", 'q', 0},
      {"a C1 control", "q\x9B", 'q', 0},
      // A last letter without its character is no pair.
      {"an odd end", "qqx", 'x', 0},
      {"none", "", 'q', 0},
  };
  for (const auto& c : cases) {
    const auto chars = console::acs_chars(c.acsc);
    EXPECT_EQ(chars[static_cast<unsigned char>(c.code)], c.shown) << c.what;
  }
}

}  // namespace
