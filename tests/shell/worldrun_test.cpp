// Whole runs on a zone of a world: a directory wld/ of three zone files with their .zon files
// in zon/ (zone 30 in tbaMUD's form, 31 in CircleMUD 3.0's, which gives the top alone, 32 in
// CircleMUD 3.1's), answered "wld/30". Screen rows are 1-based absolute.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>

#include "console/console.h"
#include "console/headless.h"
#include "shell/scenario.h"

namespace {

using namespace scenario;

//  3000 Gatehouse: north to 3001, south to 3100 (zone 31), east to 3150 (no room anywhere).
//  3001 Courtyard: south to 3000.
//  3100 The Northwest End Of The Concourse: north to 3000.   3101 Concourse East: west to 3100.
//  3200, 3201: zone 32, every number of it taken.
class worldrun : public zonedir {
 protected:
  void SetUp() override {
    zonedir::SetUp();
    std::filesystem::create_directory("wld");
    std::filesystem::create_directory("zon");
    write("wld/30.wld", record(3000, "Gatehouse", "A small gatehouse.\n", "0", 0,
                               {{0, "", 3001}, {1, "", 3150}, {2, "", 3100}}) +
                            record(3001, "Courtyard", "A quiet courtyard.\n", "0", 1, {{2, "", 3000}}) + "$\n");
    write("wld/31.wld", record(3100, "The Northwest End Of The Concourse", "A wide concourse.\n", "0", 1,
                               {{0, "", 3000}}) +
                            record(3101, "Concourse East", "The concourse ends.\n", "0", 1, {{3, "", 3100}}) + "$\n");
    write("wld/32.wld", record(3200, "Closet", "A closet.\n", "0", 0, {{1, "", 3201}}) +
                            record(3201, "Back Of The Closet", "Dark.\n", "0", 0, {{3, "", 3200}}) + "$\n");
    write("zon/30.zon", "#30\nBuilder~\nThe Road~\n3000 3099 30 2 d 0 0 0 -1\nS\n$\n");
    write("zon/31.zon", "#31\nThe Concourse~\n3199 30 2\nS\n$\n");
    write("zon/32.zon", "#32\nThe Closet~\n3200 3201 30 2\nS\n$\n");
    for (const char* name : {"wld/30.wld", "wld/31.wld", "wld/32.wld"}) before[name] = read(name);
  }

  // Runs from room `start` of zone 30 with the keys; false when it still waits for a key.
  bool from(const std::string& start, script keys) {
    script all = {"wld/30\r", start + "\r"};
    all.insert(all.end(), keys.begin(), keys.end());
    return run(all);
  }

  std::map<std::string, std::string> before;
};

const script quitsaving = {"quit\r", "\r", "\r", "x"};
const script quitnosave = {"quit\r", "\r", "n", "x"};

script operator+(script a, const script& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(worldrun, TheRoomPageNamesTheRoomsOfOtherZones) {
  ASSERT_FALSE(from("3000", {}));
  EXPECT_TRUE(shows_row("[North] Courtyard [3001]"));
  EXPECT_TRUE(shows_row("[South] The Northwest End Of The Concourse [3100] (zone 31)"));
  EXPECT_TRUE(shows_row("[East ] >>Unbuilded room<< [3150]"));
  // An ordinary exit into another zone is nothing to log.
  ASSERT_TRUE(from("3000", quitnosave));
  EXPECT_FALSE(shows("Queer range check error"));
  for (const auto& [name, text] : before) EXPECT_EQ(read(name), text) << name;
}

TEST_F(worldrun, MovingTakesTheBuilderIntoTheZoneOfTheRoom) {
  const struct {
    script keys;
    std::vector<std::string> shown;  // the last rows, from the command on
  } cases[] = {
      {{"s\r"},
       {">s", "You are in zone 31 (31.wld) now.", "The Northwest End Of The Concourse [3100] [CITY]", "[ * ]",
        "A wide concourse.", "Extras: [ * ]", "Exits:", "[North] Gatehouse [3000] (zone 30)", "", ">"}},
      {{"goto 3101\r"},
       {">goto 3101", "You are in zone 31 (31.wld) now.", "Concourse East [3101] [CITY]", "[ * ]",
        "The concourse ends.", "Extras: [ * ]", "Exits:", "[West ] The Northwest End Of The Concourse [3100]", "",
        ">"}},
      // Back again: the zone changes back; within one zone nothing is said of it.
      {{"s\r", "n\r"},
       {">n", "You are in zone 30 (30.wld) now.", "Gatehouse [3000] [INSIDE]"}},
      {{"goto 3001\r"}, {">goto 3001", "Courtyard [3001] [CITY]"}},
      {{"goto 3150\r"}, {">goto 3150", "This room does not exist.", ">"}},
      {{"goto 3250\r"}, {">goto 3250", "You cannot travel out of the zone.", ">"}},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(from("3000", c.keys));
    const std::vector<std::string> all = rows(1, 23);
    const auto at = std::find(all.begin(), all.end(), c.shown.front());
    ASSERT_NE(at, all.end()) << c.keys.back().text << "\n" << ::testing::PrintToString(all);
    EXPECT_EQ(std::vector<std::string>(at, std::min(all.end(), at + static_cast<long>(c.shown.size()))), c.shown);
  }
}

TEST_F(worldrun, TheStartRoomIsARoomOfTheZoneAnswered) {
  ASSERT_FALSE(run({"wld/30\r", "3100\r", "3050\r"}));
  EXPECT_EQ(rows(2, 6), (std::vector<std::string>{"Start in what room? 3100", "Room 3100 belongs to zone 31 (31.wld).",
                                                  "Start in what room? 3050", "Room does not exist",
                                                  "Start in what room?"}));
  ASSERT_FALSE(run({"wld/30\r", "3100\r", "3001\r"}));
  EXPECT_TRUE(shows_row("Courtyard [3001] [CITY]"));
}

TEST_F(worldrun, AnEditInTheNextZoneIsSavedIntoItsFileAlone) {
  ASSERT_TRUE(from("3000", script{"s\r", "dig east\r"} + quitsaving));
  const std::string zone31 = read("wld/31.wld");
  EXPECT_NE(zone31.find("#3102\nAn unfinished room~"), std::string::npos) << zone31;
  EXPECT_EQ(read("wld/31.bak"), before["wld/31.wld"]) << "the backup is the file as read";
  EXPECT_TRUE(shows("wld/31.wld was saved."));
  // The zones nobody changed are as they were, with no backup and no line in the log.
  for (const char* name : {"wld/30.wld", "wld/32.wld"}) EXPECT_EQ(read(name), before[name]) << name;
  EXPECT_FALSE(std::filesystem::exists("wld/30.bak"));
  EXPECT_FALSE(std::filesystem::exists("wld/32.bak"));
  EXPECT_FALSE(shows("wld/30.wld was saved."));
}

TEST_F(worldrun, NothingIsWrittenWhenNothingChanged) {
  ASSERT_TRUE(from("3000", script{"s\r", "n\r", "goto 3200\r"} + quitsaving));
  for (const auto& [name, text] : before) EXPECT_EQ(read(name), text) << name;
  for (const char* bak : {"wld/30.bak", "wld/31.bak", "wld/32.bak"}) EXPECT_FALSE(std::filesystem::exists(bak)) << bak;
  EXPECT_FALSE(shows("was saved."));
}

TEST_F(worldrun, DigInAFullZoneIsRefused) {
  ASSERT_FALSE(from("3000", {"goto 3200\r", "dig north\r"}));
  EXPECT_TRUE(shows_row("Zone 32 is full: it has no free room number."));
}

// Another run (a child process here) holds zone 31's lock: this run cannot change the zone,
// but changes zone 30 and saves it.
TEST_F(worldrun, AZoneAnotherRunEditsCannotBeChanged) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t other = ::fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    const int fd = ::open("wld/31.wld", O_RDONLY);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) ::_exit(1);
    if (::write(ready[1], "k", 1) != 1) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  char k = 0;
  ASSERT_EQ(::read(ready[0], &k, 1), 1);
  // dig and edit are both refused there, and the room editor is not opened.
  const bool waiting = !from("3000", {"s\r", "dig east\r", "edit\r"});
  const std::vector<std::string> screen = rows(1, 23);
  const bool ended = from("3000", script{"s\r", "dig east\r", "n\r", "dig west\r"} + quitsaving);
  ::kill(other, SIGTERM);
  ::waitpid(other, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  ASSERT_TRUE(waiting);
  ASSERT_TRUE(ended);
  const std::string message = "31.wld is being edited by another run (pid " + std::to_string(other) + ").";
  EXPECT_EQ(std::count(screen.begin(), screen.end(), message), 2) << ::testing::PrintToString(screen);
  EXPECT_EQ(screen.back(), ">");
  EXPECT_EQ(read("wld/31.wld"), before["wld/31.wld"]);
  EXPECT_FALSE(std::filesystem::exists("wld/31.bak"));
  const std::string zone30 = read("wld/30.wld");
  EXPECT_NE(zone30.find("#3002\nAn unfinished room~"), std::string::npos) << zone30;
}

// The console's key script, which gives up as a terminal that went away once the screen shows
// a text.
class goneat : public console::headless {
 public:
  explicit goneat(std::string when) : when(std::move(when)) {}
  std::uint16_t wait_key() override {
    if (shows(when)) throw console::terminal_gone();
    return headless::wait_key();
  }

 private:
  std::string when;
};

// A stopping signal (the terminal gone) in the middle of editing two zones: each changed zone
// goes to its own rescue file, the zone files stay as they were, and one line a zone says
// where it went.
TEST_F(worldrun, AStopRescuesEveryChangedZone) {
  auto owned = std::make_unique<goneat>("cannot see any xyzs");
  goneat& keys = *owned;
  console::reset();
  console::set_backend(std::move(owned));
  keys.type("wld/30\r3000\rs\rdig east\rgoto 3001\rdig west\rlook xyz\rx");
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  const int fd = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(fd, STDERR_FILENO);
  ::close(fd);
  const int exitcode = quelmar_run(std::nullopt);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  EXPECT_EQ(exitcode, 1);
  EXPECT_EQ(read("stderr.txt"),
            "quelmar: The zone as edited was written to wld/30.wld.rescue.\n"
            "quelmar: The zone as edited was written to wld/31.wld.rescue.\n");
  EXPECT_NE(read("wld/30.wld.rescue").find("#3002\nAn unfinished room~"), std::string::npos);
  EXPECT_NE(read("wld/31.wld.rescue").find("#3102\nAn unfinished room~"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("wld/32.wld.rescue"));
  for (const auto& [name, text] : before) EXPECT_EQ(read(name), text) << name;
}

// What reading a zone told is in the log once the builder went into it, under its file's name;
// a zone nobody went into tells nothing.
TEST_F(worldrun, AZoneEnteredTellsWhatItsReadingTold) {
  write("wld/31.wld", record(3101, "Concourse East", "The concourse ends.\n", "0", 1, {{3, "", 3100}}) +
                          record(3100, "The Northwest End Of The Concourse", "A wide concourse.\n", "0", 1,
                                 {{0, "", 3000}}) + "$\n");
  write("wld/32.wld", record(3201, "Back Of The Closet", "Dark.\n", "0", 0) + record(3200, "Closet", "A closet.\n", "0", 0) +
                          "$\n");
  ASSERT_TRUE(from("3000", script{"s\r", "n\r", "s\r"} + quitnosave));
  EXPECT_EQ(rows(1, 2), (std::vector<std::string>{"31.wld:", "Incorrect order of room vnums in .wld file."}));
  EXPECT_NE(row(3), "31.wld:") << "told once";
  EXPECT_FALSE(shows("32.wld:"));
}

// The record of room vnum in a zone file's text ("" when it has none).
std::string recordof(const std::string& text, long vnum) {
  const std::size_t at = text.find("#" + std::to_string(vnum) + "\n");
  if (at == std::string::npos) return {};
  return text.substr(at, text.find("\nS\n", at) + 3 - at);
}

// Each edit that crosses zones, saved: what each file holds afterwards, and that the file no
// edit touched is as it was, without a backup.
TEST_F(worldrun, EditsAcrossZonesChangeEachFileTheyTouch) {
  const std::string esc(1, '\x1b');
  const struct {
    const char* name;
    std::string start;
    script keys;
    std::vector<std::pair<long, std::string>> zone30, zone31;  // record of a room: a line it holds ("" none)
  } cases[] = {
      {"link both ways", "3001", {"link north 3101\r"}, {{3001, "D0\n~\n~\n0 -1 3101\n"}}, {{3101, "D2\n~\n~\n0 -1 3001\n"}}},
      {"link from the other zone", "3001", {"goto 3101\r", "link south 3001\r"}, {{3001, "D0\n~\n~\n0 -1 3101\n"}},
       {{3101, "D2\n~\n~\n0 -1 3001\n"}}},
      {"unlink both ways", "3000", {"unlink south\r"}, {{3000, "D0\n"}}, {{3100, "S\n"}}},
      // Both exits that led to 3100 are removed with it, zone 30's too.
      {"purge mends the other zone", "3000", {"goto 3100\r", "purge\r\r\r"}, {{3000, "D1\n"}}, {{3101, "S\n"}, {3100, ""}}},
      // Renumbered, the room takes zone 30's exit to it along.
      {"renumber", "3000", {"goto 3100\r", "edit\r", "\r", "3150\r", esc}, {{3000, "0 0 3150\n"}},
       {{3150, "#3150\nThe Northwest End"}, {3101, "0 0 3150\n"}, {3100, ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [name, text] : before) write(name, text);
    for (const char* bak : {"wld/30.bak", "wld/31.bak", "wld/32.bak"}) std::filesystem::remove(bak);
    ASSERT_TRUE(from(c.start, c.keys + quitsaving));
    const std::string zone30 = read("wld/30.wld"), zone31 = read("wld/31.wld");
    for (const auto& [vnum, line] : c.zone30) {
      const std::string record = recordof(zone30, vnum);
      if (line.empty()) EXPECT_EQ(record, "") << vnum;
      else EXPECT_NE(record.find(line), std::string::npos) << vnum << ":\n" << record;
    }
    for (const auto& [vnum, line] : c.zone31) {
      const std::string record = recordof(zone31, vnum);
      if (line.empty()) EXPECT_EQ(record, "") << vnum;
      else EXPECT_NE(record.find(line), std::string::npos) << vnum << ":\n" << record;
    }
    EXPECT_EQ(read("wld/30.bak"), before["wld/30.wld"]);
    EXPECT_EQ(read("wld/31.bak"), before["wld/31.wld"]);
    EXPECT_EQ(read("wld/32.wld"), before["wld/32.wld"]);
    EXPECT_FALSE(std::filesystem::exists("wld/32.bak"));
  }
}

TEST_F(worldrun, NumbersOfAnotherZoneAreRefused) {
  const struct {
    script keys;
    std::string shown;
  } cases[] = {
      {{"dig west 3100\r"}, "Room 3100 belongs to zone 31 (31.wld)."},
      {{"dig west 3250\r"}, "Room 3250 is outside zone 30."},
      {{"dig west 3050\r"}, "New room 3050: the exit west leads there and its exit east leads back."},
      {{"w\r", "3120\r"}, "Room 3120 belongs to zone 31 (31.wld)."},
      {{"edit\r", "\r", "3199\r"}, "Room 3199 belongs to zone 31 (31.wld)."},
      {{"link west 3150\r"}, "Room 3150 does not exist."},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(from("3000", c.keys));
    EXPECT_TRUE(shows(c.shown)) << c.shown << "\n" << ::testing::PrintToString(rows(1, 25));
  }
}

TEST_F(worldrun, ZcheckKnowsTheRoomsOfOtherZones) {
  ASSERT_FALSE(from("3000", {"zcheck\r"}));
  EXPECT_TRUE(shows("exit east leads to 3150, which does not exist")) << ::testing::PrintToString(rows(1, 25));
  EXPECT_FALSE(shows("3100, which does not exist"));
}

}  // namespace

namespace {

using scenario::zonedir;
using widezone = zonedir;

// A file alone whose rooms need 300 numbers (CircleMUD 3.0's 54.wld: 5400-5699) opens with its
// own span, and every screen reaches its rooms past slot 199.
TEST_F(widezone, AFileAloneOpensWithTheSpanItsRoomsNeed) {
  write("54.wld", record(5400, "Gate", "A gate.\n", "0", 0, {{0, "", 5650}}) +
                      record(5650, "Far Hall", "Far away.\n", "0", 0, {{2, "", 5400}}) +
                      record(5699, "Last Room", "The end.\n", "0", 0) + "$\n");
  const std::string esc(1, '\x1b');
  ASSERT_FALSE(run({"54\r", "5650\r"}));
  EXPECT_TRUE(shows_row("Far Hall [5650] [INSIDE]"));
  EXPECT_TRUE(shows_row("[South] Gate [5400]"));
  for (const script& keys : {script{"rooms\r", esc}, script{"map\r", esc}, script{"zcheck\r", esc}, script{"goto 5699\r"}}) {
    script all = {"54\r", "5650\r"};
    all.insert(all.end(), keys.begin(), keys.end());
    ASSERT_FALSE(run(all)) << keys.front().text;
  }
  EXPECT_TRUE(shows_row("Last Room [5699] [INSIDE]"));
  ASSERT_FALSE(run({"54\r", "5699\r", "link east 5650\r"}));
  EXPECT_TRUE(shows_row("Linked: east to room 5650, and west from there back here."));
  ASSERT_TRUE(run({"54\r", "5699\r", "dig north\r", "quit\r", "\r", "\r", "x"}));
  const std::string saved = read("54.wld");
  EXPECT_NE(saved.find("#5401\nAn unfinished room~"), std::string::npos) << saved;
  EXPECT_NE(saved.find("#5650\nFar Hall~"), std::string::npos);
}

}  // namespace
