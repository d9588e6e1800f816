// The run of the program on the current console: the zone and start-room prompts, the
// interactive phase, then shutdown with saving (or the rescue file), the message log and the
// heap figures. A fatal message and a terminal that goes away unwind to quelmar_run, which
// ends the run as each of them asks. Console positions are 1-based and relative to the
// current window.
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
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
#include "shell/worldedit.h"
#include "world/world.h"
#include "world/zonefile.h"

namespace {

bool hasrooms(const wld_table& items) {
  for (const auto& item : items) {
    if (item) return true;
  }
  return false;
}

// Asks until the answer names a room of the zone; returns its slot. Enter alone takes the
// zone's lowest room; nullopt when the user ended the run there with Ctrl+C. In a world
// (zone z of world), a number another zone owns is refused with its zone.
std::optional<std::int32_t> askstartroom(const wld_table& items, std::int16_t zonenumber, const tworld* world, int z) {
  for (;;) {
    console::cputs("\r\nStart in what room? ");
    const std::optional<std::string> answer = console::cgets(6, endsstartup);
    if (!answer) return std::nullopt;
    if (answer->empty()) {
      for (std::size_t slot = 0; slot < items.size(); ++slot)
        if (items[slot]) return static_cast<std::int32_t>(slot);
    }
    const std::int32_t vnum = leadingnumber(*answer);
    const int slot = roomslot(items, vnum, zonenumber);
    if (slot >= 0 && items[static_cast<std::size_t>(slot)]) return slot;
    const int owner = world != nullptr ? world->owner(vnum) : -1;
    if (owner >= 0 && owner != z)
      console::cputs("\r\n" + world->ownermessage(vnum));
    else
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

// The save at the end, when it was asked for, and the log. A log too full to take what the
// save told would hide where the zones went: that is shown after the log then. release lets
// the zones go before the log is shown.
template <typename Save, typename Release>
void endrun(Save savezones, Release release) {
  const std::size_t dropped = logdropped();
  const std::string told = save ? savezones() : std::string();
  const bool unseen = logdropped() > dropped;
  release();
  showlogatend();
  if (unseen) console::stdout_write(told);
}

// A zone file with nothing beside it (no other zone file of its directory, no .zon file), or
// one its directory's world does not name: it is edited alone, locked and backed up at the
// start as ever. So is a name that is no file: its reading says why.
bool alone(const std::string& wldfile) {
  struct stat st {};
  if (::stat(wldfile.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
  const std::string dir = tworld::directoryof(wldfile);
  // A file its directory's world does not name (no N.wld, or not in its index) is no zone
  // of it.
  const std::filesystem::path self = std::filesystem::path(wldfile).lexically_normal();
  bool listed = false, others = false;
  for (const std::string& file : tworld::zonefiles(dir))
    (std::filesystem::path(file).lexically_normal() == self ? listed : others) = true;
  if (!listed) return true;
  if (others) return false;
  const std::string zon = std::to_string(zonefromname(wldfile)) + ".zon";
  for (const std::string& beside : {dir + "/../zon/" + zon, dir + "/" + zon})
    if (::stat(beside.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return false;
  return true;
}

// The run on a zone file alone; false when the user ended it at the start room's question.
bool runalone(const std::string& wldfile, std::optional<colordialect> colours, const sessionwatch& watch,
              std::string& rescued) {
  // Before anything is written, the backup included: a second run on the same file stops here.
  const zonelock lock(wldfile);
  if (lock.status() == zonelock::state::busy) quelmarfatal(busymessage(wldfile));
  if (lock.status() == zonelock::state::unlockable) quelmarlog(1, unlockablemessage(wldfile));

  // The backup's bytes are still being written while the start room is asked for; nothing
  // is edited before they are all there. A zone whose rooms need more than its 200 numbers
  // has the table they need.
  auto zone = std::make_unique<twldfile>(wldfile);
  zone->numbers = twldfile::numberrange{};
  zone->chosendialect = colours;
  zone->loadbehind();
  zone->items.lastslot = static_cast<int>(zone->items.size()) - 1;

  if (hasrooms(zone->items)) {
    const std::optional<std::int32_t> startroom = askstartroom(zone->items, zone->zonenumber, nullptr, -1);
    zone->backedup();
    if (!startroom) return false;
    editzone(*zone, lock, *startroom, rescued, watch);
  } else {
    zone->backedup();
    // No answer could name a room. The log is what the user sees next (showing it clears
    // the screen), so the notice goes there.
    quelmarlog(1, "The zone has no rooms.\n");
  }
  endrun([&] { return savezone(*zone, lock); }, [&] { zone.reset(); });
  return true;
}

// The run on a zone of a world: every zone file of its directory read, the zone answered the
// one to start in; a zone is locked when it is first changed and saved only when changed.
bool runworld(const std::string& wldfile, std::optional<colordialect> colours, const sessionwatch& watch,
              std::string& rescued) {
  auto world = std::make_unique<tworld>();
  world->chosendialect = colours;
  world->open(tworld::directoryof(wldfile), wldfile);
  const int z = world->zoneoffile(wldfile);
  if (z < 0) quelmarfatal("Cannot open .wld file!\n");
  tzone& start = world->zones[static_cast<std::size_t>(z)];
  // What reading the zone told, as reading it alone tells it (the other zones' is told when
  // the builder first goes into them); a zone that cannot be read ends the run with its
  // message.
  if (!start.read()) quelmarfatal(start.messages);
  if (!start.messages.empty()) quelmarlog(1, start.messages);
  start.messages.clear();
  for (const tzone& other : world->zones)
    if (&other != &start && other.readfailed)
      quelmarlog(1, other.filename + " could not be read; its rooms are not in the world.\n");
  wld_table& items = world->openzone(z);
  worldedit edit(*world);

  if (hasrooms(items)) {
    const std::optional<std::int32_t> startroom = askstartroom(items, start.zonenumber, world.get(), z);
    if (!startroom) return false;
    try {
      interactive_phase(*world, z, *startroom, edit, watch);
    } catch (const console::terminal_gone&) {
      rescued = edit.rescueall();
      throw;
    }
  } else {
    quelmarlog(1, "The zone has no rooms.\n");
  }
  endrun([&] { return edit.saveall(); }, [&] { world.reset(); });
  return true;
}

// The whole run: the zone asked for, then its file alone or its world, the start room, the
// interactive phase, the save, the log and the heap lines; returns the exit code.
int runsteps(const std::optional<std::string>& zoneanswer, std::optional<colordialect> colours,
             const sessionwatch& watch, std::string& rescued) {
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

  const bool ran = alone(wldfile) ? runalone(wldfile, colours, watch, rescued) : runworld(wldfile, colours, watch, rescued);
  if (!ran) return 1;
  console::stdout_printf("Free memory on heap when program starts is : %lu bytes.\n", freememory);
  console::stdout_printf("Free memory on heap after memory cleanup is: %lu bytes.\n", freeheap());
  if (console::getch() == 0) console::getch();  // an extended key comes in two reads
  return 1;
}

}  // namespace

int quelmar_run() { return quelmar_run(std::nullopt); }

int quelmar_run(const std::optional<std::string>& zoneanswer, const sessionwatch& watch) {
  return quelmar_run(zoneanswer, std::nullopt, watch);
}

int quelmar_run(const std::optional<std::string>& zoneanswer, std::optional<colordialect> colours,
                const sessionwatch& watch) {
  std::string rescued;
  try {
    try {
      return runsteps(zoneanswer, colours, watch, rescued);
    } catch (const fatalerror& fatal) {
      // Nothing is saved and nothing more is read: the log, one key, the end.
      return endonfatal(fatal);
    }
  } catch (const console::terminal_gone&) {
    // Also while the log of a fatal message waits for its key.
    return abandonrun(rescued);
  }
}
