// F1 in the command screen's full-screen views (a room list, the map): a page of their keys
// over screen rows 1-23, and after any key the view exactly as it was, going on with the
// next key. Rows are 1-based screen rows.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "editor/mainbar.h"
#include "walkscreen.h"

namespace {

enum : int { north, east, south, west };

class viewhelp : public walktest::standingtest {
 protected:
  void SetUp() override {
    standingtest::SetUp();
    addroom(1, "Market Cross");
    addroom(2, "Bakery");
    link(1, north, 3002);
    link(2, south, 3001);
    console::cputs(">");
    env.savepos();
  }
};

TEST_F(viewhelp, F1ShowsTheViewsKeysAndAnyKeyGivesTheViewBack) {
  const struct {
    const char* command;
    const char* heading;
    std::uint16_t next;  // a key the view then acts on: the list or the map goes on after the help
    int room;            // where Enter leaves the builder
  } cases[] = {
      {"rooms", "  Keys of the room lists (rooms, find, links, zcheck, zones)", console::key::down, 2},
      {"map", "  Keys of the map", console::key::up, 2},
  };
  // Opens the view on a fresh screen after the given keys; the view's next read of a key
  // past them ends the run there, with the screen as the keys left it.
  auto shown = [&](const char* command, std::initializer_list<std::uint16_t> pressed) {
    keys = &console::use_headless();
    showmainbar();
    console::cputs(">");
    env.savepos();
    session.char_in_room = 1;
    keys->push(pressed);
    EXPECT_THROW(exec(command), console::script_exhausted);
    return console::model();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // The page, while it waits for its key.
    shown(c.command, {console::key::f1});
    EXPECT_EQ(console::row_text(1), walktest::padded(c.heading));
    int last = 23;
    while (last > 1 && console::row_text(last).find("<press any key to return to the ") == std::string::npos) --last;
    EXPECT_GT(last, 1) << "the page says how to leave it";
    EXPECT_EQ(console::row_text(25).substr(0, 11), " <F1>: Help") << "the bottom bar stays";

    // After any key, the view as it was before F1, cell for cell, the cursor too.
    const console::screen before = shown(c.command, {});
    const console::screen after = shown(c.command, {console::key::f1, console::ascii_keycode('x')});
    EXPECT_EQ(after.cells, before.cells);
    EXPECT_EQ(after.cur_x, before.cur_x);
    EXPECT_EQ(after.cur_y, before.cur_y);

    // And its keys go on from there.
    keys = &console::use_headless();
    console::cputs(">");
    env.savepos();
    session.char_in_room = 1;
    keys->push({console::key::f1, console::ascii_keycode('x'), c.next, console::key::enter});
    EXPECT_EQ(exec(c.command), 1);
    EXPECT_EQ(session.char_in_room, c.room);
    EXPECT_EQ(keys->remaining(), 0u);
  }
}

}  // namespace
