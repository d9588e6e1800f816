// --map and --atlas as the program runs them: exit code 0 when written, 1 when a zone cannot
// be read (with the reader's messages) or a file cannot be written; nothing written but the
// output, no backup, no lock.
#include "shell/exportcmd.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <filesystem>
#include <set>

#include "shell/scenario.h"

namespace {

using namespace scenario;

// Runs runmap and runatlas on small zone files in a working directory and checks the three things
// a caller can see: the exit code, the error text and the files left behind. A test writes its
// zones, then passes the call to errors(), which gives it a stream, stores its exit code and
// returns what was written there. names() lists a directory, so a stray file shows up as an extra
// name.
class exportcmd_test : public zonedir {
 protected:
  // Runs work with a file for its error stream; what it wrote there.
  template <typename Work>
  std::string errors(int& code, Work work) {
    FILE* err = tmpfile();
    code = work(err);
    // Going back to the start is also what allows reading here: a stream open for both needs a
    // repositioning between its last write and its first read.
    std::rewind(err);
    std::string text;
    char buffer[4096];
    // The count goes to append because fread puts no terminator in the buffer; a read of 0 ends
    // the loop.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, err)) > 0;) text.append(buffer, n);
    std::fclose(err);
    return text;
  }
  // Lists bare names, subdirectories included but not entered. The set makes the comparison
  // independent of the order in which the directory is read.
  static std::set<std::string> names(const std::string& path = ".") {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(path)) out.insert(e.path().filename().string());
    return out;
  }
};

TEST_F(exportcmd_test, TheMapIsWrittenAndNothingElse) {
  write("30.wld", zone30());
  for (const char* output : {"30.svg", "30.html"}) {
    // Starts at a value that is neither exit code, so a call that set nothing would fail the
    // check.
    int code = -1;
    EXPECT_EQ(errors(code, [&](FILE* err) { return runmap("30.wld", output, err); }), "") << output;
    EXPECT_EQ(code, 0) << output;
    EXPECT_FALSE(read(output).empty()) << output;
  }
  // The first output is still there after the second run, so both are expected.
  EXPECT_EQ(names(), (std::set<std::string>{"30.wld", "30.svg", "30.html"})) << "no backup, no lock, no temporary file";
  EXPECT_EQ(read("30.wld"), zone30());
}

TEST_F(exportcmd_test, ColoursChooseTheCodesThePageReads) {
  // A three-field zone reads "&" codes unless told: "@R" is then two characters.
  write("30.wld", record(3000, "A", "a @Rred@n door\n", "0", 0) + "$\n");
  int code = -1;
  errors(code, [](FILE* err) { return runmap("30.wld", "amp.html", err); });
  errors(code, [](FILE* err) { return runmap("30.wld", "tba.html", err, colordialect::tbamud); });
  EXPECT_NE(read("amp.html").find("a @Rred@n door"), std::string::npos);
  EXPECT_NE(read("tba.html").find("a <span class=\"c12\">red</span> door"), std::string::npos);
}

TEST_F(exportcmd_test, AZoneThatCannotBeReadIsToldAndNothingWritten) {
  const struct {
    const char* name;
    std::string zone;  // "" for no file at all
    const char* message;
  } cases[] = {
      {"no file", "", "nothere.wld"},
      {"a record cut short", "#3000\nA~\nno end of the description\n", "Bad format of room in .wld file, line 3."},
      {"a flags line of words", "#3000\nA~\na\n~\nthirty zero one\nS\n$\n", "Bad format of room"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the zone of the case before; removing a file that is not there is no error.
    std::filesystem::remove("30.wld");
    if (!c.zone.empty()) write("30.wld", c.zone);
    const std::string path = c.zone.empty() ? "nothere.wld" : "30.wld";
    int code = -1;
    const std::string told = errors(code, [&](FILE* err) { return runmap(path, "out.svg", err); });
    EXPECT_EQ(code, 1);
    EXPECT_NE(told.find(c.message), std::string::npos) << told;
    // rfind from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(told.rfind("quelmar: ", 0), 0u) << told;
    EXPECT_FALSE(std::filesystem::exists("out.svg"));
  }
}

TEST_F(exportcmd_test, AnOutputThatCannotBeWrittenIsTold) {
  write("30.wld", zone30());
  int code = -1;
  const std::string told = errors(code, [](FILE* err) { return runmap("30.wld", "no/such/dir/30.svg", err); });
  EXPECT_EQ(code, 1);
  EXPECT_NE(told.find("no/such/dir/30.svg"), std::string::npos) << told;
}

TEST_F(exportcmd_test, TheAtlasNamesTheZonesItCannotReadAndWritesTheOthers) {
  std::filesystem::create_directory("wld");
  write("wld/30.wld", zone30());
  write("wld/31.wld", "#3100\nB~\nno end\n");
  int code = -1;
  const std::string told = errors(code, [](FILE* err) { return runatlas("wld", "atlas", err); });
  EXPECT_EQ(code, 1);
  EXPECT_NE(told.find("quelmar: 31.wld: "), std::string::npos) << told;
  EXPECT_EQ(told.find("30.wld"), std::string::npos) << told;
  // The index is written even though the run returns 1, and it stands beside a page for the
  // readable zone only.
  EXPECT_EQ(names("atlas"), (std::set<std::string>{"index.html", "30.html"}));

  std::filesystem::remove("wld/31.wld");
  // The second run writes into the existing atlas directory. code still holds 1 from the first, so
  // the 0 below comes from this run.
  EXPECT_EQ(errors(code, [](FILE* err) { return runatlas("wld", "atlas", err); }), "");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(names("wld"), (std::set<std::string>{"30.wld"})) << "nothing written beside the world";

  std::filesystem::create_directory("empty");
  EXPECT_NE(errors(code, [](FILE* err) { return runatlas("empty", "atlas2", err); }).find("No zone files in empty"),
            std::string::npos);
  EXPECT_EQ(code, 1);
}

}  // namespace
