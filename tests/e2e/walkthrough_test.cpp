// One run of the program from the zone prompt to the saved file, in a real terminal: walking,
// building a room, the room editor, the help screen over a half-typed command, quitting with
// and without saving, and a terminal resized below the screen's size and back.
// Screen positions are 1-based columns and rows of the 80 x 25 terminal.
#include <gtest/gtest.h>

#include <string>

#include "e2e/zonefixture.h"
#include "support/pty.h"

namespace {

const std::string bottom_bar = " <F1>: Help" + std::string(55, ' ') + "Quelmar v 0.1 ";

// "n" standing in 3005, which has no exit north: the two building questions, and Enter takes
// both proposals, so 3006 is built behind a new north exit as a copy of 3005, and shown.
::testing::AssertionResult build_north(pty::session& s) {
  if (auto r = e2e::type_line(s, "n"); !r) return r;
  s.send("\r");
  if (auto r = s.wait_for("You cannot go this way."); !r) return r;
  for (const char* question : {"Create new room [3006/(n)o]? ", "Copy what room [3005/(n)one]? "}) {
    if (auto r = s.wait_for(question); !r) return r;
    s.send("\r");
  }
  if (auto r = s.wait_for("Storeroom [3006] [INSIDE]"); !r) return r;
  return e2e::wait_prompt(s);
}

// Standing in 3005, "n" builds 3006 as a copy of 3005 without its exits behind a new north
// exit, joined both ways; the room editor renames it and the description editor types in
// front of its description; quit and save write the whole zone in slot order.
TEST(Walkthrough, BuildARoomNameItDescribeItAndSave) {
  pty::temp_dir dir;
  dir.write("30.wld", e2e::zone30);
  pty::session s(pty::options().in(dir.path()));
  ASSERT_TRUE(e2e::start(s, "30", "3005"));

  // The start room, from row 2 of the command screen, and the first prompt after it.
  const std::string start_rows[] = {
      "",
      "Storeroom [3005] [INSIDE]",
      "[ INDOORS ]",
      "A dusty storeroom.",
      "Crates marked with a red anchor are stacked to the ceiling.",
      "Extras: [ (CRATES CRATE) ]",
      "Exits:",
      "[South] Narrow Stair [3004]",
      "",
      ">",
  };
  for (int r = 1; r <= 10; ++r) EXPECT_TRUE(e2e::row_is(s, r, start_rows[r - 1])) << "row " << r;
  EXPECT_TRUE(e2e::wait_cursor(s, 2, 10));
  EXPECT_TRUE(e2e::fg_is(s, 1, 2, 6));    // room name, brown
  EXPECT_TRUE(e2e::fg_is(s, 12, 2, 15));  // vnum, white
  EXPECT_TRUE(e2e::fg_is(s, 11, 2, 8));   // bracket, dark grey
  EXPECT_TRUE(e2e::fg_is(s, 22, 5, 12));  // "red", light red
  EXPECT_TRUE(e2e::fg_is(s, 26, 5, 11));  // " anchor", light cyan again
  EXPECT_TRUE(e2e::row_is(s, 25, bottom_bar));

  ASSERT_TRUE(build_north(s));
  // The new room is shown from row 11, below the command.
  EXPECT_EQ(s.row(11).rfind("Storeroom [3006] [INSIDE]", 0), 0u) << s.dump();
  EXPECT_TRUE(e2e::row_is(s, 17, "[South] Storeroom [3005]"));  // the way back, none of the copy's exits
  EXPECT_TRUE(e2e::wait_cursor(s, 2, 19));

  // The room editor opens on the new room.
  ASSERT_TRUE(e2e::type_line(s, "edit"));
  s.send("\r");
  ASSERT_TRUE(s.wait_for("Exit room edit"));
  ASSERT_TRUE(e2e::wait_cursor(s, 3, 4));
  EXPECT_TRUE(e2e::row_is(s, 2, "║ Room number: 3006        Zone number: 30       ║" + std::string(29, ' ') + "║"));
  EXPECT_TRUE(e2e::row_is(s, 16, "A dusty storeroom."));

  // "Room name": the field line holds the copied name; Esc clears it, the new one is typed.
  ASSERT_TRUE(e2e::play(s, {{pty::keys::down, 3, 5}, {"\r", 12, 14}}));  // after "Storeroom"
  EXPECT_TRUE(e2e::row_is(s, 14, "║ Storeroom" + std::string(68, ' ') + "║"));
  ASSERT_TRUE(e2e::play(s, {{pty::keys::esc, 3, 14}, {"Sail Loft", 12, 14}, {"\r", 3, 5}}));
  EXPECT_TRUE(e2e::row_is(s, 14, "║ Sail Loft" + std::string(68, ' ') + "║"));

  // "Description": typed in front of the first line, in insert mode.
  ASSERT_TRUE(e2e::play(s, {{pty::keys::down, 3, 6}, {"\r", 1, 16}, {"Cold. ", 7, 16}}));
  EXPECT_TRUE(e2e::row_is(s, 16, "Cold. A dusty storeroom."));
  EXPECT_TRUE(e2e::row_is(s, 17, "Crates marked with a red anchor are stacked to the ceiling."));
  ASSERT_TRUE(e2e::play(s, {{pty::keys::esc, 3, 6}}));
  s.send(pty::keys::esc);

  // Back on the command screen the room is shown again, with the editor's changes.
  ASSERT_TRUE(s.wait_for("Sail Loft [3006] [INSIDE]"));
  ASSERT_TRUE(e2e::wait_prompt(s));
  EXPECT_TRUE(e2e::row_is(s, 17, "Cold. A dusty storeroom."));

  ASSERT_TRUE(e2e::quit(s, "\r"));

  // 3005 gains the north exit, written before its south one, and the zone ends with the new
  // room: 3005 as the file had it, under its new number, name and description, with its exit
  // south leading back to 3005 in place of 3005's own (to 3004), and without a key.
  const std::size_t from = e2e::zone30.find("#3005\n");
  std::string built = e2e::replaced(e2e::zone30.substr(from, e2e::zone30.find("$\n") - from),
                                    "#3005\nStoreroom~\nA dusty", "#3006\nSail Loft~\nCold. A dusty");
  built = e2e::replaced(built, "D2\n~\n~\n0 0 3004\n", "D2\n~\n~\n0 -1 3005\n");
  std::string expected =
      e2e::replaced(e2e::zone30, "30 d 0\nD2\n~\n~\n0 0 3004\n", "30 d 0\nD0\n~\n~\n0 -1 3006\nD2\n~\n~\n0 0 3004\n");
  expected = e2e::replaced(expected, "$\n", built + "$\n");
  EXPECT_EQ(dir.read("30.wld"), expected);
  EXPECT_EQ(dir.read("30.bak"), e2e::zone30);
}

// F1 over a half-typed "north": the help covers rows 1-23, one key (a character or an
// extended key, which is discarded) brings back every cell and colour with the cursor after
// "nor", and finishing the word moves north.
TEST(Walkthrough, HelpInTheMiddleOfACommandLineGivesTheScreenBack) {
  struct any_key {
    const char* what;
    std::string bytes;
  };
  const any_key cases[] = {{"a letter", "x"}, {"an arrow key", e2e::keys(pty::keys::up)}};
  for (const any_key& c : cases) {
    SCOPED_TRACE(c.what);
    pty::temp_dir dir;
    dir.write("30.wld", e2e::zone30);
    pty::session s(pty::options().in(dir.path()));
    ASSERT_TRUE(e2e::start(s, "30", "3000"));
    ASSERT_TRUE(e2e::type_line(s, "nor"));
    const e2e::screenshot before = e2e::shoot(s);
    ASSERT_EQ(before.cursor, std::make_pair(5, 10));

    // The help from the top left, its last line followed by blank rows down to row 23, and
    // the bottom bar untouched.
    s.send(pty::keys::f1);
    const std::string last = "                      <press any key to return to Quelmar>";
    ASSERT_TRUE(s.wait_for(last));
    EXPECT_TRUE(e2e::row_is(s, 1, "  Online help for Quelmar, MUD zone files editor."));
    EXPECT_TRUE(e2e::row_is(s, 12, "'look' [<extra description> | <direction>]"));
    int last_row = 1;
    while (last_row < 23 && s.row(last_row) != e2e::row80(last)) ++last_row;
    for (int r = last_row + 1; r <= 23; ++r) EXPECT_TRUE(e2e::row_is(s, r, "")) << "row " << r;
    EXPECT_TRUE(e2e::row_is(s, 25, bottom_bar));

    s.send(c.bytes);
    ASSERT_TRUE(e2e::wait_screen(s, before));

    s.send("th");
    ASSERT_TRUE(e2e::row_is(s, 10, ">north"));
    s.send("\r");
    ASSERT_TRUE(s.wait_for("Net Loft [3001] [INSIDE]"));
    ASSERT_TRUE(e2e::wait_prompt(s));
    EXPECT_TRUE(e2e::row_is(s, 11, "Net Loft [3001] [INSIDE]"));
  }
}

// A change made in the run (a room built) and "n" to the save question: the zone file stays
// byte for byte as it was, and the backup holds it too.
TEST(Walkthrough, QuitWithoutSavingLeavesTheZoneFileAsItWas) {
  pty::temp_dir dir;
  dir.write("30.wld", e2e::zone30);
  pty::session s(pty::options().in(dir.path()));
  ASSERT_TRUE(e2e::start(s, "30", "3005"));
  ASSERT_TRUE(build_north(s));

  ASSERT_TRUE(e2e::quit(s, "n"));
  EXPECT_EQ(dir.read("30.wld"), e2e::zone30);
  EXPECT_EQ(dir.read("30.bak"), e2e::zone30);
}

// A terminal made smaller than the screen asks to be enlarged; back at 80 x 25 every cell,
// colour and the cursor are as before, on the command screen and in the room editor.
TEST(Walkthrough, ResizedBelowTheScreenAndBack) {
  pty::temp_dir dir;
  dir.write("30.wld", e2e::zone30);
  pty::session s(pty::options().in(dir.path()));
  ASSERT_TRUE(e2e::start(s, "30", "3000"));

  auto shrink_and_grow = [&](const char* where) {
    SCOPED_TRACE(where);
    const e2e::screenshot before = e2e::shoot(s);
    s.resize(70, 20);
    ASSERT_TRUE(s.wait_for("Enlarge the terminal to 80 x 24 or more (now 70 x 20)."));
    EXPECT_FALSE(s.contains(" <F1>: Help"));
    s.resize(80, 25);
    ASSERT_TRUE(e2e::wait_screen(s, before));
  };

  shrink_and_grow("command screen");
  if (HasFatalFailure()) return;

  ASSERT_TRUE(e2e::type_line(s, "edit"));
  s.send("\r");
  ASSERT_TRUE(s.wait_for("Exit room edit"));
  s.send(pty::keys::down);  // "Room name": the field line shows the name
  ASSERT_TRUE(e2e::wait_cursor(s, 3, 5));
  ASSERT_TRUE(e2e::row_is(s, 14, "║ Quay" + std::string(73, ' ') + "║"));
  shrink_and_grow("room editor");
  if (HasFatalFailure()) return;

  // Keys still act after the resize: the menu moves on, and Esc goes back to the commands.
  s.send(pty::keys::down);
  ASSERT_TRUE(e2e::wait_cursor(s, 3, 6));
  s.send(pty::keys::esc);
  ASSERT_TRUE(s.wait_gone("Exit room edit"));
  ASSERT_TRUE(e2e::wait_prompt(s));
}

}  // namespace
