// Showing the message log on the console, and the end of a run on a fatal message.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "console/headless.h"
#include "core/fatal.h"
#include "core/log.h"
#include "shell/showlog.h"
#include "support/logfill.h"

namespace {

// Checks what level 1 and level 0 messages leave in the log and on a headless 1-based screen. The
// fixture empties the shared log around each test and installs a scripted console, whose keys must
// be pushed before anything waits for them. Warnings are looked for in logtext; fatal messages go
// through the fixture's helper, which catches fatalerror and passes it to endonfatal.
std::string trimmed(int row) {
  std::string text = console::row_text(row);
  // For a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text goes.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

class messagelog : public ::testing::Test {
 protected:
  void SetUp() override {
    logreset();
    keys = &console::use_headless();
  }
  void TearDown() override { logreset(); }
  // Runs a fatal message; true when it ended the program with code 1 after one key.
  bool fatal(std::string_view message) {
    keys->push(console::key::enter);
    try {
      quelmarlog(0, message);
    } catch (const fatalerror& e) {
      return endonfatal(e) == 1 && keys->remaining() == 0;
    }
    return false;
  }
  console::headless* keys = nullptr;
};

TEST_F(messagelog, warningshowsnothingwhilerunning) {
  quelmarlog(1, "Just a warning.\n");
  for (int row = 1; row <= console::height; ++row) EXPECT_EQ(trimmed(row), "") << row;
  EXPECT_EQ(keys->reads(), 0u);
  EXPECT_EQ(logtext(), "Just a warning.\n");
}

TEST_F(messagelog, fatalshowsthelogwaitsforakeyandends) {
  console::textcolor(14);
  console::cputs("old screen");
  quelmarlog(1, "Warning one.\n");
  // No newline here, so the fatal text continues on the same row.
  quelmarlog(1, "Warning two, ");
  EXPECT_TRUE(fatal("then the end.\n"));
  EXPECT_EQ(trimmed(1), "Warning one.");
  EXPECT_EQ(trimmed(2), "Warning two, then the end.");
  EXPECT_EQ(trimmed(3), "");
  // The text must not take over the colour 14 set before it.
  EXPECT_EQ(console::attr_at(1, 1), 0x07);
  EXPECT_EQ(console::attr_at(1, 2), 0x07);
  EXPECT_EQ(logtext(), "Warning one.\nWarning two, then the end.\n");
}

TEST_F(messagelog, fatalthatdoesnotfitisshownafterthelog) {
  // 8180 is 136 lines of 60 and a rest of 20: 19 letters and a newline, the row looked for at the
  // end.
  logfill(8180);
  quelmarlog(1, std::string(100, 'x') + "\n");  // left out
  EXPECT_TRUE(fatal("The fatal message.\n"));
  EXPECT_EQ(logtext().find("The fatal message."), std::string::npos);
  std::vector<std::string> screen;
  for (int row = 1; row <= console::height; ++row) screen.push_back(trimmed(row));
  auto at = std::find(screen.begin(), screen.end(), "The fatal message.");
  ASSERT_NE(at, screen.end());
  ASSERT_NE(at, screen.begin());
  EXPECT_EQ(*(at - 1), "1 more message did not fit in the log.");
  EXPECT_EQ(*(at - 2), std::string(19, 'w'));
}

TEST_F(messagelog, showingemptylogonlyclearsthewindow) {
  // Marks every cell, so that any write outside the window shows.
  for (auto& row : console::model().cells)
    for (auto& c : row) c = console::cell{'X', 0x1E};
  console::window(10, 5, 20, 8);
  console::textcolor(12);
  printquelmarlog();
  for (int row = 1; row <= console::height; ++row)
    for (int col = 1; col <= console::width; ++col) {
      const bool inside = col >= 10 && col <= 20 && row >= 5 && row <= 8;
      ASSERT_EQ(console::char_at(col, row), inside ? ' ' : 'X') << col << "," << row;
    }
  EXPECT_EQ(console::model().attr & 0x0F, 7);
}

}  // namespace
