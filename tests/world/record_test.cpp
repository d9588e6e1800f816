// One room as a record of a zone file: what the reader makes of its lines, how many lines it
// counts, what it logs, and what the writer produces.
#include <random>

#include "core/log.h"
#include "world/format.h"
#include "world/worldtest.h"

namespace {

// Feeds zone-file text to a room's load and checks the number it returns, its line count, the log
// and the filled fields, then runs save and compares the text or reads it back. The fixture's
// read() ties this together: it returns a readout holding the result, the line count and the room,
// which exists even when the load failed. A result of 0 or more is the room's number, -1 the end
// marker, -2 no record left and -3 a malformed one. Rooms point at the fixture's table, and the
// log is shared within a test, so loops that expect messages reset it first.
struct readout {
  std::int32_t result = 0;
  int lines = 0;
  std::unique_ptr<troom> room;
};

// Gives each test its own table and a one-call way to load a single record. A test that needs two
// reads gets two independent rooms on the same table.
class record : public worldtest {
 protected:
  // Loads into a room numbered -1, so a vnum seen afterwards came from the text. The default zone
  // of -1 likewise leaves the zone open; a test that passes 30 starts with it settled. The line
  // count starts at 0 for each call, so it covers this record alone.
  readout read(const std::string& text, std::int16_t zone = -1) {
    readout out;
    linereader in(text);
    out.room = std::make_unique<troom>(-1, zone, &world);
    out.result = out.room->load(in, out.lines);
    return out;
  }
  // Rooms made by read() and fullroom() keep a pointer to this table. As a fixture member it
  // outlives the rooms local to a test body.
  wld_table world;
};

// The shortest record with a description line: six lines, the last being "S". Cases below cut its
// final two characters, "S\n", to get a record of five lines that is still open for exits and
// extras.
const std::string hall = "#3001\nHall~\nA hall.\n~\n30 0 0\nS\n";

// Pins the defaults of everything the record does not mention: no exits, no extras, and -1 as the
// last used extra slot. The description gets one colour byte per character, its line break
// included, so "A hall.\n" needs eight.
TEST_F(record, smallestroom) {
  readout r = read(hall);
  ASSERT_EQ(r.result, 3001);
  EXPECT_EQ(r.lines, 6);
  EXPECT_EQ(r.room->vnum, 3001);
  EXPECT_EQ(r.room->roomname, "Hall");
  EXPECT_EQ(r.room->roomdescription, "A hall.\n");
  EXPECT_EQ(r.room->roomdescription_colors, std::string(8, '\x0B'));
  EXPECT_EQ(r.room->roombitv, 0);
  EXPECT_EQ(r.room->sectortype, 0);
  EXPECT_EQ(r.room->roomextrasused, -1);
  for (const auto& e : r.room->dirfield) EXPECT_EQ(e, nullptr);
  for (const auto& x : r.room->roomextra) EXPECT_EQ(x, nullptr);
  EXPECT_EQ(logtext(), "");
}

// One row of the table below. The line count includes the line on which reading stopped, and log
// is the entire expected log text, so an empty string demands that nothing was logged.
struct outcome {
  const char* label;
  std::string text;
  std::int32_t result;
  int lines;
  std::string log;
};

TEST_F(record, resultslinesandmessages) {
  const outcome cases[] = {
      {"end marker", "$\n", -1, 1, ""},
      {"end marker after blank lines", "\n\n$~junk\n", -1, 3, ""},
      {"nothing left", "", -2, 0, ""},
      {"only blank lines", "\n\n\n", -2, 3, ""},
      {"no newline on the S line", "#3001\nHall~\nA hall.\n~\n30 0 0\nS", 3001, 6, ""},
      {"rest of the S line ignored", "#3001\nHall~\n~\n30 0 0\nSjunk\nnext\n", 3001, 5, ""},
      {"highest number", "#65534\nX~\n~\n655 0 0\nS\n", 65534, 5, ""},
      {"number zero", "#0\nX~\n~\n0 0 0\nS\n", 0, 5, ""},
      {"number too big", "#65535\nX~\n~\n655 0 0\nS\n", -3, 1, ""},
      {"number -1", "#-1\nX~\n~\n0 0 0\nS\n", -3, 1, ""},
      {"number -2", "#-2\nX~\n~\n0 0 0\nS\n", -3, 1, ""},
      {"number -3", "#-3\nX~\n~\n0 0 0\nS\n", -3, 1, ""},
      {"no number", "#x\nX~\n~\n0 0 0\nS\n", -3, 1, ""},
      {"other first line", "Hall~\n", -3, 1, ""},
      {"blank after the tilde", "#3001\nHall~ \nA hall.\n~\n30 0 0\nS\n", 3001, 6, ""},
      {"name without tilde", "#3001\nHall\n", -3, 2, ""},
      {"flags line short", "#3001\nHall~\n~\n30 0\nS\n", -3, 4, ""},
      {"flags word too big", "#3001\nHall~\n~\n30 4294967296 0\nS\n", -3, 4, ""},
      {"sector too big", "#3001\nHall~\n~\n30 0 40000\nS\n", -3, 4, ""},
      {"direction 6", hall.substr(0, hall.size() - 2) + "D6\n~\n~\n0 0 3002\nS\n", -3, 6, ""},
      {"direction -1", hall.substr(0, hall.size() - 2) + "D-1\n~\n~\n0 0 3002\nS\n", -3, 6, ""},
      {"direction letter", hall.substr(0, hall.size() - 2) + "Dx\n~\n~\n0 0 3002\nS\n", -3, 6, ""},
      {"unexpected section line", hall.substr(0, hall.size() - 2) + "X\nS\n", -3, 6, ""},
      {"exit numbers short", hall.substr(0, hall.size() - 2) + "D0\n~\n~\n0 0\nS\n", -3, 9, ""},
      {"exit keywords without tilde", hall.substr(0, hall.size() - 2) + "D0\n~\nkw\n", -3, 8, ""},
      {"extra keywords without tilde", hall.substr(0, hall.size() - 2) + "E\nkw\n", -3, 7, ""},
      {"ends after the number", "#3001\n", -3, 1, ""},
      {"ends after the name", "#3001\nHall~\n", -3, 2, ""},
      {"ends in the description", "#3001\nHall~\nA hall.\n", -3, 3, ""},
      {"ends after the flags", "#3001\nHall~\n~\n30 0 0\n", -3, 4, ""},
      {"ends in an exit", "#3001\nHall~\n~\n30 0 0\nD0\nNorth.\n", -3, 6, ""},
      {"ends before the exit numbers", "#3001\nHall~\n~\n30 0 0\nD0\n~\nkw~\n", -3, 7, ""},
      {"ends in an extra", "#3001\nHall~\n~\n30 0 0\nE\nkw~\nText.\n", -3, 7, ""},
      {"wrong door flag", "#3001\nHall~\n~\n30 0 0\nD0\n~\n~\n3 0 3002\nS\n", 3001, 9,
       "Incorrect door flag in room 3001,resetted to 0.\n"},
      {"negative door flag", "#3001\nHall~\n~\n30 0 0\nD0\n~\n~\n-1 0 3002\nS\n", 3001, 9,
       "Incorrect door flag in room 3001,resetted to 0.\n"},
      {"exit given twice", "#3001\nHall~\n~\n30 0 0\nD2\n~\n~\n0 0 3002\nD2\n~\n~\n0 0 3003\nS\n", 3001, 13,
       "Exit D2 given twice in room 3001, line 9; the later one replaces the earlier.\n"},
      {"colour code cut short", "#3001\nHall~\nA hall &r~\n30 0 0\nS\n", 3001, 5, "Error in parsing colors\n"},
      {"crlf line ends", "#3001\r\nHall~\r\nA hall.\r\n~\r\n30 0 0\r\nS\r\n", 3001, 6, ""},
  };
  for (const auto& c : cases) {
    // The log gathers text across reads, so without this a message from one row would show up in
    // the next row's comparison.
    logreset();
    readout r = read(c.text);
    // These checks do not stop the loop, so one run reports every failing row; the label tells
    // which row it was.
    EXPECT_EQ(r.result, c.result) << c.label;
    EXPECT_EQ(r.lines, c.lines) << c.label;
    EXPECT_EQ(logtext(), c.log) << c.label;
  }
}

// A flags word as it stands in the file and the 32 bits it must become, held as a signed number.
struct flagscase {
  const char* word;
  std::int32_t bits;
};

TEST_F(record, flagswordlettersordigits) {
  // A word of digits is taken as a number, any other as letters: "kd" is 1024 + 8 = 1032, while
  // the digit in "a1" adds nothing. Numbers fill all 32 bits, so 2147483648 sets only the top bit
  // and reads as INT32_MIN, and 4294967295 reads as -1. One more, 4294967296, is refused in the
  // table above.
  const flagscase cases[] = {
      {"ad", 9}, {"9", 9}, {"0", 0}, {"a1", 1}, {"kd", 1032}, {"2147483648", INT32_MIN}, {"4294967295", -1},
  };
  for (const auto& c : cases) {
    // The sector behind the word is the same in each row, which shows that the word was consumed
    // whole and the next field still lined up.
    readout r = read(std::string("#3001\nHall~\n~\n30 ") + c.word + " 12\nS\n");
    ASSERT_EQ(r.result, 3001) << c.word;
    EXPECT_EQ(r.room->roombitv, c.bits) << c.word;
    EXPECT_EQ(r.room->sectortype, 12) << c.word;
  }
}

// Blank lines between the lines of a text are its own, in every description; before the
// structural lines they are passed over.
TEST_F(record, blanklineskeptinalldescriptions) {
  readout r = read(
      "\n#3001\n\nHall~\nOne.\n\nTwo.\n\n~\n\n30 d 1\n\n"
      "D0\n\nLook north.\n\nStill north.\n~\n\ndoor~\n\n1 7 3002\n\n"
      "E\n\nsign~\n\nIt says:\n\nhello\n~\n\nS\n");
  ASSERT_EQ(r.result, 3001);
  // Blank lines count whether they are kept or passed over: 12 lines up to the one after the
  // flags, 11 for the exit and its blanks, and 10 from "E" to "S" make 33.
  EXPECT_EQ(r.lines, 33);
  EXPECT_EQ(r.room->roomname, "Hall");
  EXPECT_EQ(r.room->roomdescription, "One.\n\nTwo.\n\n");
  ASSERT_NE(r.room->dirfield[0], nullptr);
  // The blank line right after "D0" belongs to the description, since the text begins directly
  // below that line. The blank before "door~" comes after the closing "~" and is dropped.
  EXPECT_EQ(r.room->dirfield[0]->description, "\nLook north.\n\nStill north.\n");
  EXPECT_EQ(r.room->dirfield[0]->keywordlist, "door");
  ASSERT_NE(r.room->roomextra[0], nullptr);
  EXPECT_EQ(r.room->roomextra[0]->keywordlist, "sign");
  EXPECT_EQ(r.room->roomextra[0]->description, "\nIt says:\n\nhello\n");
  EXPECT_EQ(r.room->roomextrasused, 0);
}

TEST_F(record, exitfields) {
  // The exits stand in the order 0, 1, 5, 3, so the reader must file each by its number and not by
  // its position. The first one leads out of the zone, to 3105, yet the zone must come out as 30
  // and not 31.
  readout r = read(
      "#3001\nHall~\n~\n30 0 0\n"
      "D0\nA &rred&w door.\n~\noak door~\n1 40000 3105\n"
      "D1\n~\nwindow~\n0 0 -1\n"
      "D5\n~\n~\n2 -1 2950\n"
      "D3\n~\n~\n0 0 3002\n"
      "S\n");
  ASSERT_EQ(r.result, 3001);
  EXPECT_EQ(r.room->zonenumber, 30) << "the first exit settles the zone";
  const tdirfield* north = r.room->dirfield[0].get();
  ASSERT_NE(north, nullptr);
  EXPECT_EQ(north->description, "A red door.\n");
  // One hex digit per character of the plain text: the codes themselves are gone, "red" has colour
  // 4, and the rest, line break included, has 7.
  EXPECT_EQ(hexcolors(north->description_colors), "774447777777");
  EXPECT_EQ(north->keywordlist, "oak door");
  EXPECT_EQ(north->doorflag, 1);
  EXPECT_EQ(north->keynumber, 40000);
  EXPECT_EQ(north->roomlinked, 3105);
  // The relative number is the target less the zone's first number, 30 * 100: 3105 gives 105, 3002
  // gives 2, and 2950, in an earlier zone, gives -50. An exit that leads nowhere gets 0 instead of
  // a computed value.
  EXPECT_EQ(north->rroomlinked, 105);
  ASSERT_NE(r.room->dirfield[1], nullptr);
  EXPECT_EQ(r.room->dirfield[1]->roomlinked, -1);
  EXPECT_EQ(r.room->dirfield[1]->rroomlinked, 0);
  EXPECT_EQ(r.room->dirfield[1]->description, "");
  // An empty text that was read has a colour array that is present but empty. An absent array
  // would fail this comparison.
  EXPECT_EQ(r.room->dirfield[1]->description_colors, std::string());
  ASSERT_NE(r.room->dirfield[5], nullptr);
  EXPECT_EQ(r.room->dirfield[5]->doorflag, 2);
  EXPECT_EQ(r.room->dirfield[5]->keynumber, -1);
  EXPECT_EQ(r.room->dirfield[5]->rroomlinked, -50);
  EXPECT_EQ(r.room->dirfield[3]->rroomlinked, 2);
  EXPECT_EQ(r.room->dirfield[2], nullptr);
  EXPECT_EQ(r.room->dirfield[4], nullptr);
}

// The second block replaces the whole exit, not just the parts it fills: the door flag drops from
// 1 back to 0 along with the new texts and target.
TEST_F(record, laterexitblockreplacestheearlier) {
  readout r = read("#3001\nHall~\n~\n30 0 0\nD2\nFirst.\n~\none~\n1 5 3002\nD2\nSecond.\n~\ntwo~\n0 0 3003\nS\n");
  ASSERT_EQ(r.result, 3001);
  ASSERT_NE(r.room->dirfield[2], nullptr);
  EXPECT_EQ(r.room->dirfield[2]->description, "Second.\n");
  EXPECT_EQ(r.room->dirfield[2]->keywordlist, "two");
  EXPECT_EQ(r.room->dirfield[2]->doorflag, 0);
  EXPECT_EQ(r.room->dirfield[2]->roomlinked, 3003);
}

// Builds a record with count extras, each with its index in keyword and text so that order can be
// checked. It has 4 lines of head, 4 per extra and the "S", so 11 extras make 49 lines.
std::string extras(int count) {
  std::string text = "#3001\nHall~\n~\n30 0 0\n";
  for (int i = 0; i < count; ++i) text += "E\nk" + std::to_string(i) + "~\nThing " + std::to_string(i) + ".\n~\n";
  return text + "S\n";
}

TEST_F(record, tenextradescriptionsfit) {
  readout r = read(extras(10));
  ASSERT_EQ(r.result, 3001);
  // The value is the index of the last used slot, not a count, so ten extras give 9 and none give
  // -1.
  EXPECT_EQ(r.room->roomextrasused, 9);
  for (int i = 0; i < extra_count; ++i) {
    ASSERT_NE(r.room->roomextra[i], nullptr);
    EXPECT_EQ(r.room->roomextra[i]->keywordlist, "k" + std::to_string(i));
  }
}

TEST_F(record, anynumberofextradescriptions) {
  // The servers keep a room's extra descriptions in a list of any length (tbaMUD's 118.wld
  // has a room of 18): every one is read, in order, written back as read and copied.
  for (const int count : {11, 18, 40}) {
    const std::string text = extras(count);
    readout r = read(text, 30);
    ASSERT_EQ(r.result, 3001) << count;
    EXPECT_EQ(r.lines, 5 + 4 * count) << count;
    EXPECT_EQ(r.room->roomextrasused, count - 1) << count;
    // Checked before the loop because it indexes up to count - 1. The slots may outnumber the
    // extras, so only a lower bound is asked for.
    ASSERT_GE(r.room->roomextra.size(), static_cast<std::size_t>(count)) << count;
    for (int i = 0; i < count; ++i) {
      ASSERT_NE(r.room->roomextra[i], nullptr) << count << " " << i;
      EXPECT_EQ(r.room->roomextra[i]->keywordlist, "k" + std::to_string(i)) << count;
    }
    std::string out;
    r.room->save(out);
    EXPECT_EQ(out, text) << count;
    const troom copy(*r.room);
    std::string copied;
    // This saves a copy of a copy, so extras lost in either step would show in the text.
    troom(copy).save(copied);
    EXPECT_EQ(copied, text) << count;
    EXPECT_EQ(logtext(), "") << count;
  }
}

// Guards against fixed line buffers: names of 5000 and lines of 9000 characters must arrive uncut.
// A line split by a buffer would also raise the count above 11.
TEST_F(record, linesofanylength) {
  const std::string name(5000, 'n');
  const std::string line(9000, 'd');
  readout r = read("#3001\n" + name + "~\n" + line + "\n~\n30 0 0\nD0\n" + line + "\n~\n" + name + "~\n0 0 3002\nS\n");
  ASSERT_EQ(r.result, 3001);
  EXPECT_EQ(r.lines, 11);
  EXPECT_EQ(r.room->roomname, name);
  EXPECT_EQ(r.room->roomdescription, line + "\n");
  EXPECT_EQ(r.room->dirfield[0]->description, line + "\n");
  EXPECT_EQ(r.room->dirfield[0]->keywordlist, name);
}

// The carriage returns belong to the line ends here and must not reach the name or the
// description. They are not dropped everywhere: the random test further down expects those inside
// its texts to come back.
TEST_F(record, crlfreadsasnewlines) {
  readout r = read("#3001\r\nHall~\r\nOne.\r\n\r\nTwo.\r\n~\r\n30 0 0\r\nS\r\n");
  ASSERT_EQ(r.result, 3001);
  EXPECT_EQ(r.room->roomname, "Hall");
  EXPECT_EQ(r.room->roomdescription, "One.\n\nTwo.\n");
}

// --- writing ---

std::unique_ptr<troom> fullroom(wld_table* world) {
  // A room built by hand, with gaps between its slots and its last-used extra index still at -1.
  // Both extras are nevertheless expected in the output, so the writer has to go by the filled
  // slots.
  auto room = std::make_unique<troom>(3004, 30, world);
  room->setroomname("Toll House");
  room->roomdescription = "A &counting table.\n~ not an end\n";
  // One byte per character: 19 for the first line with its break, 2 for "~ " in another colour,
  // and 11 for "not an end" with its break.
  room->roomdescription_colors = std::string(19, '\x0B') + std::string(2, '\x0E') + std::string(11, '\x0B');
  // Bits 0, 3 and 21, which the writer turns into the letters "adv".
  room->roombitv = 9 | (1 << 21);
  room->sectortype = 7;
  auto exit = std::make_unique<tdirfield>();
  exit->description = "Door.\n";
  exit->description_colors = std::string(6, '\x07');
  exit->keywordlist = "door oak";
  exit->doorflag = 1;
  exit->keynumber = 40000;
  exit->roomlinked = 3002;
  room->dirfield[3] = std::move(exit);
  room->dirfield[0] = std::make_unique<tdirfield>();
  room->dirfield[0]->roomlinked = -1;
  room->roomextra[4] = std::make_unique<troomextra>();
  room->roomextra[4]->keywordlist = "ledgers";
  room->roomextra[4]->description = "Tolls.\n";
  room->roomextra[4]->description_colors = std::string("\x04\x04\x04\x04\x04\x07\x07", 7);
  room->roomextra[1] = std::make_unique<troomextra>();
  room->roomextra[1]->keywordlist = "hatch";
  return room;
}

TEST_F(record, savewritesthewholerecord) {
  auto room = fullroom(&world);
  // Text already in the string must survive, since save appends. That lets several records be
  // written into one string.
  std::string out = "before\n";
  EXPECT_EQ(room->save(out), 1);
  // Exits and extras come out in slot order, although slots 3 and 4 were filled before 0 and 1.
  // The colour code ahead of the "~" keeps it from opening its line, where it would end the text.
  // The bare exit shows the defaults written out: no door, key -1, target -1.
  EXPECT_EQ(out,
            "before\n"
            "#3004\n"
            "Toll House~\n"
            "A &C&counting table.\n&Y~ &Cnot an end\n"
            "~\n"
            "30 adv 7\n"
            "D0\n"
            "~\n"
            "~\n"
            "0 -1 -1\n"
            "D3\n"
            "Door.\n"
            "~\n"
            "door oak~\n"
            "1 40000 3002\n"
            "E\n"
            "hatch~\n"
            "~\n"
            "E\n"
            "ledgers~\n"
            "&rTolls&w.\n"
            "~\n"
            "S\n");
}

TEST_F(record, savedroomreadsbackthesame) {
  auto room = fullroom(&world);
  std::string out;
  room->save(out);
  readout r = read(out);
  ASSERT_EQ(r.result, 3004);
  EXPECT_EQ(r.lines, 23);
  EXPECT_EQ(r.room->roomname, room->roomname);
  EXPECT_EQ(r.room->roomdescription, room->roomdescription);
  // Compared as hex digits, so a failure prints a readable row instead of control characters.
  EXPECT_EQ(hexcolors(r.room->roomdescription_colors), hexcolors(room->roomdescription_colors));
  EXPECT_EQ(r.room->roombitv, room->roombitv);
  EXPECT_EQ(r.room->sectortype, 7);
  EXPECT_EQ(r.room->dirfield[3]->keynumber, 40000);
  EXPECT_EQ(r.room->dirfield[3]->keywordlist, "door oak");
  EXPECT_EQ(r.room->dirfield[0]->roomlinked, -1);
  // Extras come back packed from slot 0, in slot order.
  EXPECT_EQ(r.room->roomextra[0]->keywordlist, "hatch");
  EXPECT_EQ(r.room->roomextra[1]->keywordlist, "ledgers");
  EXPECT_EQ(hexcolors(r.room->roomextra[1]->description_colors), "4444477");
  EXPECT_EQ(logtext(), "");
  std::string again;
  r.room->save(again);
  EXPECT_NE(again.find("#3004\n"), std::string::npos);
}

// The writer supplies the missing line break, as the closing "~" must start a line of its own. The
// text therefore comes back one character longer than it was, the one case here where a round trip
// changes it.
TEST_F(record, descriptionwithoutfinalnewlinestillendsonitsownline) {
  troom room(3001, 30, &world);
  room.roomdescription = "No newline";
  room.roomdescription_colors = std::string(10, '\x0B');
  std::string out;
  room.save(out);
  EXPECT_EQ(out, "#3001\n~\nNo newline\n~\n30 0 0\nS\n");
  readout r = read(out);
  ASSERT_EQ(r.result, 3001);
  EXPECT_EQ(r.room->roomdescription, "No newline\n");
}

// Random descriptions, blank lines and carriage returns included, come back from a written
// record unchanged.
TEST_F(record, randomdescriptionsroundtrip) {
  // A fixed seed keeps the texts the same from run to run, so a failing round can be repeated.
  std::mt19937 rng(7);
  const std::string alphabet = "ab &~\n\n\r#$SDE.";
  std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1);
  std::uniform_int_distribution<int> length(0, 30);
  std::uniform_int_distribution<int> color(1, 15);
  auto randomtext = [&]() {
    std::string text;
    for (int n = length(rng); n > 0; --n) text += alphabet[static_cast<std::size_t>(pick(rng))];
    // Without a final line break the writer would add one and the comparison would fail for a
    // reason this test is not about. Empty texts stay empty.
    if (!text.empty() && text.back() != '\n') text += '\n';
    std::string colors;
    // Each character draws its own colour, line breaks too, so codes can fall anywhere, including
    // right before a "~", "&" or "#".
    for (std::size_t i = 0; i < text.size(); ++i) colors += static_cast<char>(color(rng));
    return std::make_pair(text, colorarray(colors));
  };
  for (int round = 0; round < 300; ++round) {
    troom room(3001, 30, &world);
    std::tie(room.roomdescription, room.roomdescription_colors) = randomtext();
    room.dirfield[2] = std::make_unique<tdirfield>();
    std::tie(room.dirfield[2]->description, room.dirfield[2]->description_colors) = randomtext();
    room.roomextra[0] = std::make_unique<troomextra>();
    std::tie(room.roomextra[0]->description, room.roomextra[0]->description_colors) = randomtext();
    std::string out;
    room.save(out);
    readout r = read(out);
    // Stops at the first failing round and prints the written record, which is what is needed to
    // reproduce it.
    ASSERT_EQ(r.result, 3001) << out;
    ASSERT_EQ(r.room->roomdescription, room.roomdescription) << out;
    ASSERT_EQ(hexcolors(r.room->roomdescription_colors), hexcolors(room.roomdescription_colors)) << out;
    ASSERT_EQ(r.room->dirfield[2]->description, room.dirfield[2]->description) << out;
    ASSERT_EQ(hexcolors(r.room->dirfield[2]->description_colors), hexcolors(room.dirfield[2]->description_colors)) << out;
    ASSERT_EQ(r.room->roomextra[0]->description, room.roomextra[0]->description) << out;
    ASSERT_EQ(hexcolors(r.room->roomextra[0]->description_colors), hexcolors(room.roomextra[0]->description_colors)) << out;
    ASSERT_EQ(logtext(), "") << out;
  }
}

}  // namespace
