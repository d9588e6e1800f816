// The command "help": the same help screen as F1, given back the same way, then the next
// prompt; its abbreviations, and "!" repeating it. Screen rows are 1-based absolute.
#include <gtest/gtest.h>

#include "console/console.h"
#include "shell/scenario.h"

namespace {

using namespace scenario;
using rowlist = std::vector<std::string>;
namespace key = console::key;

class helpcommand_test : public zone30dir {
 protected:
  // Rows 1-23 of the screen: the part the help takes.
  static std::vector<std::uint8_t> window_cells() {
    std::vector<std::uint8_t> cells(80 * 23 * 2);
    console::gettext(1, 1, 80, 23, cells.data());
    return cells;
  }
};

TEST_F(helpcommand_test, ShowsWhatF1ShowsAndGivesTheScreenBack) {
  from("3000", {});
  const int line_row = console::model().cur_y;
  ASSERT_EQ(row(line_row), ">");
  const rowlist above = rows(1, line_row - 1);
  ASSERT_EQ(above[1], "Gatehouse [3000] [INSIDE]");

  from("3000", {key::f1});
  const std::vector<std::uint8_t> f1_help = window_cells();
  EXPECT_EQ(row(1), "  Online help for Quelmar, MUD zone files editor.");
  EXPECT_EQ(row(18), "'help': shows this help, as F1 does; F3 runs room editor, as 'edit' does");

  for (const char* typed : {"help", "h", "HE", "help me"}) {
    const std::string line = std::string(typed) + "\r";
    from("3000", {line});
    EXPECT_EQ(window_cells(), f1_help) << typed;

    from("3000", {line, "x"});
    EXPECT_EQ(rows(1, line_row - 1), above) << typed;
    EXPECT_EQ(row(line_row), ">" + std::string(typed)) << typed;
    EXPECT_EQ(row(line_row + 1), ">") << typed;
    EXPECT_EQ(console::model().cur_x, 2) << typed;
    EXPECT_EQ(console::model().cur_y, line_row + 1) << typed;
    EXPECT_EQ(row(25), " <F1>: Help" + std::string(55, ' ') + "Quelmar v 0.1") << typed;
  }
}

TEST_F(helpcommand_test, RepeatShowsItAgainAndAnExtendedKeyGivesItBack) {
  // Alt+F7's scan code is the letter "n": it must not be left for a later question.
  from("3000", {"help\r", std::uint16_t{0x6E00}, "!\r"});
  EXPECT_EQ(row(1), "  Online help for Quelmar, MUD zone files editor.");
  from("3000", {"help\r", std::uint16_t{0x6E00}, "!\r", "x", "quit\r"});
  EXPECT_EQ(row(console::model().cur_y), "Are you sure you want to quit [Y/n]?");
}

}  // namespace
