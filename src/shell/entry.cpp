// The run of the program on the current console: the zone and start-room prompts, the
// interactive phase, then shutdown with saving (or the rescue file), the message log and the
// heap figures. A fatal message and a terminal that goes away unwind to quelmar_run, which
// ends the run as each of them asks. Console positions are 1-based and relative to the
// current window.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "console/console.h"
#include "core/fatal.h"
#include "core/freeheap.h"
#include "core/log.h"
#include "shell/abandon.h"
#include "shell/run.h"
#include "shell/savezone.h"
#include "shell/showlog.h"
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

// Asks until the answer names a room of the zone; returns its slot. Enter alone takes the
// zone's lowest room; nullopt when the user ended the run there with Ctrl+C.
std::optional<std::int32_t> askstartroom(const wld_table& items, std::int16_t zonenumber) {
  for (;;) {
    console::cputs("\r\nStart in what room? ");
    const std::optional<std::string> answer = console::cgets(6, endsstartup);
    if (!answer) return std::nullopt;
    if (answer->empty()) {
      for (std::size_t slot = 0; slot < items.size(); ++slot)
        if (items[slot]) return static_cast<std::int32_t>(slot);
    }
    const int slot = roomslot(leadingnumber(*answer), zonenumber);
    if (slot >= 0 && items[static_cast<std::size_t>(slot)]) return slot;
    console::cputs("\r\nRoom does not exist");
  }
}

// The interactive phase on the zone. When the terminal goes away meanwhile, the zone as
// edited (with the description in the editor as far as it got) goes to its rescue file
// before the run ends; rescued receives the line that tells where it went.
void editzone(twldfile& zone, const zonelock& lock, std::int32_t startroom, std::string& rescued,
              const sessionwatch& watch) {
  try {
    interactive_phase(zone.items, startroom, zone.zonenumber, watch);
  } catch (const console::terminal_gone&) {
    rescued = rescueonabandon(zone, lock);
    throw;
  }
}

// The whole run: the zone asked for, locked, read and backed up, the start room, the
// interactive phase, the save, the log and the heap lines; returns the exit code.
int runsteps(const std::optional<std::string>& zoneanswer, const sessionwatch& watch, std::string& rescued) {
  save = 0;
  console::clrscr();
  console::stdout_write("Edit zone: ");
  // Ctrl+C at either start-up question ends the run there: nothing has changed, nothing is
  // written and no key is waited for.
  const std::optional<std::string> answer = answerzone(zoneanswer);
  if (!answer) return 1;
  const std::string wldfile = zonefilename(*answer);
  logreserve();
  const unsigned long freememory = freeheap();

  // Before anything is written, the backup included: a second run on the same file stops here.
  const zonelock lock(wldfile);
  if (lock.status() == zonelock::state::busy) quelmarfatal(busymessage(wldfile));
  if (lock.status() == zonelock::state::unlockable) quelmarlog(1, unlockablemessage(wldfile));

  // The backup's bytes are still being written while the start room is asked for; nothing
  // is edited before they are all there.
  auto zone = std::make_unique<twldfile>(wldfile);
  zone->loadbehind();

  if (hasrooms(zone->items)) {
    const std::optional<std::int32_t> startroom = askstartroom(zone->items, zone->zonenumber);
    zone->backedup();
    if (!startroom) return 1;
    editzone(*zone, lock, *startroom, rescued, watch);
  } else {
    zone->backedup();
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
    showlogatend();
    if (unseen) console::stdout_write(told);
  }
  console::stdout_printf("Free memory on heap when program starts is : %lu bytes.\n", freememory);
  console::stdout_printf("Free memory on heap after memory cleanup is: %lu bytes.\n", freeheap());
  if (console::getch() == 0) console::getch();  // an extended key comes in two reads
  return 1;
}

}  // namespace

int quelmar_run() { return quelmar_run(std::nullopt); }

int quelmar_run(const std::optional<std::string>& zoneanswer, const sessionwatch& watch) {
  std::string rescued;
  try {
    try {
      return runsteps(zoneanswer, watch, rescued);
    } catch (const fatalerror& fatal) {
      // Nothing is saved and nothing more is read: the log, one key, the end.
      return endonfatal(fatal);
    }
  } catch (const console::terminal_gone&) {
    // Also while the log of a fatal message waits for its key.
    return abandonrun(rescued);
  }
}
