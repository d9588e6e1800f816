// The message log: what it keeps, the line about messages left out, what it shows, and the
// end of a run on a fatal message.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "console/headless.h"
#include "core/fatal.h"
#include "core/log.h"
#include "core/vformat.h"
#include "editor/mainbar.h"
#include "shell/showlog.h"

namespace {

std::string trimmed(int row) {
  std::string text = console::row_text(row);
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
  // Warnings adding up to exactly n characters, in lines of at most 60.
  static void fill(std::size_t n) {
    while (n > 0) {
      const std::size_t len = n < 60 ? n : 60;
      quelmarlog(1, std::string(len - 1, 'w') + "\n");
      n -= len;
    }
  }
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

struct capacitycase {
  std::size_t before;
  std::size_t message;
  bool fits;
};

TEST_F(messagelog, capacityis8191characters) {
  const capacitycase cases[] = {
      {8000, 191, true}, {8000, 192, false}, {0, 8191, true}, {0, 8192, false}, {8191, 0, true}, {8191, 1, false},
  };
  for (const auto& c : cases) {
    logreset();
    fill(c.before);
    quelmarlog(1, std::string(c.message, 'm'));
    const std::size_t expected = c.fits ? c.before + c.message : c.before;
    EXPECT_EQ(logdropped(), c.fits ? 0u : 1u) << c.before << " + " << c.message;
    EXPECT_EQ(logtext().size(), expected + (c.fits ? 0 : 39)) << c.before << " + " << c.message;
  }
}

TEST_F(messagelog, messagesleftoutarecountedatitsend) {
  fill(8100);
  quelmarlog(1, std::string(100, 'x') + "\n");
  EXPECT_EQ(logtext(), std::string(logtext().substr(0, 8100)) + "1 more message did not fit in the log.\n");
  quelmarlog(1, std::string(100, 'y') + "\n");
  quelmarlog(1, std::string(100, 'z') + "\n");
  // A short message still fits after longer ones were left out.
  quelmarlog(1, "ok\n");
  EXPECT_EQ(logdropped(), 3u);
  const std::string shown = logtext();
  EXPECT_EQ(shown.substr(8100), "ok\n3 more messages did not fit in the log.\n");
  EXPECT_EQ(shown.find('x'), std::string::npos);
}

TEST_F(messagelog, countstandsonalineofitsown) {
  fill(8000);
  quelmarlog(1, std::string(190, 'a'));  // no line end
  quelmarlog(1, "too long\n");
  const std::string shown = logtext();
  EXPECT_EQ(shown.substr(8000), std::string(190, 'a') + "\n1 more message did not fit in the log.\n");
}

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
  quelmarlog(1, "Warning two, ");
  EXPECT_TRUE(fatal("then the end.\n"));
  EXPECT_EQ(trimmed(1), "Warning one.");
  EXPECT_EQ(trimmed(2), "Warning two, then the end.");
  EXPECT_EQ(trimmed(3), "");
  EXPECT_EQ(console::attr_at(1, 1), 0x07);
  EXPECT_EQ(console::attr_at(1, 2), 0x07);
  EXPECT_EQ(logtext(), "Warning one.\nWarning two, then the end.\n");
}

TEST_F(messagelog, fatalthatdoesnotfitisshownafterthelog) {
  fill(8180);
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

TEST_F(messagelog, formatshasnolengthlimit) {
  const std::string word(10000, 'q');
  EXPECT_EQ(logformat("<%s|%d>", word.c_str(), 42), "<" + word + "|42>");
  EXPECT_EQ(logformat("Room vnum out of range of zone %d, line %d.\n", 30, 12),
            "Room vnum out of range of zone 30, line 12.\n");
  EXPECT_EQ(logformat("%s", ""), "");
}

TEST(mainbar, bottombarimage) {
  std::string text;
  for (int col = 0; col < 80; ++col) {
    text += static_cast<char>(mainbar[2 * col]);
    EXPECT_EQ(mainbar[2 * col + 1], 0x1F) << col + 1;
  }
  EXPECT_EQ(text, " <F1>: Help" + std::string(55, ' ') + "Quelmar v 0.1 ");
}

}  // namespace
