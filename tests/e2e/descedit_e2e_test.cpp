// The description editor in a real terminal: a sentence typed with colour choices ("&" and a
// colour letter, "&" "&" back to the default) is shown in its colours, saved with its colour
// codes, and read back the same by the next run. Screen positions are 1-based columns and
// rows of the 80 x 25 terminal.
#include <gtest/gtest.h>

#include <string>

#include "e2e/zonefixture.h"
#include "support/pty.h"

namespace {

// The colours of the two typed lines, cell by cell from column 1: "A red door and a yellow
// key." and "Fish & chips.", where the "&" of the second line is a literal one (a colour
// choice left with an arrow key instead of a colour letter).
const std::string sentence = "A red door and a yellow key.";
const std::string fish = "Fish & chips.";
int sentence_colour(int col) {
  if (col >= 3 && col <= 5) return 4;     // "red": red
  if (col >= 18 && col <= 23) return 14;  // "yellow": yellow
  return 11;                              // the default, light cyan
}

::testing::AssertionResult coloured_as_typed(pty::session& s, int sentence_row) {
  for (int col = 1; col <= static_cast<int>(sentence.size()); ++col) {
    if (auto r = e2e::fg_is(s, col, sentence_row, sentence_colour(col)); !r) return r << " in \"" << sentence << "\"";
  }
  for (int col = 1; col <= static_cast<int>(fish.size()); ++col) {
    if (auto r = e2e::fg_is(s, col, sentence_row + 1, 11); !r) return r << " in \"" << fish << "\"";
  }
  return ::testing::AssertionSuccess();
}

// From the command line: the room editor, then its Description item, to the editor's first
// cell.
::testing::AssertionResult open_description(pty::session& s) {
  if (auto r = e2e::type_line(s, "edit"); !r) return r;
  return e2e::play(s, {{"\r", 3, 4}, {e2e::keys(pty::keys::down) + e2e::keys(pty::keys::down), 3, 6}, {"\r", 1, 16}});
}

// Esc stores the description, Esc leaves the room editor.
::testing::AssertionResult leave_to_command_line(pty::session& s) {
  s.send(pty::keys::esc);
  if (auto r = e2e::wait_cursor(s, 3, 6); !r) return r;
  s.send(pty::keys::esc);
  if (auto r = s.wait_gone("Exit room edit"); !r) return r;
  return e2e::wait_prompt(s);
}

TEST(DescriptionEditor, ColouredSentenceIsSavedWithItsColourCodes) {
  pty::temp_dir dir;
  dir.write("30.wld", e2e::zone30);
  {
    pty::session s(pty::options().in(dir.path()));
    ASSERT_TRUE(e2e::start(s, "30", "3002"));
    ASSERT_TRUE(open_description(s));

    // Below the first line: "&r" makes red, "&&" the default again, "&Y" yellow.
    s.send(pty::keys::down);
    ASSERT_TRUE(e2e::wait_cursor(s, 1, 17));
    s.send("A &rred&& door and a &Yyellow&& key.");
    ASSERT_TRUE(e2e::row_is(s, 17, sentence));
    ASSERT_TRUE(e2e::wait_cursor(s, 29, 17));
    // Then a line with a literal "&": the key after the "&" is an arrow key, so the "&" is
    // typed and the arrow steps on past the blank after it.
    s.send("\r");
    ASSERT_TRUE(e2e::wait_cursor(s, 1, 18));
    s.send("Fish &" + e2e::keys(pty::keys::right) + "chips.");
    ASSERT_TRUE(e2e::row_is(s, 18, fish));
    ASSERT_TRUE(e2e::wait_cursor(s, 14, 18));
    EXPECT_TRUE(e2e::row_is(s, 16, "Half-built barrels stand in rows."));
    EXPECT_TRUE(coloured_as_typed(s, 17));

    // Esc stores the text into the room; the command screen shows it in its colours.
    ASSERT_TRUE(leave_to_command_line(s));
    EXPECT_TRUE(e2e::row_is(s, 11, "Half-built barrels stand in rows."));
    EXPECT_TRUE(e2e::row_is(s, 12, sentence));
    EXPECT_TRUE(e2e::row_is(s, 13, fish));
    EXPECT_TRUE(coloured_as_typed(s, 12));
    ASSERT_TRUE(e2e::quit(s, "\r"));
  }

  const std::string expected =
      e2e::replaced(e2e::zone30, "Half-built barrels stand in rows.\n",
                    "Half-built barrels stand in rows.\n"
                    "A &rred&C door and a &Yyellow&C key.\n"
                    "Fish & chips.\n");
  ASSERT_EQ(dir.read("30.wld"), expected);

  // The next run reads the same text and colours back.
  pty::session s(pty::options().in(dir.path()));
  ASSERT_TRUE(e2e::start(s, "30", "3002"));
  EXPECT_TRUE(e2e::row_is(s, 2, "Cooperage [3002] [INSIDE]"));
  EXPECT_TRUE(e2e::row_is(s, 4, "Half-built barrels stand in rows."));
  EXPECT_TRUE(e2e::row_is(s, 5, sentence));
  EXPECT_TRUE(e2e::row_is(s, 6, fish));
  EXPECT_TRUE(coloured_as_typed(s, 5));
  ASSERT_TRUE(e2e::quit(s, "n"));
}

// Words typed into the middle of a paragraph: the paragraph re-wraps by whole words, the
// indented paragraph after it stays, and the file holds the new rows.
TEST(DescriptionEditor, WordsInsertedIntoAParagraphAreSavedReWrapped) {
  const std::string before =
      "   Half-built barrels stand in rows along the walls, hoops and staves\n"
      "heaped between them, and the smell of new oak hangs in the warm air.\n"
      "   A cooper's bench stands by the door.\n";
  const std::string after =
      "   Half-built barrels of old dark oak stand in rows along the walls, hoops and\n"
      "staves heaped between them, and the smell of new oak hangs in the warm air.\n"
      "   A cooper's bench stands by the door.\n";
  const std::string zone = e2e::replaced(e2e::zone30, "Half-built barrels stand in rows.\n", before);
  pty::temp_dir dir;
  dir.write("30.wld", zone);
  pty::session s(pty::options().in(dir.path()));
  ASSERT_TRUE(e2e::start(s, "30", "3002"));
  ASSERT_TRUE(open_description(s));

  // After "barrels": two word ends on, one cell right.
  s.send(e2e::keys(pty::keys::ctrl_right) + e2e::keys(pty::keys::ctrl_right) + e2e::keys(pty::keys::right));
  ASSERT_TRUE(e2e::wait_cursor(s, 22, 16));
  s.send(" of old dark oak");
  ASSERT_TRUE(e2e::row_is(s, 17, "staves heaped between them, and the smell of new oak hangs in the warm air."));
  EXPECT_TRUE(e2e::row_is(s, 16, "   Half-built barrels of old dark oak stand in rows along the walls, hoops and"));
  EXPECT_TRUE(e2e::row_is(s, 18, "   A cooper's bench stands by the door."));
  EXPECT_TRUE(e2e::wait_cursor(s, 38, 16));

  ASSERT_TRUE(leave_to_command_line(s));
  ASSERT_TRUE(e2e::quit(s, "\r"));
  EXPECT_EQ(dir.read("30.wld"), e2e::replaced(e2e::zone30, "Half-built barrels stand in rows.\n", after));
}

// Alt+letter reaches the program as ESC and the letter: it is no key of the editor, which
// stays open, and what is typed next goes into the description.
TEST(DescriptionEditor, AltWithALetterLeavesTheEditorOpen) {
  pty::temp_dir dir;
  dir.write("30.wld", e2e::zone30);
  pty::session s(pty::options().in(dir.path()));
  ASSERT_TRUE(e2e::start(s, "30", "3002"));
  ASSERT_TRUE(open_description(s));
  s.send("\x1bq");
  s.send("Z");
  ASSERT_TRUE(e2e::row_is(s, 16, "ZHalf-built barrels stand in rows."));
  EXPECT_TRUE(e2e::wait_cursor(s, 2, 16));
  ASSERT_TRUE(leave_to_command_line(s));
  EXPECT_TRUE(e2e::row_is(s, 11, "ZHalf-built barrels stand in rows."));
  ASSERT_TRUE(e2e::quit(s, "n"));
}

}  // namespace
