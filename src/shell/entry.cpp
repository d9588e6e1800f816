// The run of the program on the current console: the zone and start-room prompts, the
// interactive phase, then shutdown with saving, the message log and the heap figures.
// Console positions are 1-based and relative to the current window.
#include <cstdint>
#include <memory>
#include <string>

#include "console/console.h"
#include "shell/globals.h"
#include "shell/log.h"
#include "shell/run.h"
#include "walk/interpreter.h"
#include "world/zonefile.h"

namespace {

bool hasrooms(const wld_table& items) {
  for (const auto& item : items) {
    if (item) return true;
  }
  return false;
}

// Asks until the answer names a room of the zone; returns its slot.
std::int32_t askstartroom(const wld_table& items, std::int16_t zonenumber) {
  for (;;) {
    console::cputs("\r\nStart in what room? ");
    const std::int32_t startroom = leadingnumber(console::cgets(6));
    const std::int64_t slot = std::int64_t{startroom} - 100 * std::int64_t{zonenumber};
    if (slot >= 0 && slot < worldsize && items[slot]) return static_cast<std::int32_t>(slot);
    console::cputs("\r\nRoom does not exist");
  }
}

}  // namespace

int quelmar_run() {
  save = 0;
  console::clrscr();
  console::stdout_write("Edit zone: ");
  const std::string wldfile = console::cgets(13) + ".wld";
  const unsigned long freememory = console::freeheap();

  auto zone = std::make_unique<twldfile>(wldfile);
  zone->load();
  const std::int16_t zonenumber = zone->zonenumber;

  if (hasrooms(zone->items)) {
    const std::int32_t startroom = askstartroom(zone->items, zonenumber);
    interactive_phase(zone->items, startroom, zonenumber);
  } else {
    // No answer could name a room. The log is what the user sees next (showing it clears
    // the screen), so the notice goes there.
    quelmarlog(1, "The zone has no rooms.\n");
  }

  if (save) zone->save();
  zone.reset();

  printquelmarlog();
  console::stdout_printf("Free memory on heap when program starts is : %lu bytes.\n", freememory);
  console::stdout_printf("Free memory on heap after memory cleanup is: %lu bytes.\n", console::freeheap());
  if (console::getch() == 0) console::getch();  // an extended key comes in two reads
  return 1;
}
