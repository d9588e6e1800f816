// Shared set-up of the room editor tests: a zone 30 world, the description editor and the
// room editor on one of its rooms, scripted keys, and screen inspection helpers. Positions
// are 1-based screen columns and rows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "console/headless.h"
#include "core/log.h"
#include "descedit/descedit.h"
#include "roomedit/roomedit.h"
#include "world/room.h"

namespace roomedit_test {

inline constexpr std::int16_t zone = 30;
inline const std::string mark = "\xFE";  // the "■" of code page 437
inline constexpr std::uint8_t normal = 0x07, lit = 0x70;

// A highlighted stretch of cells: where it starts and how many cells it has.
struct litrun {
  int x = 0, y = 0, len = 0;
  bool operator==(const litrun&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const litrun& r) {
  return os << "(" << r.x << "," << r.y << ") x" << r.len;
}

// The only run of black-on-light-grey cells inside the rectangle; len 0 when there is none,
// and a run with y -1 when the highlighted cells do not form one run.
inline litrun highlighted(int left, int top, int right, int bottom) {
  litrun found;
  int total = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      if (console::attr_at(x, y) != lit) continue;
      if (total == 0) found = {x, y, 0};
      ++total;
      if (y == found.y && x == found.x + found.len) ++found.len;
    }
  if (total != found.len) return {found.x, -1, total};
  return found;
}

inline std::string blanks(std::size_t n) { return std::string(n, ' '); }
// text padded with blanks to n characters
inline std::string pad(std::string text, std::size_t n) {
  text.resize(n, ' ');
  return text;
}

// A key script: texts typed as a US keyboard gives them ("\r" Enter, "\x1b" Esc) and key
// codes, in order.
using keyscript = std::vector<std::variant<std::string, std::uint16_t>>;

inline void play(console::headless& keys, const keyscript& script) {
  for (const auto& step : script) {
    if (const auto* text = std::get_if<std::string>(&step))
      keys.type(*text);
    else
      keys.push(std::get<std::uint16_t>(step));
  }
}

// Scripted keys that also note the field line (row 14, columns 3-79) and the cursor (screen
// column and row) each time a key is waited for, so that a test can see the state between
// two keys; and the screen each time it is brought to the terminal outside a key wait.
class fieldrecorder : public console::headless {
 public:
  std::vector<std::string> fields;
  std::vector<std::pair<int, int>> cursors;
  std::vector<console::screen> shown;
  std::vector<console::screen> waited;  // the whole screen each time a key was waited for
  void present() override { shown.push_back(console::model()); }
  std::uint16_t wait_key() override {
    fields.push_back(console::text_at(3, 14, 77));
    waited.push_back(console::model());
    cursors.emplace_back(console::model().cur_x, console::model().cur_y);
    return headless::wait_key();
  }
  // The cursor when key number n (0-based) was waited for.
  std::pair<int, int> cursor_at(std::size_t n) const { return n < cursors.size() ? cursors[n] : std::pair{0, 0}; }
};

class editorfixture : public ::testing::Test {
 protected:
  wld_table wld{};
  fieldrecorder* keys = nullptr;
  std::unique_ptr<tplace> here;  // the zone and the room being edited
  std::unique_ptr<tdescedit> descedit;
  std::unique_ptr<troomedit> roomedit;

  void SetUp() override {
    console::reset();
    auto recorder = std::make_unique<fieldrecorder>();
    keys = recorder.get();
    console::set_backend(std::move(recorder));
    logreset();
  }

  troom& addroom(std::int32_t vnum, std::string name = "", std::string description = "") {
    auto& slot = wld[static_cast<std::size_t>(vnum - 100 * zone)];
    slot = std::make_unique<troom>(vnum, zone, &wld);
    auto& room = static_cast<troom&>(*slot);
    room.roomname = std::move(name);
    room.roomdescription = std::move(description);
    room.roomdescription_colors = std::string(room.roomdescription.size(), '\x0b');
    return room;
  }

  troom* roomat(std::int32_t vnum) { return room_at(wld, vnum - 100 * zone); }

  // The room editor and the description editor standing in room vnum.
  void open(std::int32_t vnum) {
    here = std::make_unique<tplace>(wld, zone, vnum - 100 * zone);
    descedit = std::make_unique<tdescedit>();
    roomedit = std::make_unique<troomedit>();
  }

  void push(std::initializer_list<std::uint16_t> codes) { keys->push(codes); }
  void type(std::string_view text) { keys->type(text); }
  void play(const keyscript& script) { roomedit_test::play(*keys, script); }

  // Runs one visit of the room editor; every scripted key must have been read.
  void run() {
    roomedit->runedit(*here, *descedit);
    EXPECT_EQ(keys->remaining(), 0u) << "keys left unread";
  }
};

}  // namespace roomedit_test
