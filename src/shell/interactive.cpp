// The interactive phase: the three screens, the start room on the command screen, the bottom
// bar on screen row 25 and the command loop. Positions are 1-based absolute screen columns
// and rows.
#include <memory>

#include "console/console.h"
#include "descedit/descedit.h"
#include "roomedit/roomedit.h"
#include "shell/globals.h"
#include "shell/run.h"
#include "walk/mudenv.h"

void interactive_phase(wld_table& world, std::int32_t startroom, std::int16_t zonenumber) {
  auto mudenv = std::make_unique<tmudenv>(&world, startroom, zonenumber);
  std::unique_ptr<teditor> descedit = std::make_unique<tdescedit>(&world, startroom, zonenumber);
  std::unique_ptr<teditor> roomedit = std::make_unique<troomedit>(&world, startroom, zonenumber);

  // The prompts of start-up are no part of the command screen: without this, their text
  // would show through beside shorter rows of the first display, and on row 24 for good.
  console::window(1, 1, console::width, console::height);
  console::textattr(0x07);
  console::clrscr();

  world[startroom]->look_at_item(*mudenv);

  console::window(1, 1, console::width, console::height);
  console::puttext(1, console::height, console::width, console::height, mainbar.data());

  mudenv->activate();
  console::textcolor(7);
  console::cputs("\r\n>");
  mudenv->savepos();

  mudenv->fetch(*descedit, *roomedit);

  mudenv.reset();
  descedit.reset();
  roomedit.reset();
}
