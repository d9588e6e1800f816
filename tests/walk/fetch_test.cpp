// The command line of the command screen in whole runs: the keys that edit the line, the
// help and the room editor lent the console in the middle of a line, where the next prompt
// goes, and the repeat of the previous line. Screen rows and columns are 1-based absolute.
#include <gtest/gtest.h>

#include "console/console.h"
#include "shell/scenario.h"

namespace {

using namespace scenario;
using rowlist = std::vector<std::string>;
namespace key = console::key;

using fetch_test = zone30dir;

TEST_F(fetch_test, KeysEditTheLine) {
  const std::string longest(78, 'a');
  const struct {
    const char* name;
    script keys;
    std::string line;  // row 23, trimmed
    int cursor_x;
  } cases[] = {
      {"letters and digits", {"aZ09"}, ">aZ09", 6},
      {"upper case stays", {"NORTH"}, ">NORTH", 7},
      {"backspace", {"ab\b"}, ">a", 3},
      {"backspace then type", {"ab\b\bc"}, ">c", 3},
      {"backspace on an empty line", {"\b\b"}, ">", 2},
      {"space on an emptied line", {"a\b "}, ">", 2},
      {"space inside", {"a b"}, ">a b", 5},
      {"exclamation mark", {"!"}, ">!", 3},
      {"exclamation mark with another scan code", {std::uint16_t{0x0021}}, ">!", 3},
      {"punctuation", {"clerics' guild, 3-4 (a.b)?"}, ">clerics' guild, 3-4 (a.b)?", 28},
      {"tilde and control keys",
       {"~\t\x1b", key::left, key::del, key::up, key::home, std::uint16_t{0x3C00}},
       ">",
       2},
      {"Ctrl+U clears the line", {"look rug", key::ctrl_u}, ">", 2},
      {"Ctrl+U then type", {"look rug", key::ctrl_u, "n"}, ">n", 3},
      {"Ctrl+U after backspace", {"abcd\b\b", key::ctrl_u, "x"}, ">x", 3},
      {"79 letters", {longest + "b"}, ">" + longest, 80},
  };
  for (const auto& c : cases) {
    from("3005", c.keys);
    EXPECT_EQ(row(23), c.line) << c.name;
    EXPECT_EQ(console::model().cur_x, c.cursor_x) << c.name;
    EXPECT_EQ(console::model().cur_y, 23) << c.name;
  }
}

// Help (F1) and the room editor (F3) take the whole window; when they give it back, rows 1-23
// and the cursor are as they were and the line goes on.
TEST_F(fetch_test, LendingTheConsoleInTheMiddleOfALineRestoresIt) {
  const struct {
    const char* name;
    script lend;
    script give_back;
    int check_row, check_col;
    const char* shown;  // what the other screen shows at (check_col, check_row)
  } cases[] = {
      {"help, any key", {key::f1}, {"x"}, 1, 1, "  Online help for Quelmar, MUD zone files editor."},
      // Alt+F7: its scan code is the letter "n", which must not answer a later question.
      {"help, an extended key", {key::f1}, {std::uint16_t{0x6E00}}, 1, 1,
       "  Online help for Quelmar, MUD zone files editor."},
      {"room editor", {key::f3}, {key::esc}, 2, 3, "Room number: 3000"},
  };
  from("3000", {"nor"});
  const snapshot before = snapshot::take();
  const int line_row = before.cur_y;
  ASSERT_EQ(row(line_row), ">nor");
  const std::string bar = " <F1>: Help" + std::string(55, ' ') + "Quelmar v 0.1 ";
  EXPECT_EQ(console::row_text(25), bar);
  for (int col = 1; col <= console::width; ++col) EXPECT_EQ(console::attr_at(col, 25), 0x1F) << col;

  for (const auto& c : cases) {
    script keys = {"nor"};
    keys.insert(keys.end(), c.lend.begin(), c.lend.end());
    from("3000", keys);
    const std::string shown = c.shown;
    EXPECT_EQ(console::text_at(c.check_col, c.check_row, static_cast<int>(shown.size())), shown) << c.name;

    keys.insert(keys.end(), c.give_back.begin(), c.give_back.end());
    from("3000", keys);
    EXPECT_TRUE(snapshot::take() == before) << c.name;

    keys.push_back("th\r");
    keys.push_back("quit\r");
    from("3000", keys);
    EXPECT_EQ(row(line_row), ">north") << c.name;
    EXPECT_EQ(row(line_row + 1), "Courtyard [3001] [CITY]") << c.name;
    EXPECT_EQ(row(console::model().cur_y), "Are you sure you want to quit [Y/n]?") << c.name;
  }
}

TEST_F(fetch_test, PromptFollowsDisplaysAndStaysAfterMessages) {
  from("3000", {});
  const int prompt = console::model().cur_y;
  ASSERT_EQ(row(prompt), ">");
  ASSERT_LT(prompt + 9, 23);

  // A message stays readable: the next prompt comes on the row after it.
  from("3000", {"qui\r"});
  EXPECT_EQ(rows(prompt, prompt + 3), (rowlist{">qui", "You must type whole 'quit' to quit :)", ">", ""}));
  EXPECT_EQ(console::model().cur_x, 2);
  EXPECT_EQ(console::model().cur_y, prompt + 2);

  // A display saves where it ended: the prompt comes after it.
  from("3000", {"look\r"});
  EXPECT_EQ(rows(prompt, prompt + 9),
            (rowlist{">look", "Gatehouse [3000] [INSIDE]", "[ * ]", "A small gatehouse.", "Extras: [ * ]", "Exits:",
                     "[North] Courtyard [3001]", "[East ] Hall of Echoes [3005]", "", ">"}));
  EXPECT_EQ(console::model().cur_y, prompt + 9);

  // On the last row a message scrolls the window: command, message, prompt from the top down.
  from("3005", {"qui\r"});
  EXPECT_EQ(tail(3), (rowlist{">qui", "You must type whole 'quit' to quit :)", ">"}));
  EXPECT_EQ(console::model().cur_x, 2);
  EXPECT_EQ(console::model().cur_y, 23);
}

// Whatever is written on a row of the command screen takes the rest of that row: no tail of a
// longer message, question or line is left beside a prompt, a typed line or a display row.
TEST_F(fetch_test, NothingOlderIsLeftBesideWhatIsWrittenOnARow) {
  from("3002", {});
  const int prompt = console::model().cur_y;
  ASSERT_EQ(row(prompt), ">");
  ASSERT_LT(prompt + 8, 23);
  const struct {
    const char* name;
    script keys;
    rowlist rows;  // from the prompt's row on
  } cases[] = {
      {"a line typed after a message", {"qui\r", "quit"}, {">qui", "You must type whole 'quit' to quit :)", ">quit", ""}},
      {"a line typed after the quit question", {"quit\r", "n", "l"},
       {">quit", "Are you sure you want to quit [Y/n]? n", ">l", ""}},
      // Building: the new room's display starts over the two questions and leaves none of them.
      {"a room built", {"n\r", "\r", "3001\r"},
       {">n", "Courtyard [3003] [CITY]", "[ * ]", "A quiet courtyard.", "Extras: [ * ]", "Exits:",
        "[South] Well [3002]", "", ">", ""}},
  };
  for (const auto& c : cases) {
    script keys = c.keys;
    from("3002", keys);
    EXPECT_EQ(rows(prompt, prompt + static_cast<int>(c.rows.size()) - 1), c.rows) << c.name;
  }
}

// The room editor lent the console with F3 in the middle of a line: when it changed the room,
// the room is shown again with its changes, and the line goes on at a new prompt after it;
// when it changed nothing, the screen is as it was (LendingTheConsole... above).
TEST_F(fetch_test, RoomIsShownAgainAfterF3ChangedIt) {
  from("3000", {"nor"});
  const int line_row = console::model().cur_y;
  from("3000", {"nor", key::f3, key::down, key::enter, key::esc, "Gate\r", key::esc});
  EXPECT_EQ(rows(line_row, line_row + 10),
            (rowlist{">nor", "Gate [3000] [INSIDE]", "[ * ]", "A small gatehouse.", "Extras: [ * ]", "Exits:",
                     "[North] Courtyard [3001]", "[East ] Hall of Echoes [3005]", "", ">nor", ""}));
  EXPECT_EQ(console::model().cur_x, 5);
  EXPECT_EQ(console::model().cur_y, line_row + 9);
  EXPECT_EQ(row(25), " <F1>: Help" + std::string(55, ' ') + "Quelmar v 0.1");

  // Letters erased before F3 leave no gap: the cursor stands right after what is left.
  from("3000", {"nort\b\b", key::f3, key::down, key::enter, key::esc, "Gate\r", key::esc});
  EXPECT_EQ(row(line_row + 9), ">no");
  EXPECT_EQ(console::model().cur_x, 4);
  from("3000", {"nort\b\b\b\b", key::f3, key::down, key::enter, key::esc, "Gate\r", key::esc});
  EXPECT_EQ(row(line_row + 9), ">");
  EXPECT_EQ(console::model().cur_x, 2);

  // The line goes on from there.
  from("3000", {"nor", key::f3, key::down, key::enter, key::esc, "Gate\r", key::esc, "th\r"});
  int north = 1;
  while (north < 23 && row(north) != ">north") ++north;
  EXPECT_EQ(rows(north, north + 1), (rowlist{">north", "Courtyard [3001] [CITY]"}));

  // A change of sector or flags shows as well; moving through the menu and back does not count.
  from("3000", {"nor", key::f3, key::down, key::down, key::down, key::down, key::enter, key::down, key::enter,
                key::esc, key::esc});
  EXPECT_EQ(row(line_row + 1), "Gatehouse [3000] [CITY]");
  from("3000", {"nor"});
  const snapshot before = snapshot::take();
  from("3000", {"nor", key::f3, key::down, key::down, key::down, key::up, key::up, key::up, key::esc});
  EXPECT_TRUE(snapshot::take() == before);
}

// Each run of the room editor is weighed against the room as it was when that run began,
// whatever room an earlier run edited and whatever it changed.
TEST_F(fetch_test, F3ComparesWithTheRoomAsThisRunFoundIt) {
  const script rename = {key::f3, key::down, key::enter, key::esc, "Gate\r", key::esc};
  const script nothing = {key::f3, key::down, key::down, key::up, key::up, key::esc};
  const struct {
    const char* name;
    script first;  // from the hall (two exits with descriptions, two extras)
  } cases[] = {
      {"the editor ran in another room, changing nothing", {key::f3, key::esc, "north\r"}},
      {"the editor ran in another room and changed it", {key::f3, key::down, key::enter, key::esc, "Hall\r", key::esc,
                                                         "north\r"}},
      {"the editor changed this room before", {"north\r", key::f3, key::down, key::enter, key::esc, "Keep\r", key::esc}},
  };
  for (const auto& c : cases) {
    script keys = c.first;
    keys.push_back("nor");
    from("3005", keys);
    const snapshot before = snapshot::take();
    script again = keys;
    again.insert(again.end(), nothing.begin(), nothing.end());
    from("3005", again);
    EXPECT_TRUE(snapshot::take() == before) << c.name << ": the room was shown again";
    script changed = keys;
    changed.insert(changed.end(), rename.begin(), rename.end());
    from("3005", changed);
    EXPECT_TRUE(shows_row("Gate [3000] [INSIDE]")) << c.name << ": the room was not shown again";
    EXPECT_EQ(row(console::model().cur_y), ">nor") << c.name;
  }
}

TEST_F(fetch_test, RepeatRunsThePreviousLine) {
  const char* const refusal = "You must type whole 'quit' to quit :)";
  const struct {
    const char* name;
    script keys;
    rowlist tail;
  } cases[] = {
      {"first command", {"!\r"}, {"", ">!", ">"}},
      {"repeat a message", {"qui\r", "!\r"}, {refusal, ">!", refusal, ">"}},
      {"repeat twice", {"qui\r", "!\r", "!\r"}, {">!", refusal, ">!", refusal, ">"}},
      {"an empty line is stored", {"qui\r", "\r", "!\r"}, {refusal, ">", ">!", ">"}},
      {"repeat a display", {"look n\r", "!\r"}, {"", ">!", "A gate stands north.", "", ">"}},
      {"words after the mark", {"! qui\r"}, {">! qui", "Huh?!?", ">"}},
      {"a stored line with the mark", {"! qui\r", "!\r"}, {"Huh?!?", ">!", ">"}},
  };
  for (const auto& c : cases) {
    from("3005", c.keys);
    EXPECT_EQ(tail(static_cast<int>(c.tail.size())), c.tail) << c.name;
  }
}

}  // namespace
