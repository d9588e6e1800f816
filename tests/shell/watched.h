// Whole runs on a copy of the sample zone in which something happens at a chosen moment: a
// scripted headless console that, before handing out the next key, runs an action once the
// screen shows a given text (the save question, the description editor...). Screen rows are
// 1-based absolute.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "console/headless.h"
#include "shell/scenario.h"
#include "world/atomicwrite.h"

namespace watched {

// The console's key script with one action waiting for a text on the screen.
class keys : public console::headless {
 public:
  keys(std::string when, std::function<void()> action) : when(std::move(when)), action(std::move(action)) {}
  std::uint16_t wait_key() override {
    if (action && scenario::shows(when)) std::exchange(action, nullptr)();
    return headless::wait_key();
  }
  bool fired() const { return !action; }

 private:
  std::string when;
  std::function<void()> action;
};

inline constexpr const char* savequestion = "Do you want to save .wld file [Y/n]?";

// Start in 3001, purge it keeping the exits that led there (the screens go to 3002), rename 3002 to "Lantern LaneX" in the room
// editor, then quit and save; the last key answers the wait after the log.
inline scenario::script editandsave(const std::string& zone = "30") {
  return {zone + "\r", "3001\r", "purge\r", "y", "n", "edit\r", console::key::down, console::key::enter,
          "X\r",  console::key::esc, "quit\r", "y", "y", "x"};
}

class zone : public scenario::zonedir {
 protected:
  void SetUp() override {
    zonedir::SetUp();
    std::filesystem::copy_file(sample(), "30.wld");
    original = read("30.wld");
  }
  void TearDown() override {
    set_write_fault(nullptr);
    std::error_code ec;
    std::filesystem::permissions("30.wld", std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    zonedir::TearDown();
  }

  static std::filesystem::path sample() { return std::filesystem::path(QUELMAR_SOURCE_DIR) / "examples" / "30.wld"; }

  // Like run, with the action done once the screen shows `when`. True when the run ended by
  // itself and the action was done.
  bool runwith(const scenario::script& s, const std::string& when, std::function<void()> action) {
    auto owned = std::make_unique<keys>(when, std::move(action));
    keys& k = *owned;
    console::reset();
    console::set_backend(std::move(owned));
    for (const scenario::keys& piece : s) {
      if (piece.text.empty()) {
        k.push(piece.code);
      } else {
        k.type(piece.text);
      }
    }
    try {
      code = quelmar_run();
    } catch (const console::script_exhausted&) {
      return false;
    }
    left_over = k.remaining();
    return k.fired();
  }

  // The rows of the shown log (up to the first heap line, or without the blank rows after it
  // when a fatal end shows no heap lines), trimmed.
  static std::vector<std::string> logrows() {
    std::vector<std::string> out;
    for (int r = 1; r <= console::height; ++r) {
      const std::string text = scenario::row(r);
      if (text.rfind("Free memory on heap", 0) == 0) return out;
      out.push_back(text);
    }
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
  }

  std::string original;
};

}  // namespace watched
