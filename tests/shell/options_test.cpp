// The command line: which action each argument list asks for, the zone answer it carries,
// the file --check reads, and the faults that make it wrong.
#include "shell/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using action = commandline::action;

// Checks parsecommandline by tables: each row gives an argument list and the result expected from
// it, and a loop parses the list and compares field by field. One table covers editing, --check,
// --colours, help and version, a second the input and output of --map and --atlas. Wrong command
// lines are matched by a part of their error text, right ones must usually leave the error empty.
// The last test measures the usage and version texts themselves.
struct argcase {
  std::vector<std::string> args;
  action what;
  // Kept apart from "", which is an answer that was given but is empty.
  const char* zone;   // nullptr: no zone answer
  const char* file;   // what --check reads
  const char* error;  // part of the error of a wrong command line
  // The default lets a row without --colours leave this out; it then expects no choice at all, not
  // a default dialect.
  std::optional<colordialect> colours = std::nullopt;
};

TEST(CommandLine, ArgumentsSelectTheirAction) {
  // The longest plain answer accepted; a row below adds one more "z" to make 13 characters and
  // expects an error. The string outlives the table, which keeps a pointer into it.
  const std::string twelve(12, 'z');
  // Several rows come in pairs that differ only in order. "--help --bogus" is help and "--bogus
  // --help" is wrong, so the first of the two decides. After "--" an argument is taken as the zone
  // even if it looks like an option.
  const argcase cases[] = {
      {{}, action::edit, nullptr, "", ""},
      {{"30"}, action::edit, "30", "", ""},
      {{""}, action::edit, "", "", ""},  // as an empty answer at the prompt: ".wld"
      {{twelve}, action::edit, twelve.c_str(), "", ""},
      {{"zones/30"}, action::edit, "zones/30", "", ""},
      {{"-"}, action::edit, "-", "", ""},
      {{"--", "-5"}, action::edit, "-5", "", ""},
      {{"--", "--help"}, action::edit, "--help", "", ""},
      {{"--help"}, action::help, nullptr, "", ""},
      {{"-h"}, action::help, nullptr, "", ""},
      {{"30", "--help"}, action::help, nullptr, "", ""},
      {{"--help", "--bogus"}, action::help, nullptr, "", ""},  // acts where it stands
      {{"--version"}, action::version, nullptr, "", ""},
      {{"--version", "--help"}, action::version, nullptr, "", ""},
      {{"--check", "30.wld"}, action::check, nullptr, "30.wld", ""},
      {{"--check=dir/31.wld"}, action::check, nullptr, "dir/31.wld", ""},
      {{"--check", "--help"}, action::check, nullptr, "--help", ""},  // the option's own argument
      {{"--check", "30.wld", "--help"}, action::help, nullptr, "", ""},
      {{"--bogus"}, action::wrong, nullptr, "", "unknown option '--bogus'"},
      {{"-x"}, action::wrong, nullptr, "", "unknown option '-x'"},
      {{"--bogus", "--help"}, action::wrong, nullptr, "", "unknown option '--bogus'"},
      {{"--\x1b[2J"}, action::wrong, nullptr, "", "unknown option '--?[2J'"},  // no control reaches the terminal
      {{"30", "31"}, action::wrong, nullptr, "", "'31' is one too many"},
      {{twelve + "z"}, action::wrong, nullptr, "", "longer than the 12 characters"},
      {{"--check"}, action::wrong, nullptr, "", "--check needs the zone file"},
      {{"--check="}, action::wrong, nullptr, "", "--check needs the zone file"},
      {{"--check", ""}, action::wrong, nullptr, "", "--check needs the zone file"},
      {{"--check", "a.wld", "b.wld"}, action::wrong, nullptr, "", "'b.wld' is one too many"},
      {{"--check", "a.wld", "--check", "b.wld"}, action::wrong, nullptr, "", "--check is given twice"},
      {{"30", "--check", "a.wld"}, action::wrong, nullptr, "", "not a ZONE"},
      {{"--colours", "tbamud", "30"}, action::edit, "30", "", "", colordialect::tbamud},
      {{"30", "--colours=ampersand"}, action::edit, "30", "", "", colordialect::ampersand},
      {{"--check", "a.wld", "--colours", "tbamud"}, action::check, nullptr, "a.wld", "", colordialect::tbamud},
      {{"--", "--colours"}, action::edit, "--colours", "", ""},
      {{"--colours"}, action::wrong, nullptr, "", "--colours needs tbamud or ampersand"},
      {{"--colours=&"}, action::wrong, nullptr, "", "--colours takes tbamud or ampersand, not '&'"},
      {{"--colours", "tbamud", "--colours=tbamud"}, action::wrong, nullptr, "", "--colours is given twice"},
  };
  for (const argcase& c : cases) {
    std::string shown;
    // The brackets keep empty arguments visible in a failure message: "--check" followed by "" is
    // shown as "[--check][]".
    for (const std::string& a : c.args) shown += "[" + a + "]";
    const commandline cl = parsecommandline(c.args);
    EXPECT_EQ(cl.what, c.what) << shown;
    if (c.zone) {
      // Comparing with an optional checks presence and value at once, so a missing answer fails
      // here instead of being dereferenced.
      EXPECT_EQ(cl.zone, std::optional<std::string>(c.zone)) << shown;
    } else {
      EXPECT_FALSE(cl.zone.has_value()) << shown;
    }
    // File and colours are compared for wrong command lines too. "--check a.wld b.wld" must leave
    // the file empty although its first name was good, and a repeated --colours must leave no
    // dialect set.
    EXPECT_EQ(cl.file, c.file) << shown;
    EXPECT_EQ(cl.colours, c.colours) << shown;
    if (c.what == action::wrong) {
      // Only a part is looked for, so the wording around it may change. A wrong row needs a text
      // of its own here, since an empty one would be found in any error.
      EXPECT_NE(cl.error.find(c.error), std::string::npos) << shown << ": " << cl.error;
    } else {
      EXPECT_EQ(cl.error, "") << shown;
    }
  }
}

TEST(CommandLine, MapAndAtlasTakeTheirInputAndOutput) {
  // The output's ending is accepted in either case and the name is kept as typed, as "out/Zone
  // 30.HTML" shows. The rows that mix --map with --check come in both orders, because the error
  // differs with the option that comes second.
  const struct {
    std::vector<std::string> args;
    action what;
    const char* file;
    const char* output;
    const char* error;  // part of the error of a wrong command line
  } cases[] = {
      {{"--map", "30.wld", "30.svg"}, action::map, "30.wld", "30.svg", ""},
      {{"--map", "30.wld", "out/Zone 30.HTML"}, action::map, "30.wld", "out/Zone 30.HTML", ""},
      {{"--map", "30.wld", "30.htm"}, action::map, "30.wld", "30.htm", ""},
      {{"--atlas", "lib/world/wld", "atlas"}, action::atlas, "lib/world/wld", "atlas", ""},
      {{"--map", "30.wld", "30.svg", "--help"}, action::help, "", "", ""},
      {{"--map", "30.wld"}, action::wrong, "", "", "--map needs the zone file and the file to write"},
      {{"--map", "30.wld", ""}, action::wrong, "", "", "--map needs the zone file and the file to write"},
      {{"--atlas", "wld"}, action::wrong, "", "", "--atlas needs the world's directory"},
      {{"--map", "30.wld", "30.png"}, action::wrong, "", "", "named .svg (the map) or .html"},
      {{"--map", "30.wld", "30.svg", "31.svg"}, action::wrong, "", "", "'31.svg' is one too many"},
      {{"--map", "30.wld", "30.svg", "--atlas", "a", "b"}, action::wrong, "", "", "goes with no other"},
      {{"--check", "30.wld", "--map", "30.wld", "30.svg"}, action::wrong, "", "", "goes with no other"},
      {{"--map", "30.wld", "30.svg", "--check", "30.wld"}, action::wrong, "", "", "--check goes with no --map"},
      {{"30", "--map", "30.wld", "30.svg"}, action::wrong, "", "", "takes no ZONE"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += "[" + a + "]";
    const commandline cl = parsecommandline(c.args);
    EXPECT_EQ(cl.what, c.what) << shown;
    // For a wrong command line only the error is compared; the empty file and output in those rows
    // are fillers. The help row does expect both to be empty, even though a complete --map came
    // before it.
    if (c.what == action::wrong) {
      EXPECT_NE(cl.error.find(c.error), std::string::npos) << shown << ": " << cl.error;
    } else {
      EXPECT_EQ(cl.file, c.file) << shown;
      EXPECT_EQ(cl.output, c.output) << shown;
    }
  }
}

TEST(CommandLine, ColoursGoWithTheMapAndTheAtlas) {
  // The two calls put --colours on either side of the option it goes with and use both ways of
  // giving its value, as a separate argument and after "=".
  EXPECT_EQ(parsecommandline({"--colours", "tbamud", "--map", "30.wld", "30.html"}).colours, colordialect::tbamud);
  EXPECT_EQ(parsecommandline({"--atlas", "wld", "atlas", "--colours=ampersand"}).colours, colordialect::ampersand);
}

TEST(CommandLine, UsageTextsNameEveryOptionAndEndWithALineEnd) {
  const std::string usage = usagetext();
  // Looks for fragments, so the layout around them is free, but renaming an option means changing
  // this list as well.
  for (const char* word : {"Usage: quelmar [ZONE]", "--check FILE.wld", "--colours tbamud", "--colours ampersand",
                           "--map FILE.wld OUT.svg", "--atlas DIR OUTDIR", "--help", "--version", "'help'", "F1",
                           "quelmar(1)"})
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  for (const std::string& text : {usage, shortusage(), versiontext()}) {
    // Stops the test here because back() has no meaning on an empty string.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    std::size_t start = 0;
    // Steps from line to line: for "ab\ncd\n" start is 0, then 3, then 6, which is the size and
    // ends the loop.
    while (start < text.size()) {
      const std::size_t end = text.find('\n', start);
      // The line end itself is not counted, so a line may fill all 80 columns.
      EXPECT_LE(end - start, 80u) << text.substr(start, end - start);
      start = end + 1;
    }
  }
  // Compared whole, so a new version number has to be entered here too.
  EXPECT_EQ(versiontext(), "quelmar 0.1\n");
}

}  // namespace
