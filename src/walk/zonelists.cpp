// The rows of the room lists. A row is 78 characters (screen columns 2-79) with one colour a
// character; positions below are 0-based characters of the row.
#include "walk/zonelists.h"

#include <cctype>

#include "walk/boxscreen.h"
#include "walk/display.h"
#include "world/format.h"
#include "world/zonecheck.h"
#include "world/zonelinks.h"

using namespace boxscreen;

namespace {

// Columns of a row.
constexpr std::size_t vnumcol = 1, vnumwidth = 5;
// The name fills characters 8-45, which leaves two blanks before the sector at 48.
constexpr std::size_t namecol = 8, namewidth = 38;
constexpr std::size_t sectorcol = 48, sectorwidth = 11;
constexpr std::size_t exitscol = 61;
constexpr std::size_t markcol = 69, markwidth = 7;
// The exit text ends at 40 + 38 = 78, exactly the row's width, so widening it means moving its
// start or narrowing the name.
constexpr std::size_t linknamewidth = 30, textcol = 40, textwidth = 38;  // links: what the exit does
// Here too the last column ends the row, 31 + 47 = 78, with one blank after the name (8-29).
constexpr std::size_t checknamewidth = 22, problemcol = 31, problemwidth = 47;  // zcheck

// Indexed by direction number, so the order has to be that of a room's dirfield.
constexpr const char* exitletters = "NESWUD";

// A row being filled: characters and colours, 78 of each.
struct rowbuilder {
  listrow row;
  rowbuilder() {
    row.text.assign(roomlistlayout::textwidth, ' ');
    row.colors.assign(roomlistlayout::textwidth, static_cast<char>(lightgrey));
  }
  // Writes text and colour together, which keeps the two strings the same length. What would run
  // past the row's end is dropped, so a column set too far right loses characters but never makes
  // the row longer.
  void put(std::size_t col, std::string_view text, std::uint8_t colour) {
    for (std::size_t i = 0; i < text.size() && col + i < row.text.size(); ++i) {
      row.text[col + i] = text[i];
      row.colors[col + i] = static_cast<char>(colour);
    }
  }
};

// The number and name columns of a room's row.
rowbuilder roomstart(troom& room, int slot, std::size_t width) {
  rowbuilder b;
  b.put(vnumcol, rightaligned(room.vnum, vnumwidth), white);
  b.put(namecol, fit(room.roomname, width), brown);
  // Makes Enter on the row go to this room. A row built without roomstart keeps slot -1 and leads
  // nowhere.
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

// Lower case, with every run of blanks, tabs and line breaks made one blank.
std::string searchform(std::string_view text) {
  // A blank is only remembered here and written before the next other character, so blanks at
  // either end vanish: "  Dark \n Cave " becomes "dark cave".
  std::string out;
  bool space = false;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
      space = true;
      continue;
    }
    if (space && !out.empty()) out += ' ';
    space = false;
    // The cast is needed because tolower is undefined for the negative values a plain char can
    // have above 127.
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// The texts are read where they lie, left folded.
bool roomholds(const troom& room, const std::string& needle) {
  // The needle must already be in search form, or a capital in it would never match. Each text is
  // searched on its own, so a match cannot run from the name into the description; an empty needle
  // matches every room.
  auto holds = [&](std::string_view text) { return searchform(text).find(needle) != std::string::npos; };
  if (holds(room.roomname) ||
      holds(textof(room.roomdescription, room.roomdescription_colors, room.roomdescription_source, ROOM_DESCRIPTION_COLOR).first))
    return true;
  for (const auto& extra : room.roomextra)
    if (extra && (holds(extra->keywordlist) ||
                  holds(textof(extra->description, extra->description_colors, extra->description_source, EXTRA_DESCRIPTION_COLOR).first)))
      return true;
  return false;
}

}  // namespace

// The slot must hold a room, since the pointer is used unchecked; roomslist and findlist test it
// before they call.
listrow roomrow(wld_table& wld, std::int16_t zone, int slot) {
  troom& room = *room_in(wld, slot);
  rowbuilder b = roomstart(room, slot, namewidth);
  const char* sector = sectordisplayname(room.sectortype, tbamudroom(room));
  b.put(sectorcol, fit(sector ? sector : "INVALID", sectorwidth), lightgrey);
  bool broken = false, oneway = false;
  for (int direction = 0; direction < direction_count; ++direction) {
    const exitkind kind = classifyexit(wld, zone, slot, direction);
    broken |= kind == exitkind::missing;
    oneway |= kind == exitkind::oneway;
    const char letter = kind == exitkind::none ? '-' : exitletters[direction];
    b.put(exitscol + static_cast<std::size_t>(direction), std::string(1, letter),
          kind == exitkind::none ? darkgrey : exitcolour(kind));
  }
  // There is one mark a row, so a room with both a missing and a one-way exit shows "broken".
  if (broken)
    b.put(markcol, fit("broken", markwidth), lightred);
  else if (oneway)
    b.put(markcol, fit("one-way", markwidth), yellow);
  return b.row;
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

}  // namespace

roomlist roomslist(wld_table& wld, std::int16_t zone) {
  roomlist list = roomtable("");
  for (int slot = 0; slot < worldsize; ++slot)
    if (room_in(wld, slot)) list.rows.push_back(roomrow(wld, zone, slot));
  list.title = "Zone " + std::to_string(zone) + ": " + plural(list.rows.size(), "room", "rooms");
  return list;
}

roomlist findlist(wld_table& wld, std::int16_t zone, std::string_view text) {
  // The title shows this form, not the text as typed.
  const std::string needle = searchform(text);
  roomlist list = roomtable("");
  for (int slot = 0; slot < worldsize; ++slot)
    if (const troom* room = room_in(wld, slot); room && roomholds(*room, needle))
      list.rows.push_back(roomrow(wld, zone, slot));
  list.title = "Rooms with '" + needle + "': " + std::to_string(list.rows.size());
  return list;
}

roomlist linkslist(wld_table& wld, std::int16_t zone, int slot) {
  troom& here = *room_in(wld, slot);
  roomlist list;
  list.header = header({{vnumcol, "Room"}, {namecol, "Name"}, {textcol, "Exit"}});
  for (const exitref& e : exitsinto(wld, zone, slot)) {
    rowbuilder b = roomstart(*room_in(wld, e.slot), e.slot, linknamewidth);
    // Asked from this room towards the other one: without a way back the row is yellow and says
    // one-way.
    const bool back = leadsto(wld, zone, slot, e.slot);
    b.put(textcol, fit(std::string("its exit ") + directionnames[e.direction] + " leads here" + (back ? "" : ", one-way"),
                       textwidth),
          back ? lightgrey : yellow);
    list.rows.push_back(b.row);
  }
  // Taken before the outgoing rows are added, so the title can tell the two parts apart: 3 exits
  // in and 2 out give 5 rows, and 5 - 3 = 2.
  const std::size_t incoming = list.rows.size();
  for (int direction = 0; direction < direction_count; ++direction) {
    // The kind also guarantees that the exit exists, which the unchecked use of dirfield below
    // relies on.
    if (classifyexit(wld, zone, slot, direction) != exitkind::otherzone) continue;
    rowbuilder b;
    // The room behind the exit is not in this table, so the row shows the number the exit holds
    // and a fixed text for the name.
    b.put(vnumcol, rightaligned(here.dirfield[direction]->roomlinked, vnumwidth), white);
    b.put(namecol, "(in another zone)", lightmagenta);
    b.put(textcol, fit(std::string("exit ") + directionnames[direction] + " from here leads there", textwidth),
          lightgrey);
    list.rows.push_back(b.row);
  }
  list.title = "Room " + std::to_string(here.vnum) + ": " + plural(incoming, "exit leads", "exits lead") +
               " here, " + std::to_string(list.rows.size() - incoming) + " out of the zone";
  return list;
}

roomlist zchecklist(wld_table& wld, std::int16_t zone) {
  // The check follows exits from this slot, and the title names it as a room number: slot 1 of
  // zone 30 is shown as 3001.
  const int start = lowestroomslot(wld);
  roomlist list;
  list.header = header({{vnumcol, "Room"}, {namecol, "Name"}, {problemcol, "Problem"}});
  for (const zoneproblem& problem : checkzonelinks(wld, zone, start)) {
    const int slot = roomslot(problem.vnum, zone);
    // Relies on each problem carrying the number of a room that is in the table; the lookup is not
    // checked.
    rowbuilder b = roomstart(*room_in(wld, slot), slot, checknamewidth);
    // Red and yellow mean the same as in roomrow's marks; other problems stay grey.
    const std::uint8_t colour = problem.what == zoneproblem::missing  ? lightred
                                : problem.what == zoneproblem::oneway ? yellow
                                                                      : lightgrey;
    b.put(problemcol, fit(describeproblem(problem), problemwidth), colour);
    list.rows.push_back(b.row);
  }
  list.title = "Check of zone " + std::to_string(zone) + ": " + plural(list.rows.size(), "problem", "problems") +
               ", rooms reached from " + std::to_string(100 * std::int32_t{zone} + start);
  return list;
}
