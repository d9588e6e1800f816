// The rows of the room lists. A row is 78 characters (screen columns 2-79) with one colour a
// character; positions below are 0-based characters of the row.
#include "walk/zonelists.h"

#include <array>
#include <cctype>
#include <utility>
#include <vector>

#include "walk/boxscreen.h"
#include "walk/display.h"
#include "world/format.h"
#include "world/world.h"
#include "world/zonecheck.h"
#include "world/zonelinks.h"

using namespace boxscreen;

namespace {

// Columns of a row.
constexpr std::size_t vnumcol = 1, vnumwidth = 5;
constexpr std::size_t namecol = 8, namewidth = 38;
constexpr std::size_t sectorcol = 48, sectorwidth = 11;
constexpr std::size_t exitscol = 61;
constexpr std::size_t markcol = 69, markwidth = 7;
constexpr std::size_t linknamewidth = 30, textcol = 40, textwidth = 38;  // links: what the exit does
constexpr std::size_t checknamewidth = 22, problemcol = 31, problemwidth = 47;  // zcheck
// A room of a world: its zone after its number, its name narrower.
constexpr std::size_t zonecol = 7, zonewidth = 4, worldnamecol = 12, worldnamewidth = 34;
constexpr std::size_t worldlinknamewidth = textcol - 2 - worldnamecol;  // links in a world
// zones: number, name, file, range, rooms, the mark of a changed zone.
constexpr std::size_t zonenamewidth = 30, filecol = 40, filewidth = 12, rangecol = 53, rangewidth = 11;
constexpr std::size_t roomscol = 65, roomswidth = 5, changedcol = 71, changedwidth = 7;

// Indexed by direction number, so the order has to be that of a room's dirfield.
constexpr const char* exitletters = "NESWUD";

// A row being filled: characters and colours, 78 of each.
struct rowbuilder {
  listrow row;
  rowbuilder() {
    row.text.assign(roomlistlayout::textwidth, ' ');
    row.colors.assign(roomlistlayout::textwidth, static_cast<char>(lightgrey));
  }
  void put(std::size_t col, std::string_view text, std::uint8_t colour) {
    for (std::size_t i = 0; i < text.size() && col + i < row.text.size(); ++i) {
      row.text[col + i] = text[i];
      row.colors[col + i] = static_cast<char>(colour);
    }
  }
  // text cut or padded with blanks to width characters, as put(col, fit(text, width), colour).
  void putfit(std::size_t col, std::string_view text, std::size_t width, std::uint8_t colour) {
    for (std::size_t i = 0; i < width && col + i < row.text.size(); ++i) {
      row.text[col + i] = i < text.size() ? text[i] : ' ';
      row.colors[col + i] = static_cast<char>(colour);
    }
  }
  // A name as putfit puts it, its last cell the cut mark when it is cut short.
  void putname(std::size_t col, std::string_view name, std::size_t width, std::uint8_t colour) {
    putfit(col, name, width, colour);
    if (name.size() > width && width > 0 && col + width <= row.text.size()) row.text[col + width - 1] = cutmark;
  }
};

// The number and name columns of a room's row.
rowbuilder roomstart(troom& room, int slot, std::size_t width) {
  rowbuilder b;
  b.put(vnumcol, rightaligned(room.vnum, vnumwidth), white);
  b.putname(namecol, room.roomname, width, brown);
  b.row.slot = slot;
  return b;
}

// Placing the names with the same builder and column numbers as the rows keeps them above their
// columns. Only the text is returned; the colour given here is dropped, and drawroomlist paints
// the header itself.
std::string header(std::initializer_list<std::pair<std::size_t, const char*>> columns) {
  rowbuilder b;
  for (const auto& [col, name] : columns) b.put(col, name, lightcyan);
  return b.row.text;
}

std::string plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Whether texts hold a text in their search form: lower case, with every run of blanks, tabs
// and line breaks made one blank, none at the start or the end. The texts are read where
// they lie (folded ones left folded) into buffers kept from one text to the next.
class textsearch {
 public:
  explicit textsearch(std::string_view text) {
    for (int c = 0; c < 256; ++c)
      form[static_cast<std::size_t>(c)] = static_cast<char>(std::tolower(c));
    for (char c : {' ', '\n', '\r', '\t'}) form[static_cast<unsigned char>(c)] = ' ';
    needle.assign(searchform(text));
  }
  const std::string& text() const { return needle; }

  bool in(std::string_view text) { return searchform(text).find(needle) != std::string_view::npos; }
  bool in(const std::string& text, const colorarray& colors, const foldedtext& source) {
    return in(plaintextof(text, colors, source, plain));
  }

 private:
  // The search form of text, in formed's storage. Every character is written; a blank stays
  // only where it follows something that is not one.
  std::string_view searchform(std::string_view text) {
    if (formed.size() < text.size()) formed.resize(text.size());
    char* out = formed.data();
    std::size_t n = 0;
    char last = ' ';  // none at the start
    for (char c : text) {
      const char f = form[static_cast<unsigned char>(c)];
      out[n] = f;
      n += f != ' ' || last != ' ';
      last = f;
    }
    if (n > 0 && out[n - 1] == ' ') --n;
    return {out, n};
  }

  std::array<char, 256> form{};  // each character in lower case, a blank, tab or line break a blank
  std::string needle, plain, formed;
};

// The same for a room of a zone not open, its texts read where they lie in the zone's bytes.
bool summaryholds(const tzone& zone, const roomsummary& room, textsearch& search) {
  const std::string none;
  const colorarray nocolors;
  if (search.in(room.name) || search.in(none, nocolors, zone.textat(room.description))) return true;
  for (std::size_t e = room.firstextra; e < room.firstextra + room.extracount; ++e) {
    const summaryextra& extra = zone.extras[e];
    if (search.in(zone.bytesof(extra.keywords)) || search.in(none, nocolors, zone.textat(extra.description))) return true;
  }
  return false;
}

bool roomholds(const troom& room, textsearch& search) {
  if (search.in(room.roomname) ||
      search.in(room.roomdescription, room.roomdescription_colors, room.roomdescription_source))
    return true;
  for (const auto& extra : room.roomextra)
    if (extra && (search.in(extra->keywordlist) ||
                  search.in(extra->description, extra->description_colors, extra->description_source)))
      return true;
  return false;
}

// A room's sector and the letters of its exits (in the colour of what each leads to, as
// classify(direction) tells), then "broken" or "one-way" when an exit is.
template <typename Classify>
void putsectorandexits(rowbuilder& b, const char* sector, Classify classify) {
  b.putfit(sectorcol, sector ? sector : "INVALID", sectorwidth, lightgrey);
  bool broken = false, oneway = false;
  for (int direction = 0; direction < direction_count; ++direction) {
    const exitkind kind = classify(direction);
    broken |= kind == exitkind::missing;
    oneway |= kind == exitkind::oneway;
    const char letter = kind == exitkind::none ? '-' : exitletters[direction];
    b.put(exitscol + static_cast<std::size_t>(direction), std::string_view(&letter, 1),
          kind == exitkind::none ? darkgrey : exitcolour(kind));
  }
  if (broken)
    b.putfit(markcol, "broken", markwidth, lightred);
  else if (oneway)
    b.putfit(markcol, "one-way", markwidth, yellow);
}

// A room of a list over zones: the zone's place in the sequence and the room's slot.
struct roomref {
  std::size_t zone;
  int slot;
};

}  // namespace

listrow roomrow(wld_table& wld, std::int16_t zone, int slot) {
  troom& room = *room_in(wld, slot);
  rowbuilder b = roomstart(room, slot, namewidth);
  putsectorandexits(b, sectordisplayname(room), [&](int direction) { return classifyexit(wld, zone, slot, direction); });
  return std::move(b.row);
}

namespace {

// Shared by roomslist and findlist, which set the title last because it counts the rows.
roomlist roomtable(std::string title) {
  roomlist list;
  list.title = std::move(title);
  list.header = header({{vnumcol, "Room"}, {namecol, "Name"}, {sectorcol, "Sector"}, {exitscol, "Exits"},
                        {markcol, "Check"}});
  return list;
}

roomlist worldroomtable(std::string title) {
  roomlist list;
  list.title = std::move(title);
  list.header = header({{vnumcol, "Room"}, {zonecol, "Zone"}, {worldnamecol, "Name"}, {sectorcol, "Sector"},
                        {exitscol, "Exits"}, {markcol, "Check"}});
  return list;
}

// The room in a slot of zone z of the world, with its record when the zone is open.
worldroom roomofworld(tworld& world, int z, int slot) {
  tzone& zone = world.zones[static_cast<std::size_t>(z)];
  return {z, slot, zone.base() + slot, zone.isopen() ? room_in(zone.items(), slot) : nullptr};
}

// The number, zone and name columns of a row of a room of the world, which leads there.
rowbuilder worldroomstart(tworld& world, int here, const worldroom& room, std::size_t width) {
  rowbuilder b;
  b.put(vnumcol, rightaligned(room.vnum, vnumwidth), white);
  b.put(zonecol, rightaligned(world.zones[static_cast<std::size_t>(room.zone)].number(), zonewidth),
        room.zone == here ? lightgrey : lightmagenta);
  b.putname(worldnamecol, world.roomname(room), width, brown);
  b.row.zone = room.zone;
  b.row.slot = room.slot;
  return b;
}

// A room of a world: a zone's place in the world and the room's slot.
struct worldhit {
  int zone;
  int slot;
};

}  // namespace

listrow worldroomrow(tworld& world, int here, int z, int slot) {
  const worldroom room = roomofworld(world, z, slot);
  rowbuilder b = worldroomstart(world, here, room, worldnamewidth);
  const char* sector = sectordisplayname(0, false);
  if (room.room) {
    sector = sectordisplayname(*room.room);
  } else if (const roomsummary* summary = world.summaryof(room)) {
    sector = sectordisplayname(summary->sectortype, summary->sixfield, summary->family);
  }
  putsectorandexits(b, sector, [&](int direction) { return world.classifyexit(z, slot, direction); });
  return std::move(b.row);
}

roomlist zoneslist(tworld& world, int here) {
  int changed = 0;
  for (const tzone& zone : world.zones) changed += zone.isopen() && zone.file->changedsinceread();
  roomlist list;
  list.title = "The world's zones: " + std::to_string(world.zones.size()) + ", " + std::to_string(changed) + " changed";
  list.header = header({{vnumcol, "Zone"}, {namecol, "Name"}, {filecol, "File"}, {rangecol, "Numbers"},
                        {roomscol, "Rooms"}, {changedcol, "Changed"}});
  list.count = static_cast<int>(world.zones.size());
  list.row = [&world, here](int i) {
    tzone& zone = world.zones[static_cast<std::size_t>(i)];
    rowbuilder b;
    b.put(vnumcol, rightaligned(zone.number(), vnumwidth), i == here ? lightgrey : lightmagenta);
    b.putname(filecol, zone.filename, filewidth, lightgrey);
    if (!zone.read()) {
      // An area of helps or mobiles alone holds no room: no fault.
      if (zone.readfailed)
        b.putfit(namecol, "(could not be read)", zonenamewidth, lightred);
      else
        b.putfit(namecol, "(no rooms)", zonenamewidth, lightgrey);
      return std::move(b.row);
    }
    b.putname(namecol, zone.zon ? zone.zon->name : zone.areaname, zonenamewidth, brown);
    b.putfit(rangecol, std::to_string(zone.bottom) + "-" + std::to_string(zone.top), rangewidth, lightgrey);
    const std::vector<int> slots = world.roomslots(i);
    b.put(roomscol, rightaligned(static_cast<long>(slots.size()), roomswidth), white);
    if (zone.isopen() && zone.file->changedsinceread()) b.putfit(changedcol, "changed", changedwidth, lightred);
    if (!slots.empty()) {
      b.row.zone = i;
      b.row.slot = slots.front();
    }
    return std::move(b.row);
  };
  return list;
}

roomlist findlist(tworld& world, int here, std::string_view text) {
  textsearch search(text);
  std::vector<worldhit> found;
  for (int z = 0; z < static_cast<int>(world.zones.size()); ++z) {
    tzone& zone = world.zones[static_cast<std::size_t>(z)];
    if (!zone.read()) continue;
    if (zone.isopen()) {
      wld_table& wld = zone.items();
      for (int slot = 0; slot < static_cast<int>(wld.size()); ++slot)
        if (const troom* room = room_in(wld, slot); room && roomholds(*room, search)) found.push_back({z, slot});
    } else {
      for (const roomsummary& room : zone.summary)
        if (summaryholds(zone, room, search)) found.push_back({z, room.vnum - zone.base()});
    }
  }
  roomlist list = worldroomtable("Rooms with '" + search.text() + "': " + std::to_string(found.size()));
  list.count = static_cast<int>(found.size());
  list.row = [&world, here, found = std::move(found)](int i) {
    const worldhit& hit = found[static_cast<std::size_t>(i)];
    return worldroomrow(world, here, hit.zone, hit.slot);
  };
  return list;
}

roomlist roomslist(wld_table& wld, std::int16_t zone) {
  std::vector<int> slots;
  for (int slot = 0; slot < static_cast<int>(wld.size()); ++slot)
    if (room_in(wld, slot)) slots.push_back(slot);
  roomlist list = roomtable("Zone " + std::to_string(zone) + ": " + plural(slots.size(), "room", "rooms"));
  list.count = static_cast<int>(slots.size());
  list.row = [&wld, zone, slots = std::move(slots)](int i) { return roomrow(wld, zone, slots[static_cast<std::size_t>(i)]); };
  return list;
}

roomlist roomslist(tworld& world, int z) {
  tzone& zone = world.zones[static_cast<std::size_t>(z)];
  wld_table& wld = world.openzone(z);
  roomlist list = roomslist(wld, zone.zonenumber);
  list.row = [&world, z, &wld, slots = world.roomslots(z)](int i) {
    const int slot = slots[static_cast<std::size_t>(i)];
    troom& room = *room_in(wld, slot);
    rowbuilder b = roomstart(room, slot, namewidth);
    putsectorandexits(b, sectordisplayname(room), [&](int direction) { return world.classifyexit(z, slot, direction); });
    b.row.zone = z;
    return std::move(b.row);
  };
  return list;
}

roomlist findlist(wld_table& wld, std::int16_t zone, std::string_view text) {
  const listzone only{&wld, zone};
  return findlist(std::span(&only, 1), text);
}

roomlist findlist(std::span<const listzone> zones, std::string_view text) {
  textsearch search(text);
  std::vector<roomref> found;
  for (std::size_t z = 0; z < zones.size(); ++z) {
    wld_table& wld = *zones[z].wld;
    for (int slot = 0; slot < static_cast<int>(wld.size()); ++slot)
      if (const troom* room = room_in(wld, slot); room && roomholds(*room, search)) found.push_back({z, slot});
  }
  roomlist list = roomtable("Rooms with '" + search.text() + "': " + std::to_string(found.size()));
  list.count = static_cast<int>(found.size());
  list.row = [zones = std::vector<listzone>(zones.begin(), zones.end()), found = std::move(found)](int i) {
    const roomref& r = found[static_cast<std::size_t>(i)];
    return roomrow(*zones[r.zone].wld, zones[r.zone].zone, r.slot);
  };
  return list;
}

roomlist linkslist(wld_table& wld, std::int16_t zone, int slot) {
  const listzone only{&wld, zone};
  return linkslist(std::span(&only, 1), 0, slot);
}

roomlist linkslist(tworld& world, int z, int slot) {
  const troom& room = *room_in(world.openzone(z), slot);
  const worldroom self{z, slot, room.vnum, nullptr};
  std::vector<worldexit> into = world.exitsinto(room.vnum, self);
  std::vector<int> outward;  // the directions of its exits into rooms of other zones
  for (int direction = 0; direction < direction_count; ++direction)
    if (world.classifyexit(z, slot, direction) == exitkind::otherzone) outward.push_back(direction);

  roomlist list;
  list.header = header({{vnumcol, "Room"}, {zonecol, "Zone"}, {worldnamecol, "Name"}, {textcol, "Exit"}});
  list.title = "Room " + std::to_string(room.vnum) + ": " + plural(into.size(), "exit leads", "exits lead") + " here, " +
               std::to_string(outward.size()) + " out of the zone";
  list.count = static_cast<int>(into.size() + outward.size());
  list.row = [&world, z, slot, into = std::move(into), outward = std::move(outward)](int i) {
    if (static_cast<std::size_t>(i) < into.size()) {
      const worldexit& in = into[static_cast<std::size_t>(i)];
      const std::int32_t from = world.zones[static_cast<std::size_t>(in.zone)].base() + in.slot;
      rowbuilder b = worldroomstart(world, z, roomofworld(world, in.zone, in.slot), worldlinknamewidth);
      bool back = false;
      if (const auto exits = world.exitsof(z, slot))
        for (const std::int32_t target : *exits) back = back || target == from;
      b.put(textcol,
            fit(std::string("its exit ") + directionnames[in.direction] + " leads here" + (back ? "" : ", one-way"),
                textwidth),
            back ? lightgrey : yellow);
      return std::move(b.row);
    }
    const int direction = outward[static_cast<std::size_t>(i) - into.size()];
    rowbuilder b = worldroomstart(world, z, world.exittarget(z, slot, direction), worldlinknamewidth);
    b.put(textcol, fit(std::string("exit ") + directionnames[direction] + " from here leads there", textwidth),
          lightgrey);
    return std::move(b.row);
  };
  return list;
}

roomlist linkslist(std::span<const listzone> zones, std::size_t here, int slot) {
  wld_table& wld = *zones[here].wld;
  const std::int16_t zone = zones[here].zone;
  const troom& room = *room_in(wld, slot);
  // The exits into the room, each zone's in slot and direction order: its own zone's as its
  // links are found, the others' by the room's number.
  struct incoming {
    std::size_t zone;
    exitref exit;
  };
  std::vector<incoming> into;
  for (std::size_t z = 0; z < zones.size(); ++z) {
    if (z == here) {
      for (const exitref& e : exitsinto(wld, zone, slot)) into.push_back({z, e});
      continue;
    }
    wld_table& other = *zones[z].wld;
    for (int from = 0; from < static_cast<int>(other.size()); ++from)
      if (const troom* r = room_in(other, from))
        for (int direction = 0; direction < direction_count; ++direction)
          if (r->dirfield[direction] && r->dirfield[direction]->roomlinked == room.vnum) into.push_back({z, {from, direction}});
  }
  std::vector<int> outward;  // the directions of its exits into other zones
  for (int direction = 0; direction < direction_count; ++direction)
    if (classifyexit(wld, zone, slot, direction) == exitkind::otherzone) outward.push_back(direction);

  roomlist list;
  list.header = header({{vnumcol, "Room"}, {namecol, "Name"}, {textcol, "Exit"}});
  list.title = "Room " + std::to_string(room.vnum) + ": " + plural(into.size(), "exit leads", "exits lead") + " here, " +
               std::to_string(outward.size()) + " out of the zone";
  list.count = static_cast<int>(into.size() + outward.size());
  list.row = [zones = std::vector<listzone>(zones.begin(), zones.end()), here, slot, into = std::move(into),
              outward = std::move(outward)](int i) {
    wld_table& wld = *zones[here].wld;
    const std::int16_t zone = zones[here].zone;
    troom& room = *room_in(wld, slot);
    if (static_cast<std::size_t>(i) < into.size()) {
      const incoming& in = into[static_cast<std::size_t>(i)];
      troom& from = *room_in(*zones[in.zone].wld, in.exit.slot);
      rowbuilder b = roomstart(from, in.exit.slot, linknamewidth);
      bool back = false;
      if (in.zone == here)
        back = leadsto(wld, zone, slot, in.exit.slot);
      else
        for (const auto& exit : room.dirfield) back = back || (exit && exit->roomlinked == from.vnum);
      b.put(textcol,
            fit(std::string("its exit ") + directionnames[in.exit.direction] + " leads here" + (back ? "" : ", one-way"),
                textwidth),
            back ? lightgrey : yellow);
      return std::move(b.row);
    }
    const int direction = outward[static_cast<std::size_t>(i) - into.size()];
    rowbuilder b;
    b.put(vnumcol, rightaligned(room.dirfield[direction]->roomlinked, vnumwidth), white);
    b.put(namecol, "(in another zone)", lightmagenta);
    b.put(textcol, fit(std::string("exit ") + directionnames[direction] + " from here leads there", textwidth), lightgrey);
    return std::move(b.row);
  };
  return list;
}

roomlist zchecklist(wld_table& wld, std::int16_t zone, tworld* world, int worldzone) {
  const int start = lowestroomslot(wld);
  std::vector<zoneproblem> problems =
      world != nullptr ? checkzonelinks(*world, worldzone, start) : checkzonelinks(wld, zone, start);
  roomlist list;
  list.header = header({{vnumcol, "Room"}, {namecol, "Name"}, {problemcol, "Problem"}});
  list.title = "Check of zone " + std::to_string(zone) + ": " + plural(problems.size(), "problem", "problems") +
               ", rooms reached from " + std::to_string(100 * std::int32_t{zone} + start);
  list.count = static_cast<int>(problems.size());
  list.row = [&wld, zone, problems = std::move(problems)](int i) {
    const zoneproblem& problem = problems[static_cast<std::size_t>(i)];
    const int slot = problem.vnum - 100 * std::int32_t{zone};
    rowbuilder b = roomstart(*room_in(wld, slot), slot, checknamewidth);
    const std::uint8_t colour = problem.what == zoneproblem::missing  ? lightred
                                : problem.what == zoneproblem::oneway ? yellow
                                                                      : lightgrey;
    b.put(problemcol, fit(describeproblem(problem), problemwidth), colour);
    return std::move(b.row);
  };
  return list;
}
