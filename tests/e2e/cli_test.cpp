// The program as a command: its options and exit codes without a terminal, --check on good
// and broken zones with nothing written, the zone given on the command line, the log and the
// heap lines left on the ordinary terminal after the full screen, and the manual page.
// Screen positions are 1-based columns and rows of the terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "shell/options.h"
#include "support/pty.h"
#include "zonefixture.h"

namespace {

using namespace std::string_literals;

const std::string quelmar = QUELMAR_BINARY;

// Every file of a directory with its contents.
std::map<std::string, std::string> listing(const pty::temp_dir& dir) {
  // A map sorts by name, so two listings compare equal whatever order the directory is walked in.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    // Anything that is not a regular file still gets an entry, so a directory that appears during
    // a run shows up as a difference.
    files[name] = entry.is_regular_file() ? dir.read(name).value_or("") : "<not a file>";
  }
  return files;
}

// Code 0 goes with text on the standard output alone. Code 2 is for a wrong command line and code
// 1 for a run that cannot start, both with the message on the standard error.
TEST(CommandLine, OptionsAndTheirExitCodes) {
  // The usage texts come from the program's own functions, so rewording them does not break this
  // test.
  const std::string wrong_usage = shortusage();
  const struct {
    std::vector<std::string> args;
    int code;
    std::string out, err;
  } cases[] = {
      {{"--help"}, 0, usagetext(), ""},
      {{"-h"}, 0, usagetext(), ""},
      {{"--version"}, 0, "quelmar 0.1\n", ""},
      {{"--bogus"}, 2, "", "quelmar: unknown option '--bogus'\n" + wrong_usage},
      {{"30", "31"}, 2, "", "quelmar: one ZONE only; '31' is one too many\n" + wrong_usage},
      {{"abcdefghijklm"}, 2, "",
       "quelmar: the zone 'abcdefghijklm' is longer than the 12 characters the zone prompt takes\n" + wrong_usage},
      {{"--check"}, 2, "", "quelmar: --check needs the zone file to read (quelmar --check 30.wld)\n" + wrong_usage},
      // An editing run needs a terminal: standard input here is /dev/null.
      {{"30"}, 1, "", "quelmar: standard input is not a terminal; quelmar is a full-screen program and must be run in one.\n"},
  };
  for (const auto& c : cases) {
    // The program's path goes first, then the options of the case.
    std::vector<std::string> argv = {quelmar};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const pty::plain_result r = pty::run_plain(argv);
    EXPECT_EQ(r.exit_code, c.code) << c.args[0];
    EXPECT_EQ(r.out, c.out) << c.args[0];
    EXPECT_EQ(r.err, c.err) << c.args[0];
  }
}

TEST(CommandLine, LostStandardOutputIsAnError) {
  for (const char* option : {"--help", "--version"}) {
    // Writes to /dev/full fail as on a full disk. The binary is passed as $0, which spares quoting
    // its path, and exec puts it in the shell's place, so the exit code is its own.
    const pty::plain_result r = pty::run_plain({"/bin/sh", "-c", "exec \"$0\" " + std::string(option) + " >/dev/full", quelmar});
    EXPECT_EQ(r.exit_code, 1) << option;
    EXPECT_EQ(r.err, "quelmar: cannot write to the standard output\n") << option;
  }
}

TEST(Check, GoodAndBrokenZonesWithNothingWritten) {
  // The sample reads without a message of the reader; the exit check then finds the rooms
  // that nothing leads to from 3000, the lowest.
  const std::string good = e2e::zone30;
  // Builds the lines expected for rooms that cannot be reached, in the order given, which must be
  // the order of the output.
  auto unreached = [](std::initializer_list<int> rooms) {
    std::string lines;
    for (int r : rooms) lines += "Room " + std::to_string(r) + ": no exit reaches it from room 3000.\n";
    return lines;
  };
  // Two rooms that lead to each other, north from 3000 and south from 3001, so that neither the
  // reader nor the exit check has anything to say. It is the one case that ends with 0.
  const std::string joined = "#3000\nQuay~\nA quay.\n~\n30 0 1\nD0\n~\n~\n0 0 3001\nS\n"
                             "#3001\nLoft~\nA loft.\n~\n30 0 0\nD2\n~\n~\n0 0 3000\nS\n$\n";
  // The reader's messages come before those of the exit check, which go room by room. Where the
  // reader gives up, as on a bad format, a duplicate or a number out of range, no exit lines
  // follow, though the same sample otherwise yields four.
  const struct {
    const char* name;
    std::string zone;
    int code;
    std::string out;
    // The default lets the cases without a .zon file leave this member out.
    std::string zon = {};  // 30.zon beside it, when there is one
  } cases[] = {
      {"good", joined, 0, ""},
      {"no message of the reader", good, 1, unreached({3002, 3003, 3004, 3005})},
      {"a warning", e2e::replaced(good, "2 7 -1", "5 7 -1"), 1,
       "Incorrect door flag in room 3004,resetted to 0.\n" + unreached({3002, 3003, 3004, 3005})},
      {"two warnings", e2e::replaced(e2e::replaced(good, "#3004\n", "#3006\n"), "2 7 -1", "5 7 -1"), 1,
       "Incorrect door flag in room 3006,resetted to 0.\nIncorrect order of room vnums in .wld file.\n" +
           unreached({3002, 3003}) + "Room 3005: exit south leads to 3004, which does not exist.\n" +
           unreached({3005}) + "Room 3006: exit north to 3005 is one-way.\n" + unreached({3006})},
      {"bad format", e2e::replaced(good, "30 d 0\nD2\nThe quay", "30 d\nD2\nThe quay"), 1,
       "Bad format of room in .wld file, line 21.\n"},
      {"duplicate", e2e::replaced(good, "#3003\n", "#3002\n"), 1,
       "Incorrect order of room vnums in .wld file.\nDuplicite room vnums in .wld file!, line 41.\n"},
      {"out of the range its .zon file gives", e2e::replaced(good, "#3005\n", "#3200\n"), 1,
       "Room vnum out of range of zone 30, line 71.\n", "#30\nNorthern Midgaard~\n3000 3099 15 2\nS\n$\n"},
      {"empty", "$\n", 1, "Empty .wld file.\n"},
  };
  for (const auto& c : cases) {
    // A new directory for each case, so that no 30.zon is left over from the case before.
    pty::temp_dir dir;
    dir.write("30.wld", c.zone);
    if (!c.zon.empty()) dir.write("30.zon", c.zon);
    // Taken after the input files are written, so that any difference later comes from the
    // program.
    const auto before = listing(dir);
    // No terminal and no TERM: the check needs neither.
    const pty::plain_result r = pty::run_plain({"/usr/bin/env", "-u", "TERM", quelmar, "--check", "30.wld"}, "/dev/null", dir.path());
    EXPECT_EQ(r.exit_code, c.code) << c.name;
    EXPECT_EQ(r.out, c.out) << c.name;
    // Even the problems found are the check's result and belong on the standard output.
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_EQ(listing(dir), before) << c.name << ": something was written";
    EXPECT_FALSE(dir.exists("30.bak")) << c.name;
  }
}

TEST(Check, FileThatCannotBeRead) {
  pty::temp_dir dir;
  // Also covers the spelling with "=", where the other checks pass the file as an argument of its
  // own.
  const pty::plain_result r = pty::run_plain({quelmar, "--check=missing.wld"}, "/dev/null", dir.path());
  EXPECT_EQ(r.exit_code, 1);
  // The program's message first, then the file name with the system's reason.
  EXPECT_EQ(r.out, "Cannot open .wld file!\nmissing.wld: No such file or directory\n");
  EXPECT_TRUE(listing(dir).empty());
}

// A world directory: every zone file of its index checked, each line naming its file; a zone
// file of it checked alone resolves its exits against the others; nothing is written.
TEST(Check, AWorldDirectory) {
  pty::temp_dir dir;
  // The index lists the zone files one to a line and ends with "$". There is no 30.zon, and zone
  // 30 is checked all the same.
  dir.write("index", "30.wld\n31.wld\n$\n");
  dir.write("31.zon", "#31\nSouthern Midgaard~\n3199 15 2\nS\n$\n");
  const std::string zone30 = "#3000\nA~\na\n~\n30 0 0\nD0\n~\n~\n0 0 3100\nS\n$\n";
  // South leads back to 3000, which matches the exit north of zone 30. East leads to 3500, which
  // neither file has, so it is the one problem in this world.
  const std::string zone31 = "#3100\nB~\nb\n~\n31 0 0\nD2\n~\n~\n0 0 3000\nD1\n~\n~\n0 0 3500\nS\n$\n";
  dir.write("30.wld", zone30);
  dir.write("31.wld", zone31);
  const auto before = listing(dir);
  // The same problem is reported with "31.wld: " in front when the directory is checked, and
  // without it when the file is checked alone.
  const struct {
    const char* name;
    std::string argument;
    int code;
    std::string out;
  } cases[] = {
      {"the world", ".", 1, "31.wld: Room 3100: exit east leads to 3500, which does not exist.\n"},
      {"one zone of it: its exit north into 31.wld is no problem", "30.wld", 0, ""},
      {"the other", "31.wld", 1, "Room 3100: exit east leads to 3500, which does not exist.\n"},
  };
  for (const auto& c : cases) {
    const pty::plain_result r = pty::run_plain({quelmar, "--check", c.argument}, "/dev/null", dir.path());
    EXPECT_EQ(r.exit_code, c.code) << c.name;
    EXPECT_EQ(r.out, c.out) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
  }
  // One comparison after the loop is enough, since the three runs share the directory.
  EXPECT_EQ(listing(dir), before);
}

// The zone on the command line answers the first prompt; when the full screen has ended, the
// terminal's own screen shows the log and the two heap lines.
TEST(AfterTheScreen, NormalEndLeavesTheLogAndTheHeapLines) {
  pty::temp_dir dir;
  // Gives the log a line to show after the full screen has ended.
  const std::string zone = e2e::replaced(e2e::zone30, "2 7 -1", "5 7 -1");  // one warning
  dir.write("30.wld", zone);
  pty::session s(pty::options().in(dir.path()).with_args({"30"}));
  ASSERT_TRUE(s.wait_for("Start in what room? "));
  // The zone from the command line stands after its prompt as if it had been typed.
  EXPECT_EQ(s.row(1), e2e::row80("Edit zone: 30"));
  s.send("3000\r");
  ASSERT_TRUE(e2e::wait_prompt(s));
  ASSERT_TRUE(e2e::type_line(s, "quit"));
  s.send("\r");
  ASSERT_TRUE(s.wait_for("Are you sure you want to quit [Y/n]? "));
  // Enter accepts the capital Y of the question. The "n" is sent along with it for the program to
  // read next, and the zone file is compared at the end of the test.
  s.send("\rn");
  ASSERT_TRUE(s.wait_for("Free memory on heap after memory cleanup is: "));
  // The heap line appears first on the full screen, which stays until one more key is sent.
  ASSERT_TRUE(s.alternate_screen());
  s.send("x");
  ASSERT_TRUE(s.wait_exit());
  // The code is 1 although the run was ended with quit; this zone was read with a warning.
  EXPECT_EQ(s.exit_code(), 1);
  EXPECT_TRUE(s.terminal_restored());

  EXPECT_EQ(s.row(1), e2e::row80("Incorrect door flag in room 3004,resetted to 0."));
  // regex_match must cover the whole 80-column row, so the " *" at the end takes up the padding.
  // The blank before the colon is part of this message and is absent from the one below.
  const std::regex start("Free memory on heap when program starts is : ([0-9]+) bytes\\. *");
  const std::regex end("Free memory on heap after memory cleanup is: ([0-9]+) bytes\\. *");
  std::smatch first, second;
  // The rows are kept in variables because a smatch points into the string it was matched on;
  // regex_match does not accept a temporary here.
  const std::string row2 = s.row(2), row3 = s.row(3);
  EXPECT_TRUE(std::regex_match(row2, first, start)) << s.dump();
  EXPECT_TRUE(std::regex_match(row3, second, end)) << s.dump();
  // Equal counts mean that the run gave back all the heap memory it counts.
  EXPECT_EQ(first[1], second[1]);
  EXPECT_EQ(s.row(4), e2e::row80(""));
  // Column 1 of the row after the last line, so whatever the shell prints next starts on a row of
  // its own.
  EXPECT_EQ(s.cursor(), std::make_pair(1, 4));
  EXPECT_EQ(dir.read("30.wld"), zone);
}

TEST(AfterTheScreen, FatalEndLeavesTheLog) {
  const struct {
    const char* name;
    // The directory of each case is empty, so zone 31 cannot be opened whichever way it is named.
    std::vector<std::string> args;
    std::string typed;
  } cases[] = {
      {"given on the command line", {"31"}, ""},
      {"typed at the prompt", {}, "31\r"},
  };
  for (const auto& c : cases) {
    pty::temp_dir dir;
    pty::session s(pty::options().in(dir.path()).with_args(c.args));
    // With the zone on the command line the prompt needs no answer, and nothing is sent.
    if (!c.typed.empty()) {
      ASSERT_TRUE(s.wait_for("Edit zone: ")) << c.name;
      s.send(c.typed);
    }
    ASSERT_TRUE(s.wait_for("Cannot open .wld file!")) << c.name;
    ASSERT_TRUE(s.alternate_screen()) << c.name;
    // The message waits for a key on the full screen, and the log reaches the ordinary one only
    // after that.
    s.send("x");
    ASSERT_TRUE(s.wait_exit()) << c.name;
    EXPECT_EQ(s.exit_code(), 1) << c.name;
    EXPECT_TRUE(s.terminal_restored()) << c.name;
    EXPECT_FALSE(s.alternate_screen()) << c.name;
    EXPECT_EQ(s.row(1), e2e::row80("Cannot open .wld file!")) << c.name << "\n" << s.dump();
    EXPECT_EQ(s.row(2), e2e::row80("31.wld: No such file or directory")) << c.name;
    EXPECT_EQ(s.row(3), e2e::row80("")) << c.name;
    // Unlike a normal end, a fatal one prints neither of the two heap lines.
    EXPECT_FALSE(s.contains("Free memory")) << c.name;
  }
}

TEST(ManualPage, RendersWithoutWarnings) {
  const std::string page = std::string(QUELMAR_SOURCE_DIR) + "/doc/quelmar.1";
  ASSERT_TRUE(std::filesystem::exists(page));
  // Two views of the same source: man with its warnings turned on, and groff itself with all
  // warnings and, through -z, no formatted output.
  const std::vector<std::vector<std::string>> renderers = {
      {"/usr/bin/env", "MANROFFSEQ=", "MANWIDTH=80", "man", "--warnings", "-l", page},
      {"/usr/bin/env", "groff", "-ww", "-man", "-z", page},
  };
  for (const auto& argv : renderers) {
    const pty::plain_result r = pty::run_plain(argv);
    // The fourth argument serves as the label: "man" for the first renderer and "-man" for the
    // second.
    EXPECT_EQ(r.exit_code, 0) << argv[3] << r.err;
    // A renderer can warn and still exit with 0, so the standard error must be empty as well.
    EXPECT_EQ(r.err, "") << argv[3];
  }
  // The width is fixed at 80 so that the text does not depend on the terminal the tests run in.
  const pty::plain_result text = pty::run_plain({"/usr/bin/env", "MANWIDTH=80", "man", "-l", page});
  for (const char* part : {"SYNOPSIS", "COMMAND SCREEN", "ROOM EDITOR", "DESCRIPTION EDITOR", "ZONE FILE FORMAT",
                           "FILES", "EXIT STATUS", "--check", "ZONE.wld.rescue"})
    EXPECT_NE(text.out.find(part), std::string::npos) << part;
}

}  // namespace
