// F1 in the room editor: a page of the editor's keys over screen rows 1-23, and any key gives
// back every cell, colour, the window and the cursor, wherever in the editor it was pressed.
// Positions are 1-based screen columns and rows.
#include <memory>
#include <vector>

#include "console/headless.h"
#include "roomedit/fixture.h"
#include "support/moments.h"

namespace roomedit_test {
namespace {

using namespace console::key;

// Scripted keys that note the field line and take a picture of the console at every wait.
using photographer = support::photographing<fieldrecorder>;

const std::vector<std::string> page = {
    "  Keys of the room editor",
    "",
    "Up, Down     : choose an item of the menu or of a list (they wrap round)",
    "Left, Right  : choose a column of the exits table",
    "Enter        : edit the chosen item; in a list: choose the sector, switch the",
    "               flag, edit or make the extra description",
    "Del          : removes the chosen extra description once you answer y",
    "Esc          : back to the menu; from the menu back to the command screen",
    "F1           : this help",
    "",
    "The field line (room name, door keywords, extra keywords): typing overwrites;",
    "   Left, Right, Home, End move; Del, Backspace delete; Enter accepts; Esc",
    "   clears the field and a second Esc cancels, keeping the old text. No \"~\".",
    "Number fields (room number, link, key): a whole number of at most 5 characters;",
    "   Backspace, Left erase; Enter accepts; Esc cancels, keeping the old number.",
    "",
    "Exits table, Enter on the direction: its description (a new exit leads nowhere,",
    "   -1, and has no key);",
    "   on Link: the room it leads to (empty deletes the exit, -1 leads nowhere);",
    "   on Door: the next door kind, then its keywords (Esc twice: door as it was);",
    "   on Key: the number of the key (empty: no key, -1).",
    "Colour in this zone's file: \"&\" codes (&R red), not tbaMUD's \"@\" codes.",
    "                 <press any key to return to the room editor>",
};

class roomeditorhelp : public editorfixture {
 protected:
  photographer* camera = nullptr;

  void SetUp() override {
    editorfixture::SetUp();
    usecamera();
    troom& room = addroom(3001, "The Temple", "A small room.\n");
    room.dirfield[0] = std::make_unique<tdirfield>();
    room.dirfield[0]->roomlinked = 3002;
    room.dirfield[0]->rroomlinked = 2;
    room.roomextra[1] = std::make_unique<troomextra>();
    room.roomextra[1]->keywordlist = "altar";
    open(3001);
  }
  troom& temple() { return *roomat(3001); }

  // A fresh console whose keys take the pictures.
  void usecamera() {
    console::reset();
    auto owned = std::make_unique<photographer>();
    camera = owned.get();
    keys = camera;
    console::set_backend(std::move(owned));
  }
};

TEST_F(roomeditorhelp, F1ShowsTheKeysOfTheRoomEditor) {
  play({f1, "x", esc});
  run();
  ASSERT_EQ(camera->shots.size(), 3u);
  const support::moment& help = camera->shots[1];
  for (int row = 1; row <= 23; ++row) {
    EXPECT_EQ(help.row(row), pad(row <= static_cast<int>(page.size()) ? page[row - 1] : "", 80)) << "row " << row;
    for (int col = 1; col <= 80; ++col) EXPECT_EQ(help.attr_at(col, row), 0x07) << "colour at " << col << "," << row;
  }
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(help.attr_at(col, 25), 0x1F) << "the bottom bar stays, column " << col;
}

// The page names the colour dialect of the zone in hand: that of the room being edited.
TEST_F(roomeditorhelp, F1NamesTheColourDialectOfTheZone) {
  temple().forms.dialect = colordialect::tbamud;
  play({down, f1, "x", esc});
  run();
  ASSERT_EQ(camera->shots.size(), 4u);
  EXPECT_EQ(camera->shots[2].row(22),
            pad("Colour in this zone's file: tbaMUD's \"@\" codes (@R red, @n normal), not \"&\".", 80));
  EXPECT_EQ(camera->shots[2].row(23), pad(page[22], 80));
}

// Wherever F1 is pressed, the key after the page is discarded and the screen comes back as it
// was; the editing then goes on as if F1 had not been pressed.
TEST_F(roomeditorhelp, AnyKeyGivesTheScreenBackWhereverF1WasPressed) {
  struct place {
    const char* name;
    keyscript to;     // keys up to the place, from the opened editor
    keyscript after;  // keys after F1 and the key that ends the page, up to leaving the editor
  };
  const place places[] = {
      {"main menu", {down, down}, {esc}},
      {"exits table", {down, down, down, enter, right}, {esc, esc}},
      {"sector list", {down, down, down, down, enter, down}, {esc, esc}},
      {"flag list", {down, down, down, down, down, enter, up}, {esc, esc}},
      {"extras list", {up, up, enter, down}, {esc, esc}},
      {"name field", {down, enter, "ab"}, {"cd\r", esc}},
      {"number field", {enter, "30"}, {"01\r", esc}},
  };
  struct pagekey {
    const char* name;
    keyscript key;
  };
  const pagekey enders[] = {{"a letter", {std::string("x")}}, {"an arrow", {up}}};
  for (const place& p : places) {
    for (const pagekey& end : enders) {
      SCOPED_TRACE(std::string(p.name) + ", " + end.name);
      const keyscript& ender = end.key;
      usecamera();
      temple().roomname = "The Temple";
      open(3001);
      play(p.to);
      play({f1});
      play(ender);
      play(p.after);
      std::size_t before = 0;
      for (const auto& step : p.to) before += std::holds_alternative<std::string>(step) ? std::get<std::string>(step).size() : 1;
      run();
      ASSERT_GT(camera->shots.size(), before + 2);
      EXPECT_EQ(camera->shots[before + 1].row(1), pad(page[0], 80)) << "the page is shown";
      EXPECT_TRUE(camera->shots[before + 2] == camera->shots[before]) << "the screen as it was";
    }
  }
}

TEST_F(roomeditorhelp, TheEditGoesOnAfterThePage) {
  play({down, enter, "\x1b", "ab", f1, "x", "cd\r", up, enter, "3005", f1, up, "\r", esc});
  troom* const edited = &temple();
  run();
  EXPECT_EQ(edited->roomname, "abcd");
  EXPECT_EQ(roomat(3005), edited) << "the number typed around the page";
}

}  // namespace
}  // namespace roomedit_test
