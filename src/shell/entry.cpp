// The run of the program on the current console: the zone and start-room prompts, the
// interactive phase, then shutdown with saving (or the rescue file), the message log and the
// heap figures. Console positions are 1-based and relative to the current window.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "console/console.h"
#include "core/freeheap.h"
#include "core/log.h"
#include "descedit/descedit.h"
#include "shell/abandon.h"
#include "shell/globals.h"
#include "shell/rescue.h"
#include "shell/run.h"
#include "shell/savezone.h"
#include "shell/zonelock.h"
#include "shell/zoneprompt.h"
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
    const int slot = roomslot(startroom, zonenumber);
    if (slot >= 0 && items[static_cast<std::size_t>(slot)]) return slot;
    console::cputs("\r\nRoom does not exist");
  }
}

// While it lives, a run that cannot go on (the terminal gone, told to stop) first writes the
// zone as edited to its rescue file, with the description in the editor as far as it got.
class rescuewhileediting {
 public:
  explicit rescuewhileediting(twldfile& zone) {
    set_abandon_rescue([&zone] {
      if (tdescedit* editor = current_screens().descedit) editor->handback();
      return "quelmar: " + rescuemessage(writerescue(zone));
    });
  }
  ~rescuewhileediting() { set_abandon_rescue(nullptr); }
  rescuewhileediting(const rescuewhileediting&) = delete;
  rescuewhileediting& operator=(const rescuewhileediting&) = delete;
};

}  // namespace

int quelmar_run() { return quelmar_run(std::nullopt); }

int quelmar_run(const std::optional<std::string>& zoneanswer) {
  save = 0;
  console::clrscr();
  console::stdout_write("Edit zone: ");
  const std::string wldfile = answerzone(zoneanswer) + ".wld";
  logreserve();
  const unsigned long freememory = freeheap();

  // Before anything is written, the backup included: a second run on the same file stops here.
  const zonelock lock(wldfile);
  if (lock.status() == zonelock::state::busy) quelmarlog(0, busymessage(wldfile));
  if (lock.status() == zonelock::state::unlockable) quelmarlog(1, unlockablemessage(wldfile));

  auto zone = std::make_unique<twldfile>(wldfile);
  zone->load();
  const std::int16_t zonenumber = zone->zonenumber;

  if (hasrooms(zone->items)) {
    const std::int32_t startroom = askstartroom(zone->items, zonenumber);
    const rescuewhileediting rescue(*zone);
    interactive_phase(zone->items, startroom, zonenumber);
  } else {
    // No answer could name a room. The log is what the user sees next (showing it clears
    // the screen), so the notice goes there.
    quelmarlog(1, "The zone has no rooms.\n");
  }

  {
    // A log too full to take what the save told would hide where the zone went: that is
    // shown after the log then.
    const std::size_t dropped = logdropped();
    const std::string told = save ? savezone(*zone, lock) : std::string();
    const bool unseen = logdropped() > dropped;
    zone.reset();
    printquelmarlog();
    if (unseen) console::stdout_write(told);
  }
  console::stdout_printf("Free memory on heap when program starts is : %lu bytes.\n", freememory);
  console::stdout_printf("Free memory on heap after memory cleanup is: %lu bytes.\n", freeheap());
  if (console::getch() == 0) console::getch();  // an extended key comes in two reads
  return 1;
}
