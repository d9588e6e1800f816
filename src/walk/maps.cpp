// The zone map. Screen layout (1-based, absolute): the box over rows 1-23 with its inner line
// at column 60. Left of it the grid: cell (vx, vy) of the view has its three-digit label at
// column 4 + 6 vx, row 3 + 2 vy, an up/down mark in the column after it, the connection to
// the east in the two columns after that and the connection to the south in the row below,
// under the label's middle. Right of it, from column 61: the current room, a message, the
// exits off the grid and the legend.
#include "walk/maps.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "console/console.h"
#include "editor/areas.h"
#include "walk/boxscreen.h"
#include "walk/viewhelp.h"
#include "walk/display.h"
#include "world/world.h"
#include "world/zonelinks.h"

using namespace boxscreen;
using namespace maplayoutscreen;

namespace {

// The keys on the bottom border, left of the inner line and right of it.
constexpr const char* legend = "<\x18\x19\x1A\x1B> walk \xCD <PgUp PgDn> up, down \xCD <Enter> stay";
constexpr const char* rightlegend = "<Esc> back";
constexpr char horizontal = static_cast<char>(196), vertical = static_cast<char>(179);
constexpr char eastarrow = 0x10, westarrow = 0x11, northarrow = 0x1E, southarrow = 0x1F;
constexpr char upmark = 0x18, downmark = 0x19, updownmark = 0x12;
constexpr int mapleft = 2, mapright = splitcol - 1, maptop = 2, mapbottom = 22;
constexpr int namerow = 3, offgridrow = 6, offgridlast = 14, legendrow = 16;
// A room's name takes as many rows as it needs from row 3, up to the message row's place
// before the off-grid list when there is one, else up to the list's last row.
constexpr std::size_t namerowswithlist = 3, namerowsalone = offgridlast - namerow;

const std::array<const char*, direction_count> capitalised = {"North", "East", "South", "West", "Up", "Down"};

// What the exits of the map's zone lead to: as its world tells (an exit into a room of
// another zone, even one within the zone's table, leads there), else as the zone's table does.
struct mapexits {
  wld_table& wld;
  std::int16_t zone;
  tworld* world = nullptr;
  int worldzone = -1;
  exitkind kind(int slot, int direction) const {
    return world != nullptr ? world->classifyexit(worldzone, slot, direction) : classifyexit(wld, zone, slot, direction);
  }
};

// Light cyan, or the colour of an up or down exit that is broken or one-way.
std::uint8_t updowncolour(const mapexits& exits, int slot) {
  for (exitkind worst : {exitkind::missing, exitkind::oneway})
    for (int direction : {4, 5})
      if (exits.kind(slot, direction) == worst) return exitcolour(worst);
  return lightcyan;
}

// The mark for an exit that leads somewhere other than the next cell its way.
std::pair<char, std::uint8_t> stubmark(const mapexits& exits, int slot, int direction) {
  switch (exitkind kind = exits.kind(slot, direction)) {
    case exitkind::none: return {' ', lightgrey};
    case exitkind::window: return {static_cast<char>(250), exitcolour(kind)};
    case exitkind::otherzone: return {'+', exitcolour(kind)};
    case exitkind::missing: return {'!', exitcolour(kind)};
    default: return {'*', white};
  }
}

bool hasupdown(wld_table& wld, int slot) {
  troom* room = room_in(wld, slot);
  return room && (room->dirfield[4] || room->dirfield[5]);
}

bool inmap(int col, int row) { return col >= mapleft && col <= mapright && row >= maptop && row <= mapbottom; }

void mapput(int col, int row, char c, std::uint8_t attr) {
  if (inmap(col, row)) paint(col, row, std::string(1, c), attr);
}

// The connection between two neighbouring cells, a (west or north) and b (east or south),
// either possibly empty: a line both ways, an arrow one way, else a mark for each side's
// exit that leads elsewhere.
struct connection {
  enum { none, both, forward, backward } way = none;  // forward: a leads to b only
  char first = ' ', second = ' ';
  std::uint8_t firstattr = lightgrey, secondattr = lightgrey;
};

connection connect(const mapexits& exits, int a, int b, int direction, char line, char forward,
                   char backward) {
  const int back = oppositedirection(direction);
  const bool ab = a >= 0 && b >= 0 && exittarget(exits.wld, exits.zone, a, direction) == b;
  const bool ba = a >= 0 && b >= 0 && exittarget(exits.wld, exits.zone, b, back) == a;
  connection c;
  if (ab && ba) {
    c.way = connection::both;
    c.first = c.second = line;
  } else if (ab) {
    c.way = connection::forward;
    c.first = line;
    c.second = forward;
    c.firstattr = c.secondattr = exitcolour(exits.kind(a, direction));
  } else if (ba) {
    c.way = connection::backward;
    c.first = backward;
    c.second = line;
    c.firstattr = c.secondattr = exitcolour(exits.kind(b, back));
  } else {
    if (a >= 0) std::tie(c.first, c.firstattr) = stubmark(exits, a, direction);
    if (b >= 0) std::tie(c.second, c.secondattr) = stubmark(exits, b, back);
  }
  return c;
}

std::string label(std::int32_t vnum) {
  std::string digits = std::to_string(((vnum % 1000) + 1000) % 1000);
  return std::string(3 - digits.size(), '0') + digits;
}

void drawgrid(const mapexits& exits, const mapview& view) {
  wld_table& wld = exits.wld;
  const maplayout& layout = view.layout;
  for (int vy = -1; vy <= cellrows; ++vy) {
    for (int vx = -1; vx <= cellcols; ++vx) {
      const mappoint p{view.origin.x + vx, view.origin.y + vy};
      const int here = layout.occupant(p);
      const int east = layout.occupant({p.x + 1, p.y});
      const int south = layout.occupant({p.x, p.y + 1});
      const int col = labelcol(vx), row = labelrow(vy);
      if (here >= 0 || east >= 0) {
        const connection c = connect(exits, here, east, 1, horizontal, eastarrow, westarrow);
        // A line or an arrow also fills the up/down mark's column when the room has no mark.
        if (c.way != connection::none && !hasupdown(wld, here)) {
          mapput(col + 3, row, c.first, c.firstattr);
          mapput(col + 4, row, horizontal, c.firstattr);
        } else {
          mapput(col + 4, row, c.first, c.firstattr);
        }
        mapput(col + 5, row, c.second, c.secondattr);
      }
      if (here >= 0 || south >= 0) {
        const connection c = connect(exits, here, south, 2, vertical, southarrow, northarrow);
        // One cell for both sides: the line, the arrow, else the upper room's mark first.
        const bool first = c.way == connection::both || c.way == connection::backward ||
                           (c.way == connection::none && c.first != ' ');
        mapput(col + 1, row + 1, first ? c.first : c.second, first ? c.firstattr : c.secondattr);
      }
      if (here < 0 || vx < 0 || vy < 0 || vx >= cellcols || vy >= cellrows) continue;
      troom* room = room_in(wld, here);
      paint(col, row, label(room->vnum), here == view.current ? highlight : lightgrey);
      const bool up = room->dirfield[4] != nullptr, down = room->dirfield[5] != nullptr;
      if (hasupdown(wld, here))
        paint(col + 3, row, std::string(1, up && down ? updownmark : up ? upmark : downmark),
              updowncolour(exits, here));
    }
  }
}

std::string misfittext(wld_table& wld, const mapmisfit& m) {
  return std::to_string(room_in(wld, m.target)->vnum) + " " + directionnames[m.direction] + " of " +
         std::to_string(room_in(wld, m.slot)->vnum);
}

// Where the side panel puts the current room's name, the message and the off-grid list.
struct panelrows {
  std::vector<std::string> name;  // the name's rows from row 3
  int message = 0;                // the message's row, after the name
  int offgrid = 0;                // the list's heading; its lines follow it up to row 14
  std::size_t lines() const { return static_cast<std::size_t>(offgridlast - offgrid); }
  // The exits a page of the list shows: all when they fit, else one line fewer, the last
  // saying how many more there are.
  std::size_t page(std::size_t exits) const { return exits <= lines() ? exits : lines() - 1; }
};

panelrows panelfor(wld_table& wld, const mapview& view) {
  panelrows rows;
  const bool list = !view.layout.misfits.empty();
  rows.name = wrapname(room_in(wld, view.current)->roomname, panelwidth, list ? namerowswithlist : namerowsalone);
  rows.message = namerow + std::max(1, static_cast<int>(rows.name.size()));
  rows.offgrid = std::max(offgridrow, rows.message + 2);
  return rows;
}

void drawpanel(wld_table& wld, const mapview& view) {
  troom* room = room_in(wld, view.current);
  const panelrows rows = panelfor(wld, view);
  paint(panelcol, 2, fit(std::to_string(room->vnum), panelwidth), white);
  for (std::size_t i = 0; i < rows.name.size(); ++i)
    paint(panelcol, namerow + static_cast<int>(i), fit(rows.name[i], panelwidth), brown);
  paint(panelcol, rows.message, fit(view.message, panelwidth), lightred);
  const auto& misfits = view.layout.misfits;
  if (!misfits.empty()) {
    paint(panelcol, rows.offgrid, "Off the grid:", lightcyan);
    const std::size_t page = rows.page(misfits.size());
    const std::size_t first = view.offgridfirst < misfits.size() ? view.offgridfirst : 0;
    const std::size_t last = std::min(misfits.size(), first + page);
    for (std::size_t i = first; i < last; ++i)
      paint(panelcol, rows.offgrid + 1 + static_cast<int>(i - first), fit(misfittext(wld, misfits[i]), panelwidth),
            lightgrey);
    if (page < misfits.size()) {
      const std::string more =
          last < misfits.size() ? "and " + std::to_string(misfits.size() - last) + " more: Tab" : "Tab: from the top";
      paint(panelcol, rows.offgrid + 1 + static_cast<int>(page), fit(more, panelwidth), lightgrey);
    }
  }
  const struct {
    const char* mark;
    std::uint8_t attr;
    const char* text;
  } entries[] = {
      {"\xC4\xC4", lightgrey, " both ways"},   {"\xC4\x10", yellow, " one way"},
      {"! ", lightred, " no such room"},       {"+ ", lightmagenta, " another zone"},
      {"\xFA ", darkgrey, " a window"},        {"* ", white, " off the grid"},
      {"\x18\x19", lightcyan, " up, down"},
  };
  int row = legendrow;
  for (const auto& e : entries) {
    paint(panelcol, row, e.mark, e.attr);
    paint(panelcol + 2, row, e.text, lightgrey);
    ++row;
  }
}

// Moves the view so that the current room stands at least one cell inside it; a room that
// would leave it is brought to the middle.
void keepinview(mapview& view) {
  const mappoint p = *view.layout.where[static_cast<std::size_t>(view.current)];
  const int vx = p.x - view.origin.x, vy = p.y - view.origin.y;
  if (vx < 1 || vx > cellcols - 2) view.origin.x = p.x - cellcols / 2;
  if (vy < 1 || vy > cellrows - 2) view.origin.y = p.y - cellrows / 2;
}

std::string refusal(exitkind kind, int direction) {
  const std::string name = capitalised[static_cast<std::size_t>(direction)];
  switch (kind) {
    case exitkind::window: return name + " is a window.";
    case exitkind::otherzone: return name + ": another zone";
    case exitkind::missing: return name + ": no such room";
    default: return std::string("No exit ") + directionnames[direction] + ".";
  }
}

int keydirection(std::uint16_t key) {
  switch (key) {
    case console::key::up: return 0;
    case console::key::right: return 1;
    case console::key::down: return 2;
    case console::key::left: return 3;
    case console::key::pgup: return 4;
    case console::key::pgdn: return 5;
    default: return -1;
  }
}

}  // namespace

mapview startmap(wld_table& wld, std::int16_t zone, int slot) {
  mapview view;
  view.layout = layoutmap(wld, zone, slot);
  view.current = slot;
  view.origin = {-(cellcols / 2), -(cellrows / 2)};
  return view;
}

bool mapkey(wld_table& wld, std::int16_t zone, mapview& view, std::uint16_t key) {
  if (key == console::key::enter || key == console::key::esc) return false;
  if (key == console::key::tab) {
    const std::size_t exits = view.layout.misfits.size();
    const std::size_t page = panelfor(wld, view).page(exits);
    view.offgridfirst = page == 0 || view.offgridfirst + page >= exits ? 0 : view.offgridfirst + page;
    return true;
  }
  const int direction = keydirection(key);
  if (direction < 0) return true;
  view.message.clear();
  const int target = exittarget(wld, zone, view.current, direction);
  if (target < 0) {
    view.message = refusal(classifyexit(wld, zone, view.current, direction), direction);
    return true;
  }
  if (!view.layout.where[static_cast<std::size_t>(target)]) {
    view = startmap(wld, zone, target);
    return true;
  }
  view.current = target;
  keepinview(view);
  return true;
}

void drawmap(wld_table& wld, std::int16_t zone, const mapview& view, tworld* world, int worldzone) {
  drawbox("Map of zone " + std::to_string(zone), legend, splitcol, rightlegend);
  drawgrid({wld, zone, world, worldzone}, view);
  drawpanel(wld, view);
  const mappoint p = *view.layout.where[static_cast<std::size_t>(view.current)];
  setwindow(wholescreen);
  console::gotoxy(labelcol(p.x - view.origin.x), labelrow(p.y - view.origin.y));
}

namespace {

// Draws the map and takes keys until Enter or Esc (F1 shows its keys); true for Enter.
template <typename Draw, typename Key>
bool mapkeys(Draw draw, Key key) {
  for (;;) {
    draw();
    const std::uint16_t k = console::bioskey();
    if (k == console::key::f1) {
      showmaphelp();
      continue;
    }
    if (!key(k)) return k == console::key::enter;
  }
}

}  // namespace

int runmap(wld_table& wld, std::int16_t zone, int startslot) {
  if (!room_in(wld, startslot)) return -1;
  mapview view = startmap(wld, zone, startslot);
  const bool entered =
      mapkeys([&] { drawmap(wld, zone, view); }, [&](std::uint16_t key) { return mapkey(wld, zone, view, key); });
  return entered ? view.current : -1;
}

worldmap startmap(tworld& world, int zone, int slot) {
  wld_table& wld = world.openzone(zone);
  const std::int16_t number = world.zones[static_cast<std::size_t>(zone)].zonenumber;
  return {&world, zone, &wld, number, startmap(wld, number, slot)};
}

bool mapkey(worldmap& map, std::uint16_t key) {
  const int direction = keydirection(key);
  if (direction >= 0) {
    const worldroom to = map.world->exittarget(map.zone, map.view.current, direction);
    if (to && to.zone != map.zone) {
      map = startmap(*map.world, to.zone, to.slot);
      return true;
    }
    if (!to) {
      // What the exit leads to as the world knows it: a number no zone has a room of is none.
      map.view.message = refusal(map.world->classifyexit(map.zone, map.view.current, direction), direction);
      return true;
    }
  }
  return mapkey(*map.wld, map.number, map.view, key);
}

listchoice runmap(tworld& world, int zone, int startslot) {
  worldmap map = startmap(world, zone, startslot);
  if (!room_in(*map.wld, startslot)) return {};
  const bool entered = mapkeys([&] { drawmap(*map.wld, map.number, map.view, map.world, map.zone); },
                               [&](std::uint16_t key) { return mapkey(map, key); });
  if (!entered) return {};
  return {map.zone, map.view.current};
}
