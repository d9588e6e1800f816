// The check of a zone file without editing it: the messages of the editor's own reader, the
// fatal ones included, with nothing written and the program's seams left as they were.
#include "shell/check.h"

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <stdio.h>

#include <filesystem>
#include <map>
#include <string>

#include "console/console.h"
#include "console/headless.h"
#include "core/fatal.h"
#include "core/log.h"
#include "shell/scenario.h"

namespace {

using namespace scenario;

class check_test : public zonedir {
 protected:
  // Every file of the working directory with its contents.
  static std::map<std::string, std::string> listing() {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      const std::string name = entry.path().filename().string();
      files[name] = entry.is_regular_file() ? read(name) : "<not a file>";
    }
    return files;
  }
};

TEST_F(check_test, MessagesAreTheLogsOfTheEditorsReader) {
  const std::string good = zone30();
  const std::string a = record(3000, "A", "a\n", "0", 0);
  const std::string b = record(3001, "B", "b\n", "0", 0);
  // The exit check's lines follow the reader's messages whenever reading got to the end.
  const std::string unreached = "Room 3001: no exit reaches it from room 3000.\n";
  // The zone's numbers' file beside it, tbaMUD's form: its rooms may be 3000 to 3099.
  const std::string zon3099 = "#30\nNobody~\nNorthern Midgaard~\n3000 3099 30 2 d 0 0 0 1 20\nS\n$\n";
  const struct {
    const char* name;
    std::string zone;
    std::string messages;
    std::string zon = {};  // 30.zon, when there is one
  } cases[] = {
      {"two rooms joined both ways",
       record(3000, "A", "a\n", "0", 0, {{0, "", 3001}}) + record(3001, "B", "b\n", "0", 0, {{2, "", 3000}}) + "$\n",
       ""},
      {"the reader is content, the exit check is not", good,
       "Room 3002: no exit reaches it from room 3000.\nRoom 3005: exit south to 3001 is one-way.\n"},
      {"CR LF line ends", "#3000\r\nA~\r\na\r\n~\r\n30 0 0\r\nS\r\n$\r\n", ""},
      {"only the end marker", "$\n", "Empty .wld file.\n"},
      {"out of order: a warning, reading goes on", b + a + "$\n",
       "Incorrect order of room vnums in .wld file.\n" + unreached},
      {"a colour code cut short", record(3000, "A", "a &r", "0", 0) + "$\n", "Error in parsing colors\n"},
      {"a door without keywords", "#3000\nA~\na\n~\n30 0 0\nD0\n~\n~\n1 0 3000\nS\n$\n",
       "Room 3000: the door north has no keywords.\n"},
      {"a door flag out of range",
       "#3000\nA~\na\n~\n30 0 0\nD0\n~\n~\n7 0 3000\nS\n$\n",
       "Incorrect door flag in room 3000,resetted to 0.\n"},
      // Fatal: reading stops at the message, which comes without a line end of its own.
      {"bad format", a + "#3001\nB~\nb\n~\nthirty\nS\n$\n", "Bad format of room in .wld file, line 11."},
      {"a duplicate, after the order warning", a + b + a + "$\n",
       "Incorrect order of room vnums in .wld file.\nDuplicite room vnums in .wld file!, line 18.\n"},
      {"out of the range its .zon file gives", a + record(3200, "C", "c\n", "0", 0) + "$\n",
       "Room vnum out of range of zone 30, line 12.\n", zon3099},
      {"a room past the range its .zon file gives, within the zone's 200", a + record(3100, "C", "c\n", "0", 0) + "$\n",
       "Room vnum out of range of zone 30, line 12.\n", zon3099},
      {"below the zone", a + record(2999, "C", "c\n", "0", 0) + "$\n",
       "Room vnum out of range of zone 30, line 12.\n"},
      // Without a .zon file a zone file alone has its own span: 3000-3299 here.
      {"a lone file whose rooms need more than 200 numbers", a + record(3250, "C", "c\n", "0", 0) + "$\n",
       "Room 3250: no exit reaches it from room 3000.\n"},
      {"a warning before a fatal message", record(3000, "A", "a &r", "0", 0) + "#3001\nB~\n",
       "Error in parsing colors\nBad format of room in .wld file, line 7."},
  };
  for (const auto& c : cases) {
    write("30.wld", c.zone);
    std::filesystem::remove("30.zon");
    if (!c.zon.empty()) write("30.zon", c.zon);
    const auto before = listing();
    EXPECT_EQ(checkzone("30.wld"), c.messages) << c.name;
    EXPECT_EQ(listing(), before) << c.name << ": something was written";
    EXPECT_EQ(logtext(), "") << c.name << ": the log is not left empty";
  }
}

// A log filled by warnings still ends with the fatal message that stopped the reading.
// --colours reads the zone in the dialect it names: a code cut short is "&" markup's fault,
// in tbaMUD's codes "&r" is two characters; and so in every zone of a world.
TEST_F(check_test, TheChosenColourDialectIsTheOneRead) {
  write("30.wld", record(3000, "A", "a &r", "0", 0) + "$\n");
  EXPECT_EQ(checkzone("30.wld"), "Error in parsing colors\n");
  EXPECT_EQ(checkzone("30.wld", colordialect::tbamud), "");
  EXPECT_EQ(checkzone("30.wld", colordialect::ampersand), "Error in parsing colors\n");
  std::filesystem::create_directory("world");
  write("world/30.wld", record(3000, "A", "a &r", "0", 0) + "$\n");
  EXPECT_EQ(checkworld("world"), "30.wld: Error in parsing colors\n");
  EXPECT_EQ(checkworld("world", colordialect::tbamud), "");
}

TEST_F(check_test, FatalMessageIsPrintedWhenTheLogIsFull) {
  std::string zone;
  int lines = 0;
  for (int v = 3000; v < 3030; ++v) {
    zone += "#" + std::to_string(v) + "\nR~\n~\n30 0 0\n";
    for (int d = 0; d < 6; ++d) zone += "D" + std::to_string(d) + "\n~\n~\n9 0 3000\n";
    zone += "S\n";
    lines += 4 + 6 * 4 + 1;
  }
  zone += "#3030\nX~\n";
  write("30.wld", zone);
  const std::string messages = checkzone("30.wld");
  const std::string fatal = "Bad format of room in .wld file, line " + std::to_string(lines + 2) + ".";
  EXPECT_TRUE(messages.ends_with("more messages did not fit in the log.\n" + fatal)) << messages.substr(messages.size() - 200);
  EXPECT_EQ(logtext(), "");
}

TEST_F(check_test, FilesThatCannotBeReadAreFatal) {
  std::filesystem::create_directory("dir.wld");
  ASSERT_EQ(::mkfifo("fifo.wld", 0644), 0);
  const auto before = listing();
  const std::pair<const char*, const char*> cases[] = {
      {"missing.wld", "missing.wld: No such file or directory"},
      {"dir.wld", "dir.wld is not a regular file"},
      {"fifo.wld", "fifo.wld is not a regular file"},  // not waited on for a writer
      {"", ": No such file or directory"},
  };
  for (const auto& [path, why] : cases) {
    EXPECT_EQ(checkzone(path), "Cannot open .wld file!\n" + std::string(why) + "\n") << path;
  }
  EXPECT_EQ(listing(), before);
  EXPECT_FALSE(std::filesystem::exists("wld.bak"));
}

// What runcheck prints and returns; the program's seams are as they were afterwards: a later
// fatal message still unwinds as a fatalerror, and keys still come from the console's own
// backend, which the check read none of.
TEST_F(check_test, PrintsTheMessagesAndReturnsTheExitCode) {
  const struct {
    const char* name;
    std::string zone;
    int code;
    std::string printed;
  } cases[] = {
      {"good",
       record(3000, "A", "a\n", "0", 0, {{0, "", 3001}}) + record(3001, "B", "b\n", "0", 0, {{2, "", 3000}}) + "$\n",
       0, ""},
      {"only the exit check speaks", zone30(), 1,
       "Room 3002: no exit reaches it from room 3000.\nRoom 3005: exit south to 3001 is one-way.\n"},
      {"a warning", record(3001, "B", "b\n", "0", 0) + record(3000, "A", "a\n", "0", 0) + "$\n", 1,
       "Incorrect order of room vnums in .wld file.\nRoom 3001: no exit reaches it from room 3000.\n"},
      {"fatal, a line end added", "#3000\nA~\n", 1, "Bad format of room in .wld file, line 2.\n"},
  };
  for (const auto& c : cases) {
    write("30.wld", c.zone);
    console::headless& h = console::use_headless();
    h.push(console::key::enter);
    console::backend* keys = console::current_backend();
    char* text = nullptr;
    std::size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(runcheck("30.wld", out), c.code) << c.name;
    std::fclose(out);
    EXPECT_EQ(std::string(text, size), c.printed) << c.name;
    std::free(text);
    EXPECT_EQ(console::current_backend(), keys) << c.name;
    EXPECT_EQ(h.remaining(), 1u) << c.name << ": the check read a key of the console";
    EXPECT_THROW(quelmarlog(0, "fatal\n"), fatalerror) << c.name;
    logreset();
  }
}

// An area directory: the area files its area.lst names, each checked against the others; an
// area of helps says nothing, an area file alone its own lines.
TEST_F(check_test, AreaFilesAndTheirAreaListAreChecked) {
  std::filesystem::create_directories("area");
  const auto room = [](int vnum, const std::string& exits) {
    return "#" + std::to_string(vnum) + "\nA Room~\nA room.\n~\n0 0 0\n" + exits + "S\n";
  };
  const auto exit = [](int dir, int to) { return "D" + std::to_string(dir) + "\n~\n~\n0 -1 " + std::to_string(to) + "\n"; };
  write("area/area.lst", "help.are\nquay.are\ntower.are\n$\n");
  write("area/help.are", "#HELPS\n0 QUAY~\nThe quay.\n~\n\n0 $~\n\n#$\n");
  write("area/quay.are", "#AREA\t{ 1 10} Quel    The Quay~\n\n#ROOMS\n" + room(4500, exit(0, 4600)) +
                             room(4501, exit(2, 4599)) + "#0\n\n#$\n");
  write("area/tower.are", "#AREA\ntower.are~\nThe Tower~\n{ 5 20} Quel    The Tower~\n4600 4699\n\n#ROOMS\n" +
                              room(4600, exit(2, 4500)) + "#0\n\n#$\n");
  const auto before = listing();
  EXPECT_EQ(checkworld("area"),
            "quay.are: Room 4501: exit south leads to 4599, which does not exist.\n"
            "quay.are: Room 4501: no exit reaches it from room 4500.\n");
  EXPECT_EQ(checkzone("area/tower.are"), "");
  EXPECT_EQ(listing(), before);
}

// A world directory: every zone checked in the index's order, each line naming its file; the
// world as a whole: a number in two files, a room outside its zone's numbers, exits that lead
// nowhere. An exit into a room of another file is no problem.
TEST_F(check_test, AWorldIsCheckedZoneByZoneAndAsAWhole) {
  std::filesystem::create_directories("lib/world/wld");
  std::filesystem::create_directories("lib/world/zon");
  write("lib/world/wld/index", "20.wld\n19.wld\n30.wld\n$\n");
  write("lib/world/zon/30.zon", "#30\nNobody~\nMidgaard~\n3000 3099 30 2 d 0 0 0 1 20\nS\n$\n");
  write("lib/world/wld/19.wld", record(1900, "A", "a\n", "0", 0, {{1, "", 2000}}) +
                                    record(2000, "B", "b\n", "0", 0, {{3, "", 1900}}) + "$\n");
  write("lib/world/wld/20.wld", record(2000, "C", "c\n", "0", 0, {{3, "", 1900}, {0, "", 2150}}) + "$\n");
  write("lib/world/wld/30.wld", record(3000, "D", "d\n", "0", 0, {{2, "", 2000}}) +
                                    record(3100, "E", "e\n", "0", 0) + "$\n");
  const auto before = listing();
  EXPECT_EQ(checkworld("lib/world/wld"),
            "20.wld: Room 2000 is in 19.wld as well.\n"
            "20.wld: Room 2000: exit north leads to 2150, which does not exist.\n"
            "19.wld: Room 2000 is outside zone 19's numbers (1900-1999).\n"
            "19.wld: Room 2000 is in 20.wld as well.\n"
            "30.wld: Room vnum out of range of zone 30, line 16.\n");
  EXPECT_EQ(listing(), before);
  EXPECT_EQ(logtext(), "");
  // One file of it: only that file's lines, its exits resolved against the whole world.
  EXPECT_EQ(checkzone("lib/world/wld/20.wld"),
            "Room 2000 is in 19.wld as well.\nRoom 2000: exit north leads to 2150, which does not exist.\n");
  EXPECT_EQ(checkzone("lib/world/wld/30.wld"), "Room vnum out of range of zone 30, line 16.\n");

  // Mended, it says nothing: 30's exit south into 20.wld is no problem.
  write("lib/world/wld/19.wld", record(1900, "A", "a\n", "0", 0, {{1, "", 2000}}) + "$\n");
  write("lib/world/wld/20.wld", record(2000, "C", "c\n", "0", 0, {{3, "", 1900}}) + "$\n");
  write("lib/world/wld/30.wld", record(3000, "D", "d\n", "0", 0, {{2, "", 2000}}) + "$\n");
  EXPECT_EQ(checkworld("lib/world/wld"), "");
  EXPECT_EQ(checkzone("lib/world/wld/30.wld"), "");
  std::FILE* out = std::fopen("/dev/null", "w");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(runcheck("lib/world/wld", out), 0);
  write("lib/world/wld/19.wld", record(1900, "A", "a\n", "0", 0, {{1, "", 2001}}) + "$\n");
  EXPECT_EQ(runcheck("lib/world/wld", out), 1);
  std::fclose(out);
  EXPECT_EQ(checkworld("lib"), "No zone files in lib (no index file, no N.wld file).\n");
}

}  // namespace
