// Inputs the zone file fuzz target found faulty, and its seed corpus, put through the same
// round trip: read, write, read back, compare, write again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/zoneroundtrip.h"

namespace {

struct foundinput {
  const char* label;
  std::string bytes;
  bool loads;
};

const std::string hall = "#3001\nHall~\nA hall.\n~\n30 0 0\n";

TEST(fuzzregression, foundinputsroundtrip) {
  const foundinput cases[] = {
      // Flags above bit 21 came back as 0: their letters are not read.
      {"flag bit 22 given as a number", "#3199\nLast~\n~\n30 4194304 -4\nS\n$\n", true},
      {"every flag bit", "#3001\nHall~\n~\n30 4294967295 0\nS\n", true},
      {"flag bit 31 and a letter", "#3001\nHall~\n~\n30 2147483649 0\nS\n", true},
      // A code right before a newline makes a blank line, which the reader of exit and extra
      // descriptions once dropped. As found, its exit text "All~" now ends on that line, as the
      // servers read it, and the keywords that follow run into the next block: not a zone.
      {"blank line in an exit description (as found)",
       "#3001\r\nHall~\r\nA hall\r\nwith two lines.\r\n~\xA9\r\n14 0 1\r\nD0\r\nAll~\n&2\r\nD2\r\n~\r\n~\r\n"
       "0 -1 3001\r\nS\r\n$\r\n",
       false},
      {"exit description starting with a blank line", hall + "D0\n&w\nNorth.\n~\n~\n0 0 3002\nS\n", true},
      {"blank line at the end of an extra description", hall + "E\nsign~\nRead me.\n&w\n~\nS\n", true},
      // A carriage return right before a newline inside a text reads back as a plain line end.
      // A save writes a code only where the colour changes: the codes that told the zone's
      // colour dialect when it was read must tell it again.
      {"\"&\" codes a save leaves out in a six-field zone", "#3001\nHall~\nA bell&C hangs&C at the end&w.\n~\n30 0 0 0 0 0\nS\n$\n",
       true},
      // Saved, the rooms go in order of their numbers: the zone's form is that of most rooms,
      // not of the room that came first.
      {"rooms of both forms out of order", "#3005\nVault~\nA &Wbright&w vault.\n~\n30 8 0\nS\n"
       "#3001\nCrypt~\nA crypt.\n~\n30 0 0 0 0 0\nS\n$\n", true},
      // "&" and a letter right after a code is text: a save leaves out the codes that change
      // nothing, and the zone's codes must tell its dialect again.
      {"\"&\" codes after codes in a six-field zone", "#3010\nHall~\n&r&green &&odd &r& codes.\n~\n"
       "30 0 0 0 0 3\nS\n$\n", true},
      {"carriage return ending a room description line", "#3001\nHall~\nA hall.\r\r\n~\n30 0 0\nS\n", true},
      {"carriage return before a coloured newline", hall + "D1\nEast.\r&w\n~\n~\n0 0 3002\nS\n", true},
      // Line ends written as "\r\n" must not swallow the code.
      {"carriage return in a crlf file", "#3001\r\nHall~\r\nA hall.\r\r\n~\r\n30 0 0\r\nS\r\n", true},
      // A last line without a line end that ends in a NUL byte still gets its line end.
      {"last line ending in a NUL byte", std::string("*$\x03\0\0\0\0\xFF\xFF\0\0\xFF\xFF\xFF" "b\xBE\0", 17), true},
      // Room 3001 came last: its "~" with a blank after it cannot end the lever's text there,
      // as the file ends before the record would. Copied before room 3002 by the save, it
      // would read on into that room and take it in as its exit 0, or stop the next run.
      {"room read on to the file's end, saved before another (taken in)",
       "#3002\n~\nD0\nThe gate is shut.~ \ngate~\n1 0 3001\nS\n#3001\nGatehouse~\n~\n30 0 0\nE\nlever~\n"
       "Pull it.~ \nE\nsign~\nS\n$\n",
       true},
      // Mutations the tests once missed: a room number given twice in a row, and the line end
      // a save gives a last record without one, before the record that follows it now.
      {"a room number given twice in a row", "#3001\nHall~\n~\n30 0 0\nS\n#3001\nHall~\n~\n30 0 0\nS\n$\n", false},
      {"out of order, the last record without a line end",
       "#3002\nYard~\n~\n30 0 0\nS\n#3001\nHall~\n~\n30 0 0\nD0\n~\n~\n0 0 3002\nS", true},
      // A Merc area's flags read as a negative number were written as 32 bits without sign,
      // which its reader's fread_number does not take.
      {"negative flags in a Merc area", "#AREA\t{ 1 50} Quel    Kiln~\n#ROOMS\n#5300\nYard~\n~\n5 -16 2\nS\n#0\n#$\n",
       true},
      {"room read on to the file's end, saved before another (no zone)",
       "#3002\nYard~\nS\n~\n30 0 0\nS\n#3001\nGatehouse~\n~\n30 0 0\nE\nlever~\nPull it.~ \nE\n~\nS\n", true},
  };
  for (const auto& c : cases) {
    const roundtripresult r = zoneroundtrip(c.bytes);
    EXPECT_EQ(r.loaded, c.loads) << c.label << "\nlog: " << r.log;
    EXPECT_EQ(r.fault, "") << c.label;
  }
}

// The checker itself: a fatal input is told apart from one that loads, and it leaves the
// log empty for whatever runs next.
TEST(fuzzregression, fatalinputsdonotload) {
  const roundtripresult bad = zoneroundtrip("#3001\nHall\n");
  EXPECT_FALSE(bad.loaded);
  EXPECT_EQ(bad.log, "Bad format of room in .wld file, line 2.");
  EXPECT_EQ(bad.fault, "");
  const roundtripresult empty = zoneroundtrip("");
  EXPECT_TRUE(empty.loaded);
  EXPECT_EQ(empty.log, "Empty .wld file.\n");
  EXPECT_EQ(empty.fault, "");
}

std::vector<std::filesystem::path> seeds() {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(std::string(QUELMAR_SOURCE_DIR) + "/fuzz/corpus"))
    files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(fuzzregression, seedcorpusloadsandroundtrips) {
  const auto files = seeds();
  EXPECT_GE(files.size(), 10u);
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    ASSERT_TRUE(in) << f;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const roundtripresult r = zoneroundtrip(bytes);
    // A seed named "fatal-..." is one the reader must refuse.
    const bool fatal = f.filename().string().starts_with("fatal-");
    EXPECT_EQ(r.loaded, !fatal) << f.filename() << "\nlog: " << r.log;
    EXPECT_EQ(r.fault, "") << f.filename();
  }
}

}  // namespace
