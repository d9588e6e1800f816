// Shared pieces of the command screen tests: a headless console with a catchable fatal end,
// a small zone to walk in, a session standing in it and rows described as runs of text in
// one colour. Rows and columns are 1-based screen positions.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "core/log.h"
#include "editor/editor.h"
#include "walk/commands.h"
#include "walk/display.h"
#include "walk/interpreter.h"
#include "walk/mudenv.h"
#include "walk/session.h"
#include "world/room.h"

namespace walktest {

// A run of characters written in one foreground colour.
struct span {
  std::string text;
  int fg;
};

// A whole screen row: its 80 characters and its 80 foreground digits. Cells after the runs
// are the blank light grey cells of a fresh screen.
struct row {
  std::string text;
  std::string fg;
  row(std::initializer_list<span> spans) {
    for (const span& s : spans) {
      text += s.text;
      fg += std::string(s.text.size(), "0123456789ABCDEF"[s.fg]);
    }
    text.resize(console::width, ' ');
    fg.resize(console::width, '7');
  }
  row(std::string_view plain) : row({{std::string(plain), 7}}) {}
};

// The word of the command a line selects; "" when it selects none.
inline std::string selected(std::string_view line) {
  std::string_view arguments;
  const int found = findcommand(line, arguments);
  return found < 0 ? std::string() : std::string(cmdlist[static_cast<std::size_t>(found)].name);
}

// The place of a command word in the command table; -1 when it is none.
inline int placeof(std::string_view word) {
  for (std::size_t i = 0; i < cmdlist.size(); ++i)
    if (cmdlist[i].name == word) return static_cast<int>(i);
  return -1;
}

inline std::string padded(std::string_view text) {
  std::string s(text);
  s.resize(console::width, ' ');
  return s;
}

// Asserts screen rows first, first + 1, ... against the expected rows, text and colours.
inline void expectrows(int first, const std::vector<row>& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int r = first + static_cast<int>(i);
    EXPECT_EQ(console::row_text(r), rows[i].text) << "text of row " << r;
    EXPECT_EQ(console::row_fg(r), rows[i].fg) << "colours of row " << r;
  }
}

// Asserts screen rows by text only.
inline void expecttexts(int first, const std::vector<std::string>& texts) {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const int r = first + static_cast<int>(i);
    EXPECT_EQ(console::row_text(r), padded(texts[i])) << "text of row " << r;
  }
}

// A room as dig and walking build a blank one: number vnum, "An unfinished room", no
// description, the sector and flags of the room it was built from, and one exit, back.
inline void expectunfinished(const troom* room, std::int32_t vnum, std::int16_t sector, std::int32_t flags,
                             int back) {
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->vnum, vnum);
  EXPECT_EQ(room->roomname, "An unfinished room");
  EXPECT_EQ(room->roomdescription, "");
  EXPECT_EQ(room->sectortype, sector);
  EXPECT_EQ(room->roombitv, flags);
  for (int d = 0; d < direction_count; ++d) EXPECT_EQ(room->dirfield[d] != nullptr, d == back) << d;
}

// Zone 30 on a fresh headless console, with the fatal end turned into an exception and the
// log (and the display's memory of what it logged) emptied.
class zonetest : public ::testing::Test {
 protected:
  static constexpr std::int16_t zone = 30;

  console::headless* keys = nullptr;
  wld_table wld{};

  void SetUp() override {
    keys = &console::use_headless();
    logreset();
    forgetdisplaywarnings();
  }

  troom& addroom(int slot, std::string name) {
    auto room = std::make_unique<troom>(100 * zone + slot, zone, &wld);
    room->roomname = std::move(name);
    room->roomdescription_colors = std::string();
    troom& r = *room;
    wld[slot] = std::move(room);
    return r;
  }

  static tdirfield& addexit(troom& room, int direction, std::int32_t target) {
    room.dirfield[direction] = std::make_unique<tdirfield>();
    tdirfield& exit = *room.dirfield[direction];
    exit.roomlinked = target;
    exit.rroomlinked = target - 100 * zone;
    return exit;
  }
};

// Zone 30 with a session standing in slot 1, and the command screen's saved cursor at the
// top left of its window.
class standingtest : public zonetest {
 protected:
  tsession session{wld, zone, 1};
  tmudenv& env = session.mudenv;

  void SetUp() override {
    zonetest::SetUp();
    tmudenv::x = tmudenv::y = 1;
  }
  int exec(const std::string& line) { return env.execcmd(line, session); }
  void link(int from, int direction, std::int32_t to) { addexit(*room_at(wld, from), direction, to); }
};

}  // namespace walktest
