// A small zone of our own for the end-to-end tests, and the steps every one of them takes in
// the real terminal: starting on a zone, typing a command line, reading the whole screen,
// quitting. Screen positions are 1-based columns and rows of the 80 x 25 terminal.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/pty.h"

namespace e2e {

// Zone 30, rooms 3000 to 3005, written exactly as the program writes a zone, so that rooms
// nobody touched come back byte for byte. Room 3000 leads north to 3001; 3005 has no north
// exit; 3004 has a pick-proof window exit; colours in room, exit and extra descriptions.
inline const std::string zone30 =
    "#3000\n"
    "Quay~\n"
    "Tarred ropes coil beside the bollards of the old quay.\n"
    "Gulls quarrel over a &Wwhite&C fish crate.\n"
    "~\n"
    "30 0 1\n"
    "D0\n"
    "The door of the net loft stands open to the &Ynorth&w.\n"
    "~\n"
    "~\n"
    "0 0 3001\n"
    "E\n"
    "crate fish~\n"
    "The crate smells of &ybrine&w and old rope.\n"
    "~\n"
    "S\n"
    "#3001\n"
    "Net Loft~\n"
    "Nets hang drying from the rafters.\n"
    "~\n"
    "30 d 0\n"
    "D2\n"
    "The quay lies below, to the south.\n"
    "~\n"
    "~\n"
    "0 0 3000\n"
    "S\n"
    "#3002\n"
    "Cooperage~\n"
    "Half-built barrels stand in rows.\n"
    "~\n"
    "30 0 0\n"
    "S\n"
    "#3003\n"
    "Counting House~\n"
    "A clerk's desk faces the window.\n"
    "\n"
    "A ledger lies open.\n"
    "~\n"
    "30 ad 0\n"
    "S\n"
    "#3004\n"
    "Narrow Stair~\n"
    "A steep stair climbs to the north.\n"
    "~\n"
    "30 0 0\n"
    "D0\n"
    "~\n"
    "~\n"
    "0 0 3005\n"
    "D3\n"
    "A shuttered window looks out over the water.\n"
    "~\n"
    "shutters~\n"
    "2 7 -1\n"
    "S\n"
    "#3005\n"
    "Storeroom~\n"
    "A dusty storeroom.\n"
    "Crates marked with a &Rred&C anchor are stacked to the ceiling.\n"
    "~\n"
    "30 d 0\n"
    "D2\n"
    "~\n"
    "~\n"
    "0 0 3004\n"
    "E\n"
    "crates crate~\n"
    "The crates smell of &ytar&w.\n"
    "~\n"
    "S\n"
    "$\n";

// The zone with one piece of text replaced (the piece must occur exactly once).
inline std::string replaced(std::string zone, std::string_view piece, std::string_view by) {
  const std::size_t at = zone.find(piece);
  EXPECT_NE(at, std::string::npos) << "not in the zone: " << piece;
  EXPECT_EQ(zone.find(piece, at + 1), std::string::npos) << "twice in the zone: " << piece;
  if (at != std::string::npos) zone.replace(at, piece.size(), by);
  return zone;
}

// A screen row as the terminal shows it: the text, then blanks to column 80.
inline std::string row80(std::string text) {
  std::size_t chars = 0;
  for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
  if (chars < 80) text.append(80 - chars, ' ');
  return text;
}

// A screen row built from pieces of text placed at their columns, blanks elsewhere.
inline std::string laid_out(std::initializer_list<std::pair<int, std::string>> pieces) {
  std::vector<std::string> cells(80, " ");
  for (const auto& [col, text] : pieces) {
    int c = col - 1;
    for (std::size_t i = 0; i < text.size(); ++c) {
      std::size_t n = 1;
      while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
      if (c >= 0 && c < 80) cells[static_cast<std::size_t>(c)] = text.substr(i, n);
      i += n;
    }
  }
  std::string row;
  for (const std::string& cell : cells) row += cell;
  return row;
}

inline std::string keys(std::string_view k) { return std::string(k); }

// Everything the user sees: every row's text, every cell's colours, the cursor.
struct screenshot {
  std::vector<std::string> rows;
  std::vector<std::vector<std::pair<int, int>>> colours;  // (fg, bg) by row, then column
  std::pair<int, int> cursor;
  bool operator==(const screenshot&) const = default;
};

inline screenshot shoot(const pty::session& s) {
  screenshot shot;
  for (int r = 1; r <= s.rows(); ++r) {
    shot.rows.push_back(s.row(r));
    std::vector<std::pair<int, int>> line;
    for (int c = 1; c <= s.cols(); ++c) line.emplace_back(s.fg(c, r), s.bg(c, r));
    shot.colours.push_back(std::move(line));
  }
  shot.cursor = s.cursor();
  return shot;
}

// Where two screens differ, for a failure message.
inline std::string difference(const screenshot& want, const screenshot& got) {
  std::ostringstream out;
  if (want.rows.size() != got.rows.size()) out << "rows " << want.rows.size() << " vs " << got.rows.size() << "\n";
  for (std::size_t r = 0; r < want.rows.size() && r < got.rows.size(); ++r) {
    if (want.rows[r] != got.rows[r])
      out << "row " << r + 1 << " want |" << want.rows[r] << "|\n       got  |" << got.rows[r] << "|\n";
    for (std::size_t c = 0; c < want.colours[r].size() && c < got.colours[r].size(); ++c) {
      if (want.colours[r][c] != got.colours[r][c]) {
        out << "row " << r + 1 << " column " << c + 1 << " colours want " << want.colours[r][c].first << "/"
            << want.colours[r][c].second << " got " << got.colours[r][c].first << "/" << got.colours[r][c].second
            << "\n";
        break;
      }
    }
  }
  if (want.cursor != got.cursor)
    out << "cursor want " << want.cursor.first << "," << want.cursor.second << " got " << got.cursor.first << ","
        << got.cursor.second << "\n";
  return out.str();
}

// Waits until the screen is exactly `want` again.
inline ::testing::AssertionResult wait_screen(pty::session& s, const screenshot& want) {
  auto result = s.wait_until([&] { return shoot(s) == want; }, "the screen as it was before");
  if (!result) result << "\n" << difference(want, shoot(s));
  return result;
}

// The command screen waits for a line: the cursor right after the ">" at column 1 (which
// may stand on the first character of a message), the bottom bar in place.
inline bool at_prompt(const pty::session& s) {
  const auto [col, row] = s.cursor();
  return col == 2 && row <= 23 && s.row(row).rfind(">", 0) == 0 && s.row(25).rfind(" <F1>: Help", 0) == 0;
}

inline ::testing::AssertionResult wait_prompt(pty::session& s) {
  auto result = s.wait_until([&] { return at_prompt(s); }, "the command prompt");
  if (!result) result << "\n" << s.dump();
  return result;
}

// Answers the zone question with `zone` and the start-room question with `room`, and waits
// for the first command prompt.
inline ::testing::AssertionResult start(pty::session& s, std::string_view zone, std::string_view room) {
  if (auto r = s.wait_for("Edit zone: "); !r) return r;
  s.send(std::string(zone) + "\r");
  if (auto r = s.wait_for("Start in what room? "); !r) return r;
  s.send(std::string(room) + "\r");
  return wait_prompt(s);
}

// Types a command line at the prompt and waits until it shows, so that what follows its
// Enter cannot be mistaken for the screen before it. Enter is not sent.
inline ::testing::AssertionResult type_line(pty::session& s, std::string_view line) {
  const int row = s.cursor().second;
  s.send(line);
  const std::string shown = row80(">" + std::string(line));
  auto result = s.wait_until([&] { return s.row(row) == shown; }, ">" + std::string(line));
  if (!result) result << "\n" << s.dump();
  return result;
}

// Waits until screen row r reads `text` (blanks added to column 80). Output reaches the
// terminal in pieces, so every look at the screen waits for what it expects.
inline ::testing::AssertionResult row_is(pty::session& s, int r, const std::string& text) {
  const std::string want = row80(text);
  auto result = s.wait_until([&] { return s.row(r) == want; }, "row " + std::to_string(r) + " |" + want + "|");
  if (!result) result << "\n" << s.dump();
  return result;
}

// Waits until the cell (col, row) has the foreground colour fg (PC palette).
inline ::testing::AssertionResult fg_is(pty::session& s, int col, int row, int fg) {
  auto result = s.wait_until([&] { return s.fg(col, row) == fg; },
                             "colour " + std::to_string(fg) + " at " + std::to_string(col) + "," + std::to_string(row));
  if (!result) result << " (it is " << s.fg(col, row) << ")";
  return result;
}

// Waits until the cursor stands at (col, row).
inline ::testing::AssertionResult wait_cursor(pty::session& s, int col, int row) {
  auto result = s.wait_until([&] { return s.cursor() == std::make_pair(col, row); },
                             "cursor at " + std::to_string(col) + "," + std::to_string(row));
  if (!result) result << "\n" << s.dump();
  return result;
}

// One step of a scripted visit: the keys or text sent, and where the cursor stands once the
// program has taken them in.
struct step {
  std::string keys;
  int col, row;
  step(std::string_view k, int c, int r) : keys(k), col(c), row(r) {}
};

// Sends each step's keys and waits for its cursor before sending the next; fails at the first
// step whose cursor does not come, naming the step and what it sent.
inline ::testing::AssertionResult play(pty::session& s, std::initializer_list<step> steps) {
  int n = 0;
  for (const step& st : steps) {
    ++n;
    s.send(st.keys);
    if (auto r = wait_cursor(s, st.col, st.row); !r)
      return r << "\nat step " << n << " of " << steps.size() << ", after " << ::testing::PrintToString(st.keys);
  }
  return ::testing::AssertionSuccess();
}

// "quit", then Enter to "Are you sure" and the given answer to the save question ("\r" or
// "y" saves, "n" does not); then the log and the heap lines, a key, the end. The log must
// hold nothing but the line that names the zone file saved, when it was: the heap lines
// come right after it on the screen.
inline ::testing::AssertionResult quit(pty::session& s, std::string_view save_answer) {
  if (auto r = type_line(s, "quit"); !r) return r;
  s.send("\r");
  if (auto r = s.wait_for("Are you sure you want to quit [Y/n]? "); !r) return r;
  s.send("\r");
  if (auto r = s.wait_for("Do you want to save .wld file [Y/n]? "); !r) return r;
  s.send(save_answer);
  if (auto r = s.wait_for("Free memory on heap after memory cleanup is: "); !r) return r;
  const bool saves = save_answer != "n";
  std::string first = s.row(1);
  first.erase(first.find_last_not_of(' ') + 1);
  // A zone file, or an area file of Merc, ROM or Envy.
  if (saves && !first.ends_with(".wld was saved.") && !first.ends_with(".are was saved."))
    return ::testing::AssertionFailure() << "the log does not name the zone file saved:\n" << s.dump();
  if (s.row(saves ? 2 : 1).rfind("Free memory on heap when program starts is : ", 0) != 0)
    return ::testing::AssertionFailure() << "the message log is not empty:\n" << s.dump();
  s.send("x");
  if (auto r = s.wait_exit(); !r) return r;
  if (s.exit_code() != 1) return ::testing::AssertionFailure() << "exit code " << s.exit_code().value_or(-1);
  // In the sanitizer build a report also ends with exit code 1: look for it in the output.
  for (std::string_view report : {"Sanitizer", "runtime error:"})
    if (s.received().find(report) != std::string::npos)
      return ::testing::AssertionFailure() << "the program reported an error:\n" << s.received();
  return s.terminal_restored();
}

}  // namespace e2e
