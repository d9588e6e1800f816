// The interactive phase: the session (the zone, the current room, the three screens), the
// start room on the command screen, the bottom bar on screen row 25 and the command loop.
// Positions are 1-based absolute screen columns and rows.
#include <memory>

#include "console/console.h"
#include "editor/areas.h"
#include "editor/mainbar.h"
#include "shell/run.h"
#include "walk/display.h"
#include "walk/session.h"

namespace {

// Tells the watcher of the session for the time of the phase, however it ends. At its end
// the room display forgets which links into other zones it has logged: what it kept for that
// would otherwise still be held when shutdown takes the second heap figure.
class watching {
 public:
  watching(const sessionwatch& watch, const tsession& session) : watch(watch) {
    if (watch) watch(&session);
  }
  ~watching() {
    if (watch) watch(nullptr);
    forgetdisplaywarnings();
  }
  watching(const watching&) = delete;
  watching& operator=(const watching&) = delete;

 private:
  const sessionwatch& watch;
};

}  // namespace

namespace {

void runphase(tsession& session, const sessionwatch& watch) {
  const watching watched(watch, session);

  // The prompts of start-up are no part of the command screen: without this, their text
  // would show through beside shorter rows of the first display, and on row 24 for good.
  setwindow(wholescreen);
  console::textattr(0x07);
  console::clrscr();

  look_at_item(*session.room(), session.mudenv, &session);

  showmainbar();

  session.mudenv.prompt();

  session.mudenv.fetch(session);
}

}  // namespace

void interactive_phase(wld_table& world, std::int32_t startroom, std::int16_t zonenumber, const sessionwatch& watch) {
  const auto session = std::make_unique<tsession>(world, zonenumber, startroom);
  runphase(*session, watch);
}

void interactive_phase(tworld& world, int zone, std::int32_t startroom, zoneguard& guard, const sessionwatch& watch) {
  const auto session = std::make_unique<tsession>(world, zone, startroom);
  session->guard = &guard;
  runphase(*session, watch);
}
