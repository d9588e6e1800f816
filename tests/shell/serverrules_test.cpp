// What the screens make of exits, numbers, names and texts, judged by the record the save
// writes: the servers read an exit to nowhere and a door without key as -1, end a name,
// a keyword and (CircleMUD) a text at a "~", and read no name from an empty one. Runs start
// in a room of zone 30 (tests/shell/scenario.h); screen rows are 1-based absolute.
#include <gtest/gtest.h>

#include "shell/scenario.h"

namespace {

using namespace scenario;
namespace key = console::key;

using serverrules = zone30dir;

// The record of room vnum in a zone file's text, from its "#" line to the line before the
// next record or the end marker; "" when there is none.
std::string recordof(const std::string& file, long vnum) {
  const std::string head = "#" + std::to_string(vnum) + "\n";
  std::size_t from = file.rfind(head, 0) == 0 ? 0 : file.find("\n" + head);
  if (from == std::string::npos) return {};
  if (from != 0) ++from;
  std::size_t to = file.find("\n#", from);
  if (to == std::string::npos) to = file.find("\n$", from);
  return to == std::string::npos ? file.substr(from) : file.substr(from, to + 1 - from);
}

const script openexits = {"edit\r", key::down, key::down, key::down, key::enter};
const script openname = {"edit\r", key::down, key::enter};

script operator+(script a, const script& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::string gatehouse = "#3000\nGatehouse~\nA small gatehouse.\n~\n30 0 0\nD0\nYou see the courtyard.\n~\n~\n0 0 3001\n"
                              "D1\n~\n~\n0 0 3005\nS\n";
const std::string well = "#3002\nWell~\nA deep well.\n~\n30 0 0\nS\n";
// The courtyard with a new exit north to 3003, the lowest free number.
const std::string courtyardnorth = "#3001\nCourtyard~\nA quiet courtyard.\n~\n30 0 1\nD0\n~\n~\n0 -1 3003\n"
                                   "D2\n~\n~\n0 0 3000\nS\n";

TEST_F(serverrules, TheSavedRecordIsWhatTheServersRead) {
  const struct {
    const char* name;
    std::string start;
    script keys;                      // to the moment the screen is looked at
    std::vector<std::string> shown;   // texts the screen holds then
    script rest;                      // from there back to the command line
    std::vector<std::pair<long, std::string>> records;  // records saved, "" for none
  } cases[] = {
      {"An exit made from its description leads nowhere and has no key", "3002",
       openexits + script{key::enter, key::esc}, {"\xFE North -1    --  --"}, {key::esc, key::esc},
       {{3002, "#3002\nWell~\nA deep well.\n~\n30 0 0\nD0\n~\n~\n0 -1 -1\nS\n"}}},
      {"The room page shows such an exit as leading nowhere", "3002",
       openexits + script{key::enter, key::esc, key::esc, key::esc}, {"{North}"}, {},
       {{3002, "#3002\nWell~\nA deep well.\n~\n30 0 0\nD0\n~\n~\n0 -1 -1\nS\n"}}},
      {"An exit made from its link has no key", "3002", openexits + script{key::right, key::enter, "3001\r"},
       {"\xFE North 3001  --  --"}, {key::esc, key::esc},
       {{3002, "#3002\nWell~\nA deep well.\n~\n30 0 0\nD0\n~\n~\n0 -1 3001\nS\n"}}},
      {"dig and link make exits without a key", "3002", {"dig n\r", "link e 3000\r"}, {}, {},
       {{3002, "#3002\nWell~\nA deep well.\n~\n30 0 0\nD0\n~\n~\n0 -1 3003\nD1\n~\n~\n0 -1 3000\nS\n"},
        {3003, "#3003\nAn unfinished room~\n~\n30 0 0\nD2\n~\n~\n0 -1 3002\nS\n"},
        {3000, "#3000\nGatehouse~\nA small gatehouse.\n~\n30 0 0\nD0\nYou see the courtyard.\n~\n~\n0 0 3001\n"
               "D1\n~\n~\n0 0 3005\nD3\n~\n~\n0 -1 3002\nS\n"}}},
      {"A typo in a link is refused and the link kept", "3000", openexits + script{key::right, key::enter, "30x1\r"},
       {"'30x1' is not a room number."}, {key::esc, key::esc}, {{3000, gatehouse}}},
      {"A word in the link of a missing exit makes no exit", "3002",
       openexits + script{key::right, key::enter, "abc\r"}, {"'abc' is not a room number."}, {key::esc, key::esc},
       {{3002, well}}},
      {"A typo in a key is refused and the key kept", "3000", openexits + script{key::left, key::enter, "7x\r"},
       {"'7x' is not a key number."}, {key::esc, key::esc}, {{3000, gatehouse}}},
      {"A typo in goto's number goes nowhere", "3005", {"goto 3001x\r"}, {"'3001x' is not a room number."}, {}, {}},
      {"Walking proposes the lowest free number, copies the template without its exits and leads back",
       "3001", {"n\r"}, {"Create new room [3003/(n)o]?"}, {"\r", "3005\r"},
       {{3001, courtyardnorth},
        {3003, "#3003\nHall of Echoes~\n" + hall_description() + "~\n30 d 0\nD2\n~\n~\n0 -1 3001\n"
               "E\nsign board~\nThe sign reads: welcome.\n~\nE\nold chest~\nA dusty chest.\n~\nS\n"}}},
      {"\"n\" at the copy question builds a blank room joined both ways", "3001", {"n\r", "\r", "n"},
       {"An unfinished room [3003] [CITY]"}, {},
       {{3001, courtyardnorth}, {3003, "#3003\nAn unfinished room~\n~\n30 0 1\nD2\n~\n~\n0 -1 3001\nS\n"}}},
      {"A typo in dig's number builds nothing", "3002", {"dig n 3003x\r"}, {"'3003x' is not a room number."}, {},
       {{3002, well}, {3003, ""}}},
      {"An empty room name keeps the old one", "3000", openname + script{key::esc, "\r"}, {}, {key::esc},
       {{3000, gatehouse}}},
      {"A \"~\" in a room name is refused with a message on the bottom row", "3000", openname + script{" ~"},
       {" No \"~\" in names and keywords: the servers end them there."}, {"Gate\r", key::esc},
       {{3000, "#3000\nGatehouse Gate~" + gatehouse.substr(gatehouse.find("~") + 1)}}},
      {"A \"~\" in door keywords is refused", "3000", openexits + script{key::right, key::right, key::enter, "oak ~"},
       {" No \"~\" in names and keywords: the servers end them there."}, {"door\r", key::esc, key::esc},
       {{3000, "#3000\nGatehouse~\nA small gatehouse.\n~\n30 0 0\nD0\nYou see the courtyard.\n~\noak door~\n1 0 3001\n"
               "D1\n~\n~\n0 0 3005\nS\n"}}},
      {"A \"~\" in a text of a three-field zone is refused", "3000",
       {"edit\r", key::down, key::down, key::enter, "~"},
       {" No \"~\" in a CircleMUD zone's texts: the server ends them there."}, {"Old ", key::esc, key::esc},
       {{3000, "#3000\nGatehouse~\nOld A small gatehouse.\n~\n30 0 0\nD0\nYou see the courtyard.\n~\n~\n0 0 3001\n"
               "D1\n~\n~\n0 0 3005\nS\n"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write("30.wld", zone30());
    from(c.start, c.keys);
    for (const std::string& text : c.shown) EXPECT_TRUE(shows(text)) << text << "\n" << ::testing::PrintToString(rows(1, 25));

    write("30.wld", zone30());
    logreset();
    script all = script{"30\r", c.start + "\r"} + c.keys + c.rest + script{"quit\r", "y", "y", "x"};
    ASSERT_TRUE(run(all)) << "the run did not end";
    EXPECT_EQ(left_over, 0u);
    const std::string saved = read("30.wld");
    for (const auto& [vnum, text] : c.records) EXPECT_EQ(recordof(saved, vnum), text) << vnum;
    EXPECT_EQ(logtext().find("~"), std::string::npos) << "nothing is told about a \"~\" after the save";
  }
}

}  // namespace
