// The room display of the command screen: a whole room, one exit's description and one
// extra description, with the output routines they share. Everything is written at the
// cursor of the current window (the command screen's, screen rows 1-23) in the current
// colour; stored texts (names, keywords, descriptions) are written literally, never used
// as a format, every control byte as its glyph (only a description's line feeds end lines).
#include "walk/display.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "core/fatal.h"
#include "core/log.h"
#include "core/vformat.h"
#include "editor/editor.h"
#include "walk/mudenv.h"
#include "world/world.h"

namespace {

enum : int { brown = 6, lightgrey = 7, darkgrey = 8, lightcyan = 11, white = 15 };

// The display's own flag names: some differ from the flag table used by the file. Rooms of
// tbaMUD files have six more.
constexpr std::array<const char*, 17> flagnames = {"DARK",     "DEATH",  "!MOB",    "INDOORS", "PEACEFUL", "!SOUND",
                                                   "!TRACK",   "!MAGIC", "TUNNEL",  "PRIVATE", "GODROOM",  "HOUSE",
                                                   "HOUSECRASH", "ATRIUM", "OLC", "BFS_MARK", "WORLDMAP"};
constexpr std::size_t circleflagcount = 11;

constexpr std::array<const char*, 10> sectornames = {
    "INSIDE", "CITY", "FIELD", "FOREST", "HILLS", "MOUNTAIN", "WATER_SWIM", "WATER_!SWIM", "UNDERWATER", "FLYING"};
constexpr std::array<const char*, 10> tbamudsectornames = {
    "INSIDE", "CITY", "FIELD", "FOREST", "HILLS", "MOUNTAIN", "WATER_SWIM", "WATER_!SWIM", "FLYING", "UNDERWATER"};

// The door's kind as shown: the flags 3 and 4 are tbaMUD's hidden doors; the area families
// name their locks as their readers take them (Merc's 1 and 2, ROM's no-pass doors to 4,
// Envy's bash- and pass-proof ones to 8; any other lock is no door to them).
const char* doorkind(serverfamily family, std::int16_t doorflag) {
  static constexpr const char* rom[] = {"NORMAL", "PICKPROOF", "NOPASS", "PICKPROOF NOPASS"};
  static constexpr const char* envy[] = {"NORMAL",    "PICKPROOF",           "BASHPROOF",           "PICKPROOF BASHPROOF",
                                         "PASSPROOF", "PICKPROOF PASSPROOF", "BASHPROOF PASSPROOF", "PICKPROOF BASHPROOF PASSPROOF"};
  const int top = family == serverfamily::rom ? 4 : family == serverfamily::envy ? 8 : 2;
  if (areafamily(family)) {
    if (doorflag < 1 || doorflag > top) return "NO DOOR";
    return family == serverfamily::envy ? envy[doorflag - 1] : rom[doorflag - 1];
  }
  switch (doorflag) {
    case 1:
      return "NORMAL";
    case 3:
      return "HIDDEN";
    case 4:
      return "PICKPROOF HIDDEN";
    default:
      return "PICKPROOF";
  }
}

// Always five characters wide.
constexpr std::array<const char*, direction_count> directionlabels = {"North", "East ", "South", "West ", "Up   ", "Down "};

// (room vnum, target vnum) pairs whose link into another zone has been logged already.
std::set<std::pair<std::int32_t, std::int32_t>>& loggedlinks() {
  static std::set<std::pair<std::int32_t, std::int32_t>> links;
  return links;
}

void logforeignlink(std::int32_t roomvnum, std::int32_t target) {
  if (!loggedlinks().insert({roomvnum, target}).second) return;
  quelmarlog(1, "Queer range check error in troom::look_at_item().\n");
  quelmarlog(1, "  Perhaps connection to the room in other zone.\n");
  quelmarlog(1, logformat("  (Link to room %li in room %li).\n", static_cast<long>(target), static_cast<long>(roomvnum)));
}

// The target part of a real (non-window) exit: name or marker, then the number in brackets.
// In a world the room is looked for in every zone, and one of another zone is named with its
// zone; alone, a number outside the zone's table is logged, once.
void printtarget(const troom& room, int direction, const tdirfield& exit, const tplace* here) {
  if (room.wld == nullptr) quelmarfatal("Pointer to world missing in troom::look_at_item().\n");
  std::string name;
  std::int16_t otherzone = -1;
  bool found = false;
  const std::int32_t ownslot = linkslot(exit.roomlinked, room.zonenumber);
  const troom* own = ownslot >= 0 && static_cast<std::size_t>(ownslot) < room.wld->size() ? room_in(*room.wld, ownslot)
                                                                                          : nullptr;
  if (own != nullptr && own->vnum == exit.roomlinked) {
    // A room of its own zone, as the world would find it first.
    found = true;
    name = own->roomname;
  } else if (here != nullptr && here->world != nullptr && room.wld == here->wld) {
    tworld& world = *here->world;
    const worldroom target = world.exittarget(here->zone, room.vnum - 100 * std::int32_t{room.zonenumber}, direction);
    if (target) {
      found = true;
      name = world.roomname(target);
      if (target.zone != here->zone) otherzone = world.zones[static_cast<std::size_t>(target.zone)].number();
    }
  } else if (here == nullptr || here->world == nullptr) {
    if (ownslot < 0 || static_cast<std::size_t>(ownslot) >= room.wld->size()) {
      logforeignlink(room.vnum, exit.roomlinked);
      console::cputs(">>Unbuilded room (in another zone)<< ");
    } else {
      console::cputs(">>Unbuilded room<< ");
    }
  }
  if (here != nullptr && here->world != nullptr && !found) console::cputs(">>Unbuilded room<< ");
  if (found) {
    console::cputglyphs(name);
    console::cputs(" ");
  }
  console::textcolor(darkgrey);
  console::cputs("[");
  console::textcolor(white);
  console::cputs(std::to_string(exit.roomlinked));
  console::textcolor(darkgrey);
  console::cputs("] ");
  if (otherzone >= 0) {
    console::cputs("(zone ");
    console::textcolor(white);
    console::cputs(std::to_string(otherzone));
    console::textcolor(darkgrey);
    console::cputs(") ");
  }
}

void printdoor(const troom& room, const tdirfield& exit) {
  console::textcolor(lightgrey);
  printkeywords(exit.keywordlist);
  console::textcolor(darkgrey);
  console::cputs("[");
  console::textcolor(lightgrey);
  console::cputs(doorkind(room.forms.family, exit.doorflag));
  console::textcolor(darkgrey);
  console::cputs("] Key: [");
  console::textcolor(white);
  console::cputs(std::to_string(exit.keynumber));
  console::textcolor(darkgrey);
  console::cputs("]");
}

// One exit line; a window exit ends its line after the label, so its door part (if any)
// stands alone on the next line and the next exit follows it directly.
void printexit(const troom& room, int direction, const tdirfield& exit, const tplace* here) {
  const bool window = exit.roomlinked == -1;
  console::textcolor(darkgrey);
  console::cputs(window ? "{" : "[");
  console::textcolor(lightcyan);
  console::cputs(directionlabels[direction]);
  console::textcolor(darkgrey);
  if (window) {
    console::cputs("}\r\n");
  } else {
    console::cputs("] ");
    console::textcolor(lightgrey);
    printtarget(room, direction, exit, here);
  }
  if (exit.doorflag > 0) printdoor(room, exit);
  if (!window) console::cputs("\r\n");
}

void printextras(const troom& room) {
  console::textcolor(lightgrey);
  console::cputs("Extras: ");
  console::textcolor(darkgrey);
  console::cputs("[ ");
  console::textcolor(lightgrey);
  bool any = false;
  for (const auto& extra : room.roomextra) {
    if (!extra) continue;
    printkeywords(extra->keywordlist);
    any = true;
  }
  if (!any) console::cputs("* ");
  console::textcolor(darkgrey);
  console::cputs("]\r\n");
}

// A line "Label: [ ... ]" of the room page: the label in light grey, the brackets in dark grey,
// the items in white, each written by item, and close after them.
template <typename Items>
void printbracketline(const char* label, const Items& items, const char* close) {
  console::textcolor(lightgrey);
  console::cputs(label);
  console::textcolor(darkgrey);
  console::cputs("[ ");
  console::textcolor(white);
  items();
  console::textcolor(darkgrey);
  console::cputs(close);
}

// The trigger numbers of a room that has any: "Triggers: [ 1200 3017 ]".
void printtriggers(const troom& room) {
  if (room.triggers.empty()) return;
  printbracketline("Triggers: ", [&room] {
    for (std::int32_t t : room.triggers) {
      console::cputs(std::to_string(t));
      console::cputs(" ");
    }
  }, "]\r\n");
}

// What an area room's kept lines hold, an item each: ROM's "H 150", "M 120", "C lightkeepers",
// "O Marn" (texts without their "~"), GodWars' room texts by their input ("T pray").
std::vector<std::string> keptitems(std::string_view kept) {
  std::vector<std::string> items;
  int textsleft = 0;  // of a room text: its four texts, then (-1) its numbers' line
  bool input = false;
  std::size_t at = 0;
  while (at < kept.size()) {
    std::size_t end = kept.find('\n', at);
    if (end == std::string_view::npos) end = kept.size();
    std::string_view line = kept.substr(at, end - at);
    at = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty()) continue;
    const std::size_t tilde = line.find('~');
    if (textsleft > 0) {
      if (input) items.back() += " " + std::string(line.substr(0, tilde));
      input = false;
      if (tilde != std::string_view::npos && --textsleft == 0) textsleft = -1;
      continue;
    }
    if (textsleft < 0) {
      textsleft = 0;
      continue;
    }
    if (line.front() == 'T') {
      items.emplace_back("T");
      textsleft = 4;
      input = true;
      continue;
    }
    items.emplace_back(line.substr(0, tilde));
  }
  return items;
}

// The lines of an area room that are kept, not edited: "Kept: [ H 150, C lightkeepers ]".
void printkept(const troom& room) {
  if (room.keptlines.empty()) return;
  printbracketline("Kept: ", [&room] {
    const std::vector<std::string> items = keptitems(room.keptlines);
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i > 0) console::cputs(", ");
      console::cputglyphs(items[i]);
    }
  }, " ]\r\n");
}

}  // namespace

void forgetdisplaywarnings() { loggedlinks().clear(); }

void saywhichzone(const tplace& here, int before, tmudenv& mudenv) {
  if (here.world == nullptr || here.zone == before) return;
  mudenv.activate();
  console::cputs("\r\nYou are in " + here.zonename() + " now.");
  mudenv.savepos();
}

void colorprint(std::string_view text, const colorarray& colors) {
  console::cputcolored(text.substr(0, text.find('\0')), colors ? std::string_view(*colors) : std::string_view());
}

void printkeywords(std::string_view keywordlist) {
  console::cputs("(");
  // In upper case, a piece at a time through a buffer of its own.
  std::array<char, 64> upper;
  for (std::size_t at = 0; at < keywordlist.size(); at += upper.size()) {
    const std::size_t count = std::min(upper.size(), keywordlist.size() - at);
    for (std::size_t k = 0; k < count; ++k) {
      const char c = keywordlist[at + k];
      upper[k] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    console::cputglyphs(std::string_view(upper.data(), count));
  }
  console::cputs(") ");
}

void printroombitvector(std::int32_t roombitv, bool tbamud) {
  if (roombitv == 0) {
    console::cputs("* ");
    return;
  }
  const std::size_t named = tbamud ? flagnames.size() : circleflagcount;
  // Signed halving: a negative value shows the names of the bits of its magnitude.
  for (std::size_t bit = 0; roombitv != 0; ++bit, roombitv /= 2) {
    if (roombitv % 2 == 0 || bit >= named) continue;
    console::cputs(flagnames[bit]);
    console::cputs(" ");
  }
}

const char* sectordisplayname(std::int16_t sector, bool tbamud) {
  const auto& names = tbamud ? tbamudsectornames : sectornames;
  return sector >= 0 && sector < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(sector)] : nullptr;
}

const char* sectordisplayname(std::int16_t sector, bool tbamud, serverfamily family) {
  if (!areafamily(family)) return sectordisplayname(sector, tbamud);
  const auto names = sectortable(family, tbamud);
  return sector >= 0 && sector < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(sector)] : nullptr;
}

const char* sectordisplayname(const troom& room) {
  return sectordisplayname(room.sectortype, tbamudroom(room), room.forms.family);
}

void printroomflags(const troom& room) {
  if (!areafamily(room.forms.family)) {
    printroombitvector(room.roombitv, tbamudroom(room));
    return;
  }
  if (room.roombitv == 0) {
    console::cputs("* ");
    return;
  }
  for (const tbitvitem& flag : roomflagtable(room)) {
    if ((room.roombitv & flag.offset) == 0) continue;
    console::cputs(flag.flag);
    console::cputs(" ");
  }
}

void printsectortype(std::int16_t sector, bool tbamud) {
  const char* name = sectordisplayname(sector, tbamud);
  console::cputs(name ? name : "!!INVALID SECTOR TYPE!!");
}

int look_at_item(troom& room, tmudenv& mudenv) { return look_at_item(room, mudenv, nullptr); }

int look_at_item(troom& room, tmudenv& mudenv, const tplace* here) {
  // What it shows of its texts: the description (its exits' and extras' stay folded).
  room.unfolddescription();
  mudenv.activate();
  console::cputs("\r\n");

  console::textcolor(brown);
  console::cputglyphs(room.roomname);
  console::cputs(" ");
  console::textcolor(darkgrey);
  console::cputs("[");
  console::textcolor(white);
  console::cputs(std::to_string(room.vnum));
  console::textcolor(darkgrey);
  console::cputs("] [");
  console::textcolor(lightgrey);
  const char* sectorname = sectordisplayname(room);
  console::cputs(sectorname ? sectorname : "!!INVALID SECTOR TYPE!!");
  console::textcolor(darkgrey);
  console::cputs("]\r\n");

  console::cputs("[ ");
  console::textcolor(lightgrey);
  printroomflags(room);
  console::textcolor(darkgrey);
  console::cputs("]\r\n");

  colorprint(room.roomdescription, room.roomdescription_colors);
  // A description read from a file that ends it on its last line has no line break of its
  // own; what follows it still starts a row.
  if (!room.roomdescription.empty() && room.roomdescription.back() != '\n') console::cputs("\r\n");
  printextras(room);
  printtriggers(room);
  printkept(room);

  console::textcolor(lightgrey);
  console::cputs("Exits:\r\n");
  bool any = false;
  for (int direction = 0; direction < direction_count; ++direction) {
    if (!room.dirfield[direction]) continue;
    printexit(room, direction, *room.dirfield[direction], here);
    any = true;
  }
  if (!any) {
    console::textcolor(lightcyan);
    console::cputs("  None.");
  }
  console::textcolor(lightgrey);
  mudenv.savepos();
  return 1;
}

namespace {

void showdescription(const std::string& description, const colorarray& colors, tmudenv& mudenv) {
  mudenv.activate();
  console::cputs("\r\n");
  colorprint(description, colors);
  mudenv.savepos();
}

}  // namespace

void look_at_item(tdirfield& exit, tmudenv& mudenv) {
  exit.unfold();
  showdescription(exit.description, exit.description_colors, mudenv);
}

void look_at_item(troomextra& extra, tmudenv& mudenv) {
  extra.unfold();
  showdescription(extra.description, extra.description_colors, mudenv);
}
