// The two free-heap lines at the end of a run: a run that freed all it took shows the same
// figure twice, also when its log took warnings and its room display remembered links into
// other zones. Screen rows are 1-based absolute.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "shell/watched.h"

namespace {

class heapfigures : public watched::zone {};

// The figure taken at the start and the one after the cleanup agree for a run that read
// warnings into its log, built, purged and renamed rooms, typed a description and saved.
TEST_F(heapfigures, TheTwoFiguresOfARunAgree) {
  using console::key::down;
  using console::key::enter;
  using console::key::esc;
  ASSERT_TRUE(runwith({"30\r", "3001\r", "up\r", "\r", "\r", "look\r", "edit\r", down, enter, "New name\r", down,
                       enter, "A fresh description. ", esc, esc, "goto 3005\r", "purge\r", "y", "n", "quit\r", "y", "y",
                       "x"},
                      "", [] {}));
  EXPECT_EQ(code, 1);
  EXPECT_NE(read("30.wld"), original);
  EXPECT_TRUE(scenario::shows_row("Queer range check error in troom::look_at_item()."));  // a warning was logged
  std::smatch start, end;
  std::string startrow, endrow;
  for (int r = 1; r <= console::height; ++r) {
    const std::string text = scenario::row(r);
    if (text.rfind("Free memory on heap when program starts is : ", 0) == 0) startrow = text;
    if (text.rfind("Free memory on heap after memory cleanup is: ", 0) == 0) endrow = text;
  }
  const std::regex figure(".*: ([0-9]+) bytes\\.");
  ASSERT_TRUE(std::regex_match(startrow, start, figure)) << startrow;
  ASSERT_TRUE(std::regex_match(endrow, end, figure)) << endrow;
  EXPECT_EQ(start[1].str(), end[1].str());
}

}  // namespace
