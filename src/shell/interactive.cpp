// The interactive phase: the three screens, the start room on the command screen, the bottom
// bar on screen row 25 and the command loop. Positions are 1-based absolute screen columns
// and rows.
#include <memory>
#include <optional>

#include "console/console.h"
#include "descedit/descedit.h"
#include "editor/areas.h"
#include "editor/mainbar.h"
#include "roomedit/roomedit.h"
#include "shell/run.h"
#include "walk/display.h"
#include "walk/mudenv.h"

namespace {

interactive_screens screens;

// Publishes the screens for the time of the phase, however it ends. At its end the room
// display forgets which links into other zones it has logged: what it kept for that would
// otherwise still be held when shutdown takes the second heap figure.
class publication {
 public:
  explicit publication(const interactive_screens& now) { screens = now; }
  ~publication() {
    screens = {};
    forgetdisplaywarnings();
  }
  publication(const publication&) = delete;
  publication& operator=(const publication&) = delete;
};

}  // namespace

const interactive_screens& current_screens() { return screens; }

void interactive_phase(wld_table& world, std::int32_t startroom, std::int16_t zonenumber) {
  auto mudenv = std::make_unique<tmudenv>(&world, startroom, zonenumber);
  auto descscreen = std::make_unique<tdescedit>(&world, startroom, zonenumber);
  auto roomscreen = std::make_unique<troomedit>(&world, startroom, zonenumber);
  std::optional<publication> published;
  published.emplace(interactive_screens{&world, mudenv.get(), descscreen.get(), roomscreen.get()});
  std::unique_ptr<teditor> descedit = std::move(descscreen);
  std::unique_ptr<teditor> roomedit = std::move(roomscreen);

  // The prompts of start-up are no part of the command screen: without this, their text
  // would show through beside shorter rows of the first display, and on row 24 for good.
  setwindow(wholescreen);
  console::textattr(0x07);
  console::clrscr();

  room_in(world, startroom)->look_at_item(*mudenv);

  showmainbar();

  mudenv->prompt();

  mudenv->fetch(*descedit, *roomedit);

  published.reset();
  mudenv.reset();
  descedit.reset();
  roomedit.reset();
}
