// The texts of a zone file's rooms stay folded in the file's bytes until something needs them:
// read in as they would have been read at once, compared, copied and saved without loss,
// whichever way the room was changed meanwhile.
#include "core/log.h"
#include "world/format.h"
#include "world/worldtest.h"
#include "world/zonecompare.h"
#include "world/zonefile.h"

namespace {

// Two rooms with colours in every kind of text, CRLF line ends in the second, a text that
// ends on its last line.
const std::string zone =
    "#3000\n"
    "Quay~\n"
    "Tarred ropes coil beside the &Wbollards&C.\n"
    "Gulls quarrel.\n"
    "~\n"
    "30 0 1\n"
    "D0\n"
    "The net loft is &Ynorth&w.\n"
    "~\n"
    "door~\n"
    "1 0 3001\n"
    "E\n"
    "crate~\n"
    "It smells of &ybrine&w.\n"
    "~\n"
    "S\n"
    "#3001\r\n"
    "Net Loft~\r\n"
    "Nets &Mhang&C drying.~\r\n"
    "30 d 0\r\n"
    "D2\r\n"
    "The quay lies below.\r\n"
    "~\r\n"
    "~\r\n"
    "0 0 3000\r\n"
    "S\r\n"
    "$\n";

class folded : public worldtest {
 protected:
  std::unique_ptr<twldfile> load() {
    dir.write("30.wld", zone);
    auto file = std::make_unique<twldfile>(dir.path("30.wld"));
    file->load();
    return file;
  }
  // The room as the reader gives it with every text read at once.
  static std::unique_ptr<troom> readatonce(const twldfile& file, int vnum) {
    const std::string_view bytes = file.readbytes();
    const std::size_t at = bytes.find("#" + std::to_string(vnum));
    linereader in(linereader::borrowed{}, bytes.substr(at));
    auto room = std::make_unique<troom>(-1, 30, nullptr);
    int lines = 0;
    const quietlog quiet;
    room->load(in, lines);
    return room;
  }
  // The room as it lies, texts folded, handed out by the table as to be changed.
  static troom& inslot(twldfile& file, int slot) { return *room_in(file.items, slot); }
  scratchdir dir;
};

TEST_F(folded, TextsStayInTheFileUntilReadAndThenReadAsAtOnce) {
  auto file = load();
  troom& quay = inslot(*file, 0);
  EXPECT_TRUE(quay.wholly_folded());
  EXPECT_EQ(quay.roomdescription.capacity(), std::string().capacity()) << "a folded text holds no bytes";
  EXPECT_FALSE(quay.roomdescription_colors);
  EXPECT_EQ(quay.roomname, "Quay") << "what is not a text is read at once";
  EXPECT_EQ(quay.dirfield[0]->roomlinked, 3001);
  for (int vnum : {3000, 3001}) {
    SCOPED_TRACE(vnum);
    troom* room = room_at(file->items, vnum - 3000);
    ASSERT_NE(room, nullptr);
    EXPECT_FALSE(room->wholly_folded());
    std::string why;
    EXPECT_TRUE(sameroom(*room, *readatonce(*file, vnum), &why)) << why;
  }
  EXPECT_EQ(inslot(*file, 1).roomdescription, "Nets hang drying.");
  EXPECT_EQ(hexcolors(inslot(*file, 1).roomdescription_colors), "BBBBBDDDDBBBBBBBB");
  EXPECT_EQ(logtext(), "");
}

// The plain text of a folded text is read where it lies, the room left folded; one buffer
// serves every text, a long one before a short one included. A text read in is its own.
TEST_F(folded, PlainTextsReadWithoutUnfolding) {
  auto file = load();
  troom& quay = inslot(*file, 0);
  troom& loft = inslot(*file, 1);
  const struct {
    const char* what;
    const std::string& text;
    const colorarray& colors;
    const foldedtext& source;
    std::uint8_t base;
  } texts[] = {
      {"3000's description", quay.roomdescription, quay.roomdescription_colors, quay.roomdescription_source,
       ROOM_DESCRIPTION_COLOR},
      {"3000's exit", quay.dirfield[0]->description, quay.dirfield[0]->description_colors,
       quay.dirfield[0]->description_source, EXTRA_DESCRIPTION_COLOR},
      {"3000's extra", quay.roomextra[0]->description, quay.roomextra[0]->description_colors,
       quay.roomextra[0]->description_source, EXTRA_DESCRIPTION_COLOR},
      {"3001's description, ending on its last line", loft.roomdescription, loft.roomdescription_colors,
       loft.roomdescription_source, ROOM_DESCRIPTION_COLOR},
      {"3001's exit, CRLF", loft.dirfield[2]->description, loft.dirfield[2]->description_colors,
       loft.dirfield[2]->description_source, EXTRA_DESCRIPTION_COLOR},
  };
  std::string buffer;
  for (const auto& t : texts) {
    SCOPED_TRACE(t.what);
    EXPECT_EQ(plaintextof(t.text, t.colors, t.source, buffer), textof(t.text, t.colors, t.source, t.base).first);
  }
  EXPECT_TRUE(quay.wholly_folded());
  EXPECT_TRUE(loft.wholly_folded());
  quay.unfolddescription();
  quay.roomdescription = "Swept clean.\n";
  const std::string_view own =
      plaintextof(quay.roomdescription, quay.roomdescription_colors, quay.roomdescription_source, buffer);
  EXPECT_EQ(own.data(), quay.roomdescription.data());
  EXPECT_EQ(logtext(), "");
}

// However the rooms were changed, the saved file holds every text: folded ones copied or
// read in, written ones as written.
TEST_F(folded, SavedWithEveryTextWhateverChanged) {
  struct changecase {
    const char* what;
    std::function<void(twldfile&)> change;
    std::string expected;
  };
  auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
  };
  const changecase cases[] = {
      {"nothing", [](twldfile&) {}, zone},
      {"only looked at", [](twldfile& f) { room_at(f.items, 0); }, zone},
      {"an exit of a folded room led elsewhere",
       [](twldfile& f) {
         tdirfield& exit = *inslot(f, 0).dirfield[0];
         exit.roomlinked = 3002;
         exit.rroomlinked = 2;
       },
       replaced(zone, "1 0 3001\n", "1 0 3002\n")},
      {"a text written while still folded",
       [](twldfile& f) {
         troom& quay = inslot(f, 0);
         quay.roomdescription = "Empty.\n";
         quay.roomdescription_colors = std::string(7, '\x0B');
       },
       replaced(zone, "Tarred ropes coil beside the &Wbollards&C.\nGulls quarrel.\n", "Empty.\n")},
      {"an exit text edited after reading it in",
       [](twldfile& f) {
         troom& loft = *room_at(f.items, 1);
         loft.dirfield[2]->description = "The quay lies far below.\n";
         loft.dirfield[2]->description_colors = std::string(25, '\x07');
       },
       replaced(zone, "The quay lies below.\r\n", "The quay lies far below.\r\n")},
  };
  for (const changecase& c : cases) {
    SCOPED_TRACE(c.what);
    auto file = load();
    c.change(*file);
    EXPECT_EQ(file->savetext(), c.expected);
    EXPECT_TRUE(file->writezone());
    EXPECT_EQ(dir.read("30.wld"), c.expected);
  }
}

// A copy of a folded room (a room built as a copy) has its texts, and writes them.
TEST_F(folded, ACopyOfAFoldedRoomKeepsItsTexts) {
  auto file = load();
  const troom& quay = inslot(*file, 0);
  ASSERT_TRUE(quay.wholly_folded());
  auto copy = std::make_unique<troom>(quay);
  copy->vnum = 3005;
  file->items[5] = std::move(copy);
  const std::string saved = file->savetext();
  const std::size_t at = saved.find("#3005\n");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(saved.substr(at, saved.find("S\n", at) + 2 - at),
            "#3005\nQuay~\nTarred ropes coil beside the &Wbollards&C.\nGulls quarrel.\n~\n30 0 1\nD0\n"
            "The net loft is &Ynorth&w.\n~\ndoor~\n1 0 3001\nE\ncrate~\nIt smells of &ybrine&w.\n~\nS\n");
}

// Comparing tells texts apart also where one side is folded.
TEST_F(folded, ComparingReadsFoldedTexts) {
  auto file = load();
  auto other = load();
  std::string why;
  EXPECT_TRUE(sameroom(inslot(*file, 0), inslot(*other, 0), &why)) << why;
  troom& changed = *room_at(other->items, 0);
  changed.roomextra[0]->description = "It smells of tar.\n";
  EXPECT_FALSE(sameroom(inslot(*file, 0), changed, &why));
  EXPECT_NE(why.find("description"), std::string::npos) << why;
}

// A copy taken while the texts are folded (as the room editor takes one before it runs) is the
// same room once they are read in, and not once one of them is changed.
TEST_F(folded, ACopyTakenFoldedComparesWithTheRoomReadIn) {
  auto file = load();
  troom& quay = inslot(*file, 0);
  quay.unfolddescription();
  const troom before(quay);
  quay.unfold();
  std::string why;
  EXPECT_TRUE(sameroom(before, quay, &why)) << why;
  EXPECT_TRUE(before.dirfield[0]->description_source.folded) << "the copy reads nothing in";
  quay.dirfield[0]->description = "The net loft is south.\n";
  EXPECT_FALSE(sameroom(before, quay, &why));
  EXPECT_NE(why.find("exit 0: description"), std::string::npos) << why;
}

}  // namespace
