// One editor per zone file: the advisory lock a run holds on its zone file, the refusal of a
// second run before it writes anything, and how the lock tells a zone file changed since it
// was locked from one that was only touched. Screen rows are 1-based absolute.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/log.h"
#include "shell/watched.h"
#include "shell/zonelock.h"

namespace {

namespace fs = std::filesystem;

class locking : public watched::zone {};

TEST_F(locking, ASecondRunOnALockedZoneFileIsRefusedBeforeAnythingIsWritten) {
  write("30.bak", "an earlier backup\n");
  {
    const zonelock other("30.wld");  // another run holds the file
    ASSERT_EQ(other.status(), zonelock::state::locked);
    ASSERT_TRUE(run({"30\r", "x"})) << "the second run went on";
    EXPECT_TRUE(endedonfatal()) << "the second run went on";
    EXPECT_EQ(scenario::row(1), "30.wld is already being edited in another run of quelmar!");
    EXPECT_FALSE(scenario::shows("Start in what room?"));
    EXPECT_EQ(read("30.bak"), "an earlier backup\n");
    EXPECT_EQ(read("30.wld"), original);
  }
  // Once the other run has let go, the run goes on (and writes its backup).
  logreset();
  EXPECT_FALSE(run({"30\r"}));
  EXPECT_TRUE(scenario::shows("Start in what room?"));
  EXPECT_EQ(read("30.bak"), original);
}

TEST_F(locking, ARunHoldsTheLockWhileItEditsAndLetsGoAtItsEnd) {
  std::optional<zonelock::state> during;
  ASSERT_TRUE(runwith({"30\r", "3001\r", "quit\r", "y", "n", "x"}, "Ferry Landing [3001]",
                      [&] { during = zonelock("30.wld").status(); }));
  EXPECT_EQ(during, zonelock::state::busy);
  EXPECT_EQ(zonelock("30.wld").status(), zonelock::state::locked);
}

TEST_F(locking, AMissingZoneFileHasNoLockAndNoChanges) {
  const zonelock lock("none.wld");
  EXPECT_EQ(lock.status(), zonelock::state::missing);
  EXPECT_EQ(lock.since("none.wld", ""), zonelock::change::none);
}

// What the lock says of the file at the end, after each thing that may happen to it.
TEST_F(locking, ChangesSinceTheLockAreTheContentsNotTheTimes) {
  struct changecase {
    const char* what;
    std::function<void()> happen;
    zonelock::change expected;
  };
  const changecase cases[] = {
      {"nothing", [] {}, zonelock::change::none},
      {"touched", [] { fs::last_write_time("30.wld", fs::last_write_time("30.wld") + std::chrono::hours(1)); },
       zonelock::change::none},
      {"rewritten by rename with the same bytes",
       [this] {
         write("copy", original);
         fs::rename("copy", "30.wld");
       },
       zonelock::change::none},
      {"one byte changed in place",
       [this] {
         std::string text = original;
         text[10] ^= 1;
         write("30.wld", text);
       },
       zonelock::change::changed},
      {"one byte changed in place, the size and the time as they were",
       [this] {
         const auto time = fs::last_write_time("30.wld");
         std::string text = original;
         text[10] ^= 1;
         write("30.wld", text);
         fs::last_write_time("30.wld", time);
       },
       zonelock::change::changed},
      {"grown", [this] { write("30.wld", original + "\n"); }, zonelock::change::changed},
      {"emptied", [] { write("30.wld", ""); }, zonelock::change::changed},
      {"replaced by a directory",
       [] {
         fs::remove("30.wld");
         fs::create_directory("30.wld");
       },
       zonelock::change::changed},
      {"deleted", [] { fs::remove("30.wld"); }, zonelock::change::deleted},
  };
  for (const changecase& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    fs::remove_all("30.wld", ec);
    write("30.wld", original);
    const zonelock lock("30.wld");
    ASSERT_EQ(lock.status(), zonelock::state::locked);
    c.happen();
    EXPECT_EQ(lock.since("30.wld", original), c.expected);
  }
}

}  // namespace
