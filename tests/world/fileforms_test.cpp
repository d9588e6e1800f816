// Zone files in the forms the servers write and read: six-field flags lines, trigger lines,
// texts ending on their last line, literal "&", blank lines in every text, other end lines,
// comment lines, line ends and spacing. For each: what is read, that an unchanged save gives
// the file back byte for byte, and that after one edit only that room's lines change, in its
// file's forms.
#include <functional>

#include "world/zonecompare.h"
#include "world/zonefile.h"
#include "world/worldtest.h"

namespace {

struct formcase {
  const char* name;
  const char* file;  // the file's name, which gives the zone
  std::string text;
  std::string log;
  std::function<void(twldfile&)> check;  // the rooms as read
  std::function<void(twldfile&)> edit;   // one change to one room
  std::string edited;                    // the file saved after it
};

troom& roomof(twldfile& file, int vnum) {
  troom* room = room_at(file.items, vnum - 100 * file.zonenumber);
  if (room == nullptr) throw std::runtime_error("no room " + std::to_string(vnum));
  return *room;
}

std::string crlf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// The ferry of a tbaMUD zone: six-field flags lines, a hidden door, trigger lines after "S"
// with a blank line between them, a text that ends on its last line, "$~" at the end.
const std::string ferry =
    "#5600\n"
    "The Ferry Landing~\n"
    "   Tarred planks creak under your feet.  A bell hangs from\n"
    "a post by the water.\n"
    "~\n"
    "56 ad 0 0 0 1\n"
    "D0\n"
    "The ferry waits to the north.\n"
    "~\n"
    "ferry~\n"
    "3 -1 5601\n"
    "E\n"
    "bell post~\n"
    "A brass bell, green with age.\n"
    "~\n"
    "S\n"
    "T 5600\n"
    "\n"
    "T 5602\n"
    "#5601\n"
    "On the Ferry~\n"
    "The deck rocks gently.~\n"
    "56 0 0 0 0 6\n"
    "D2\n"
    "~\n"
    "~\n"
    "4 5600 5600\n"
    "S\n"
    "$~\n";

// Flag words of tbaMUD files: letters "a" to "z" and "A" to "F", numbers, and "0".
const std::string vault =
    "#5700\n"
    "Vault~\n"
    "A vault.\n"
    "~\n"
    "57 8 0 0 0 0\n"
    "S\n"
    "#5701\n"
    "Crypt~\n"
    "A crypt.\n"
    "~\n"
    "57 zA b 0 c 0\n"
    "S\n"
    "#5702\n"
    "Ossuary~\n"
    "Bones.\n"
    "~\n"
    "57 0 0 0 0 0\n"
    "S\n"
    "$\n";

// A tavern of a CircleMUD zone: a blank after a name's "~", literal "&", blank lines in an exit
// description, keywords with their "~" on the next line, a text that ends on its last line.
const std::string tavern =
    "#3000\n"
    "The Tavern \"Hide & Tooth\"~ \n"
    "You stand in a smoky tavern.  A sign reads \"Ale & Bread\".\n"
    "~\n"
    "30 d 0\n"
    "D1\n"
    "\n"
    "The street lies east.\n"
    "\n"
    "It is busy.\n"
    "~\n"
    "door\n"
    "~\n"
    "1 -1 3001\n"
    "E\n"
    "sign~\n"
    "Ale & Bread, two coppers.~\n"
    "S\n"
    "#3001\n"
    "Market Street~\n"
    "Stalls line the street.\n"
    "~\n"
    "30 0 1\n"
    "S\n"
    "$\n";

// Blanks after the "~" that ends a text (CircleMUD's reader ends a text at its "~" and drops
// the rest of that line).
const std::string cellar =
    "#3000\n"
    "Cellar~\n"
    "Damp and dark.~  \n"
    "30 0 0\n"
    "D5\n"
    "A ladder leads up.~ \n"
    "~\n"
    "0 -1 3001\n"
    "E\n"
    "ladder~\n"
    "Old rungs.~\t\n"
    "S\n"
    "#3001\n"
    "Kitchen~\n"
    "Pots.\n"
    "~\n"
    "30 0 0\n"
    "S\n"
    "$\n";

// A tbaMUD room whose description holds a line ending in "~" and a blank: tbaMUD's reader ends
// a text only at a "~" that ends its line, so this one is text.
const std::string signpost =
    "#5800\n"
    "Signpost~\n"
    "A sign reads: ~ \n"
    "Welcome.\n"
    "~\n"
    "58 0 0 0 0 1\n"
    "S\n"
    "$\n";

// The same where the lines after a description so ended would also read as the rest of a
// record (flags line "0 -1 9001"): the "~" ends it all the same.
const std::string landing =
    "#9000\n"
    "Landing~\n"
    "Damp.~  \n"
    "90 0 0\n"
    "D0\n"
    "North exit.~ \n"
    "~\n"
    "0 -1 9001\n"
    "S\n"
    "#9001\n"
    "Hall~\n"
    "~\n"
    "90 0 0\n"
    "S\n"
    "$\n";

const std::string plainroom =
    "#3002\n"
    "Alley~\n"
    "A narrow alley.\n"
    "~\n"
    "30 0 1\n"
    "S\n";

// Odd spacing and trailing blanks, comment lines between records and before the first one.
const std::string spaced =
    "* Zone 30, the docks.\n"
    "\n"
    "#3000\n"
    "Quay~\n"
    "Gulls.   \n"
    "~\n"
    "30   0    0  \n"
    "D0\n"
    "~\n"
    "~\n"
    "0  -1    3002\n"
    "S   \n"
    "\n"
    "* the alley\n" +
    plainroom + "\n$\n\n";

// The end lines the servers also take, with what follows them.
const std::string endings_99999 = plainroom + "#99999\n$~\nnotes after the end\n";
const std::string endings_220 = plainroom + "#22000\n$~\n";

const std::string renamedalley =
    "#3002\n"
    "Back Alley~\n"
    "A narrow alley.\n"
    "~\n"
    "30 0 1\n"
    "S\n";

void rename(twldfile& file, int vnum, const char* name) { roomof(file, vnum).roomname = name; }

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("fixture lacks: " + from);
  return text.replace(at, from.size(), to);
}

const formcase cases[] = {
    {"tbaMUD: six fields, a hidden door, triggers, a text ended on its last line, $~", "56.wld", ferry, "",
     [](twldfile& f) {
       troom& landing = roomof(f, 5600);
       EXPECT_TRUE(tbamudroom(landing));
       EXPECT_EQ(landing.roombitv, 9);
       EXPECT_EQ(landing.morebitv, (std::array<std::uint32_t, 3>{0, 0, 0}));
       EXPECT_EQ(landing.sectortype, 1);
       EXPECT_EQ(landing.triggers, (std::vector<std::int32_t>{5600, 5602}));
       ASSERT_NE(landing.dirfield[0], nullptr);
       EXPECT_EQ(landing.dirfield[0]->doorflag, 3);
       troom& deck = roomof(f, 5601);
       EXPECT_EQ(deck.roomdescription, "The deck rocks gently.");
       EXPECT_EQ(deck.sectortype, 6);
       EXPECT_EQ(deck.dirfield[2]->doorflag, 4);
       EXPECT_TRUE(deck.triggers.empty());
     },
     [](twldfile& f) { rename(f, 5600, "The Old Ferry Landing"); },
     replaced(replaced(ferry, "The Ferry Landing~", "The Old Ferry Landing~"), "T 5600\n\nT 5602", "T 5600\nT 5602")},
    {"tbaMUD: the text ended on its last line is written so again", "56.wld", ferry, "", nullptr,
     [](twldfile& f) { roomof(f, 5601).sectortype = 7; },
     replaced(ferry, "56 0 0 0 0 6", "56 0 0 0 0 7")},
    {"tbaMUD: letters a-z and A-F are bits 0-31 of each word", "57.wld", vault, "",
     [](twldfile& f) {
       EXPECT_EQ(roomof(f, 5700).roombitv, 8);
       EXPECT_EQ(static_cast<std::uint32_t>(roomof(f, 5701).roombitv), (1u << 25) | (1u << 26));
       EXPECT_EQ(roomof(f, 5701).morebitv, (std::array<std::uint32_t, 3>{2, 0, 4}));
     },
     [](twldfile& f) { roomof(f, 5701).roombitv |= 1; }, replaced(vault, "57 zA b 0 c 0", "57 azA b 0 c 0")},
    {"tbaMUD: numbers stay numbers", "57.wld", vault, "", nullptr, [](twldfile& f) { roomof(f, 5700).roombitv |= 1; },
     replaced(vault, "57 8 0 0 0 0", "57 9 0 0 0 0")},
    {"tbaMUD: a room of zeros takes the form of its file's first room that has one", "57.wld", vault, "", nullptr,
     [](twldfile& f) { roomof(f, 5702).roombitv = 1 << 16; }, replaced(vault, "57 0 0 0 0 0", "57 65536 0 0 0 0")},
    {"CircleMUD: literal &, blank lines in an exit text, keywords over two lines, a blank after ~", "30.wld", tavern,
     "",
     [](twldfile& f) {
       troom& t = roomof(f, 3000);
       EXPECT_FALSE(tbamudroom(t));
       EXPECT_EQ(t.roomname, "The Tavern \"Hide & Tooth\"");
       EXPECT_EQ(t.roomdescription, "You stand in a smoky tavern.  A sign reads \"Ale & Bread\".\n");
       EXPECT_EQ(t.roomdescription_colors, std::string(t.roomdescription.size(), '\x0B'));
       ASSERT_NE(t.dirfield[1], nullptr);
       EXPECT_EQ(t.dirfield[1]->description, "\nThe street lies east.\n\nIt is busy.\n");
       EXPECT_EQ(t.dirfield[1]->keywordlist, "door");
       ASSERT_NE(t.roomextra[0], nullptr);
       EXPECT_EQ(t.roomextra[0]->description, "Ale & Bread, two coppers.");
     },
     [](twldfile& f) { roomof(f, 3000).sectortype = 1; },
     replaced(replaced(replaced(tavern, "30 d 0", "30 d 1"), "Tooth\"~ \n", "Tooth\"~\n"), "door\n~\n", "door~\n")},
    {"CircleMUD: blanks after the ~ that ends a text on its last line", "30.wld", cellar, "",
     [](twldfile& f) {
       troom& c = roomof(f, 3000);
       EXPECT_EQ(c.roomdescription, "Damp and dark.");
       ASSERT_NE(c.dirfield[5], nullptr);
       EXPECT_EQ(c.dirfield[5]->description, "A ladder leads up.");
       EXPECT_EQ(c.dirfield[5]->roomlinked, 3001);
       ASSERT_NE(c.roomextra[0], nullptr);
       EXPECT_EQ(c.roomextra[0]->description, "Old rungs.");
       EXPECT_EQ(roomof(f, 3001).roomname, "Kitchen");
     },
     [](twldfile& f) { roomof(f, 3000).sectortype = 1; },
     replaced(replaced(replaced(replaced(cellar, "30 0 0\nD5", "30 0 1\nD5"), ".~  \n", ".~\n"), ".~ \n", ".~\n"),
              ".~\t\n", ".~\n")},
    {"CircleMUD: a ~ and blanks end a description even where what follows could read on", "90.wld", landing, "",
     [](twldfile& f) {
       troom& l = roomof(f, 9000);
       EXPECT_EQ(l.roomdescription, "Damp.");
       ASSERT_NE(l.dirfield[0], nullptr);
       EXPECT_EQ(l.dirfield[0]->description, "North exit.");
       EXPECT_EQ(l.dirfield[0]->roomlinked, 9001);
       EXPECT_EQ(l.sectortype, 0);
     },
     [](twldfile& f) { rename(f, 9001, "Great Hall"); }, replaced(landing, "Hall~", "Great Hall~")},
    {"tbaMUD: a line ending in ~ and a blank inside a text is text", "58.wld", signpost, "",
     [](twldfile& f) { EXPECT_EQ(roomof(f, 5800).roomdescription, "A sign reads: ~ \nWelcome.\n"); },
     [](twldfile& f) { roomof(f, 5800).sectortype = 2; },
     // Written anew, the line ending in "~" and a blank keeps a code after it, so that no
     // reader ends the text there: tbaMUD's "@n", no "&" code in a zone of tbaMUD's codes.
     replaced(replaced(signpost, "58 0 0 0 0 1", "58 0 0 0 0 2"), "~ \nWelcome", "~ @n\nWelcome")},
    {"a line ending in ~ and blanks typed into a text is written so that it does not end the text", "30.wld",
     plainroom + "$\n", "", nullptr,
     [](twldfile& f) {
       troom& r = roomof(f, 3002);
       r.roomdescription = "I grin ~ \t\nand wave.\n";
       r.roomdescription_colors = std::string(r.roomdescription.size(), '\x0B');
     },
     replaced(plainroom + "$\n", "A narrow alley.\n", "I grin ~ \t&C\nand wave.\n")},
    {"a line ending in ~ typed into a text is written so that it does not end the text", "30.wld", plainroom + "$\n",
     "", nullptr,
     [](twldfile& f) {
       troom& r = roomof(f, 3002);
       r.roomdescription = "I grin ~\nand wave.\n";
       r.roomdescription_colors = std::string(r.roomdescription.size(), '\x0B');
     },
     replaced(plainroom + "$\n", "A narrow alley.\n", "I grin ~&C\nand wave.\n")},
    {"CRLF line ends", "30.wld", crlf(tavern), "", nullptr, [](twldfile& f) { rename(f, 3001, "Fish Market"); },
     crlf(replaced(tavern, "Market Street~", "Fish Market~"))},
    {"spacing, trailing blanks and comment lines", "30.wld", spaced, "",
     [](twldfile& f) {
       EXPECT_EQ(roomof(f, 3000).roomdescription, "Gulls.   \n");
       EXPECT_EQ(roomof(f, 3000).dirfield[0]->roomlinked, 3002);
     },
     [](twldfile& f) { rename(f, 3002, "Back Alley"); }, replaced(spaced, plainroom, renamedalley)},
    {"#99999 ends the file; what follows stays", "30.wld", endings_99999, "", nullptr,
     [](twldfile& f) { rename(f, 3002, "Back Alley"); }, replaced(endings_99999, plainroom, renamedalley)},
    {"a number line and $~ end the file", "30.wld", endings_220, "", nullptr,
     [](twldfile& f) { rename(f, 3002, "Back Alley"); }, replaced(endings_220, plainroom, renamedalley)},
    {"CircleMUD reads a door flag of 3 as none: warned, kept until the room is edited", "30.wld",
     replaced(tavern, "1 -1 3001", "3 -1 3001"), "Incorrect door flag in room 3000,resetted to 0.\n",
     [](twldfile& f) { EXPECT_EQ(roomof(f, 3000).dirfield[1]->doorflag, 0); },
     [](twldfile& f) { roomof(f, 3000).sectortype = 1; },
     replaced(replaced(replaced(replaced(tavern, "30 d 0", "30 d 1"), "Tooth\"~ \n", "Tooth\"~\n"), "door\n~\n",
                       "door~\n"),
              "1 -1 3001", "0 -1 3001")},
    {"a UTF-8 byte-order mark at the start is skipped in reading and kept", "30.wld", "\xEF\xBB\xBF" + tavern, "",
     [](twldfile& f) { EXPECT_EQ(roomof(f, 3000).roomname, "The Tavern \"Hide & Tooth\""); },
     [](twldfile& f) { roomof(f, 3000).sectortype = 1; },
     "\xEF\xBB\xBF" +
         replaced(replaced(replaced(tavern, "30 d 0", "30 d 1"), "Tooth\"~ \n", "Tooth\"~\n"), "door\n~\n", "door~\n")},
    {"a byte-order mark before CRLF lines and blank lines", "30.wld", "\xEF\xBB\xBF\r\n" + crlf(plainroom + "$\n"), "",
     nullptr, [](twldfile& f) { rename(f, 3002, "Back Alley"); },
     "\xEF\xBB\xBF\r\n" + crlf(renamedalley + "$\n")},
    {"the highest room number", "655.wld", "#65534\nLast~\n~\n655 0 0\nS\n$\n", "",
     [](twldfile& f) { EXPECT_EQ(roomof(f, 65534).vnum, 65534); }, [](twldfile& f) { rename(f, 65534, "End"); },
     "#65534\nEnd~\n~\n655 0 0\nS\n$\n"},
};

class fileforms : public worldtest {
 protected:
  scratchdir dir;
};

TEST_F(fileforms, readsavesunchangedandafteroneedit) {
  for (const formcase& c : cases) {
    SCOPED_TRACE(c.name);
    logreset();
    dir.write(c.file, c.text);
    twldfile file(dir.path(c.file));
    file.load();
    EXPECT_EQ(logtext(), c.log);
    if (c.check) c.check(file);
    EXPECT_EQ(file.savetext(), c.text) << "saved unchanged";
    c.edit(file);
    const std::string saved = file.savetext();
    EXPECT_EQ(saved, c.edited) << "saved after the edit";
    // What was saved reads back as the zone in memory.
    logreset();
    twldfile again(dir.path(c.file));
    again.loadtext(saved);
    std::string why;
    EXPECT_TRUE(samezone(file.items, again.items, &why)) << why;
  }
}

// A room built as a copy takes its original's forms; one made from nothing writes the
// common form.
TEST_F(fileforms, copiestaketheformsoftheiroriginal) {
  dir.write("56.wld", ferry);
  twldfile file(dir.path("56.wld"));
  file.load();
  auto copy = std::make_unique<troom>(roomof(file, 5600));
  copy->vnum = 5602;
  EXPECT_TRUE(copy->source.empty());
  file.items[2] = std::move(copy);
  auto fresh = std::make_unique<troom>(5603, 56, &file.items);
  fresh->roombitv = 1;
  file.items[3] = std::move(fresh);
  const std::string saved = file.savetext();
  // The copy: the lines of its original with the new number, its trigger lines as the
  // writer writes them.
  const std::string original = ferry.substr(0, ferry.find("#5601"));
  const std::string built = replaced(replaced(original, "#5600", "#5602"), "T 5600\n\nT", "T 5600\nT") +
                            "#5603\n"
                            "~\n"
                            "~\n"
                            "56 a 0\n"
                            "S\n";
  EXPECT_EQ(saved, replaced(ferry, "$~\n", built + "$~\n"));
}

// The forms of a room follow it when the builder gives it another number; the lines between
// records stay where they were.
TEST_F(fileforms, renumberedroomkeepsitsforms) {
  dir.write("30.wld", crlf(spaced));
  twldfile file(dir.path("30.wld"));
  file.load();
  file.items[5] = std::move(file.items[2]);
  roomof(file, 3005).vnum = 3005;
  EXPECT_EQ(file.savetext(), crlf(replaced(spaced, plainroom, replaced(plainroom, "#3002", "#3005"))));
}

// Rooms deleted in the run take their lines with them, also those before them.
TEST_F(fileforms, deletedroomtakesthelinesbeforeit) {
  dir.write("30.wld", spaced);
  twldfile file(dir.path("30.wld"));
  file.load();
  file.items[2].reset();
  EXPECT_EQ(file.savetext(), replaced(spaced, "\n* the alley\n" + plainroom, ""));
  file.items[0].reset();
  EXPECT_EQ(file.savetext(), "* Zone 30, the docks.\n\n\n$\n\n");
}

}  // namespace
