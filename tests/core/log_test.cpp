// The message log's store: what it keeps, the line about messages left out, a fatal message
// unwinding with its text, and formatting without a length limit.
#include <gtest/gtest.h>

#include <string>

#include "core/fatal.h"
#include "core/log.h"
#include "core/vformat.h"
#include "support/logfill.h"

namespace {

class logstore : public ::testing::Test {
 protected:
  void SetUp() override { logreset(); }
  void TearDown() override { logreset(); }
};

struct capacitycase {
  std::size_t before;
  std::size_t message;
  bool fits;
};

TEST_F(logstore, capacityis8191characters) {
  const capacitycase cases[] = {
      {8000, 191, true}, {8000, 192, false}, {0, 8191, true}, {0, 8192, false}, {8191, 0, true}, {8191, 1, false},
  };
  for (const auto& c : cases) {
    logreset();
    logfill(c.before);
    quelmarlog(1, std::string(c.message, 'm'));
    const std::size_t expected = c.fits ? c.before + c.message : c.before;
    EXPECT_EQ(logdropped(), c.fits ? 0u : 1u) << c.before << " + " << c.message;
    EXPECT_EQ(logtext().size(), expected + (c.fits ? 0 : 39)) << c.before << " + " << c.message;
  }
}

TEST_F(logstore, messagesleftoutarecountedatitsend) {
  logfill(8100);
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

TEST_F(logstore, countstandsonalineofitsown) {
  logfill(8000);
  quelmarlog(1, std::string(190, 'a'));  // no line end
  quelmarlog(1, "too long\n");
  const std::string shown = logtext();
  EXPECT_EQ(shown.substr(8000), std::string(190, 'a') + "\n1 more message did not fit in the log.\n");
}

TEST_F(logstore, formatshasnolengthlimit) {
  const std::string word(10000, 'q');
  EXPECT_EQ(logformat("<%s|%d>", word.c_str(), 42), "<" + word + "|42>");
  EXPECT_EQ(logformat("Room vnum out of range of zone %d, line %d.\n", 30, 12),
            "Room vnum out of range of zone 30, line 12.\n");
  EXPECT_EQ(logformat("%s", ""), "");
}

// A fatal message unwinds with its text; it is the log's last message where it fits, and
// neither stored nor counted as left out where it does not (whoever shows the log shows it
// after the log then).
TEST_F(logstore, fatalmessageunwindswithitstext) {
  const struct {
    std::size_t before;
    bool inlog;
  } cases[] = {{0, true}, {8191 - 6, true}, {8191 - 5, false}};
  for (const auto& c : cases) {
    logreset();
    logfill(c.before);
    try {
      quelmarlog(0, "fatal\n");
      ADD_FAILURE() << "a fatal message returned";
    } catch (const fatalerror& e) {
      EXPECT_EQ(e.message(), "fatal\n") << c.before;
      EXPECT_EQ(e.inlog(), c.inlog) << c.before;
    }
    EXPECT_EQ(logtext().size(), c.before + (c.inlog ? 6 : 0)) << c.before;
    EXPECT_EQ(logdropped(), 0u) << c.before;
  }
}

}  // namespace
