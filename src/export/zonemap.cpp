// The whole zone's map: the placement of every room and the SVG drawn from it.
#include "export/zonemap.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "export/pagetext.h"
#include "world/zonelinks.h"

namespace {

// A part of the map placed on its own: rooms at cells relative to the part's top left.
struct block {
  std::vector<std::pair<int, mappoint>> rooms;  // slot, cell
  int width = 0, height = 0;
};

// The rooms a grid walk from slot start places that are not placed yet.
block walkfrom(wld_table& wld, std::int16_t zone, int start, const std::vector<std::optional<mappoint>>& placed) {
  const maplayout layout = layoutmap(wld, zone, start);
  block b;
  int minx = 0, miny = 0, maxx = 0, maxy = 0;
  bool first = true;
  for (const auto& [cell, slot] : layout.at) {
    if (static_cast<std::size_t>(slot) >= placed.size() || placed[static_cast<std::size_t>(slot)]) continue;
    b.rooms.push_back({slot, cell});
    if (first) {
      minx = maxx = cell.x;
      miny = maxy = cell.y;
      first = false;
    }
    minx = std::min(minx, cell.x);
    maxx = std::max(maxx, cell.x);
    miny = std::min(miny, cell.y);
    maxy = std::max(maxy, cell.y);
  }
  if (b.rooms.empty()) {
    // The walk found no room (a start it cannot stand in): the room alone.
    b.rooms.push_back({start, {0, 0}});
    b.width = b.height = 1;
    return b;
  }
  for (auto& [slot, cell] : b.rooms) cell = {cell.x - minx, cell.y - miny};
  b.width = maxx - minx + 1;
  b.height = maxy - miny + 1;
  return b;
}

// The picture's measures, in SVG units.
constexpr int cellw = 170, cellh = 96, boxw = 128, boxh = 52, margin = 48, legendw = 260, stub = 18;

int boxleft(int x) { return margin + x * cellw; }
int boxtop(int y) { return margin + y * cellh; }

void number(std::string& out, int n) { out += std::to_string(n); }

// Appends name="value" for a number.
void attr(std::string& out, const char* name, int value) {
  out += ' ';
  out += name;
  out += "=\"";
  number(out, value);
  out += '"';
}

constexpr const char* style =
    "<style>"
    ".box{stroke:#333;stroke-width:1.2}"
    ".num{font-size:13px;font-weight:bold;fill:#111}"
    ".name{font-size:10px;fill:#222}"
    ".two{stroke:#333;stroke-width:2}"
    ".one{stroke:#333;stroke-width:2;marker-end:url(#arrow)}"
    ".stub{stroke:#2255aa;stroke-width:2}"
    ".out{stroke:#8833aa;stroke-width:2;stroke-dasharray:4 2}"
    ".gone{stroke:#cc0000;stroke-width:2}"
    ".sl{font-size:10px;fill:#2255aa}"
    ".ol{font-size:10px;fill:#8833aa;font-style:italic}"
    ".gl{font-size:10px;fill:#cc0000;font-weight:bold}"
    ".legend{font-size:12px;fill:#111}"
    ".caption{font-size:12px;fill:#555;font-style:italic}"
    "</style>"
    "<defs><marker id=\"arrow\" viewBox=\"0 0 10 10\" refX=\"10\" refY=\"5\" markerWidth=\"7\" markerHeight=\"7\" "
    "orient=\"auto-start-reverse\"><path d=\"M0,0L10,5L0,10z\" fill=\"#333\"/></marker></defs>";

void line(std::string& out, const char* cls, int x1, int y1, int x2, int y2) {
  out += "<line class=\"";
  out += cls;
  out += '"';
  attr(out, "x1", x1);
  attr(out, "y1", y1);
  attr(out, "x2", x2);
  attr(out, "y2", y2);
  out += "/>";
}

// The text element of a label, with its anchor ("start", "middle", "end"): the program's own
// words (UTF-8, nothing to escape) in mark, then text, which is escaped as a zone's text.
void label(std::string& out, const char* cls, int x, int y, const char* anchor, const std::string& text,
           const char* mark = "") {
  out += "<text class=\"";
  out += cls;
  out += '"';
  attr(out, "x", x);
  attr(out, "y", y);
  if (std::strcmp(anchor, "start") != 0) {
    out += " text-anchor=\"";
    out += anchor;
    out += '"';
  }
  out += '>';
  out += mark;
  appendescaped(out, text);
  out += "</text>";
}

// The marks before the number of an exit's room: up, down; into another zone; to no room.
const std::array<const char*, direction_count> directionmarks = {"", "", "", "", "\u25B2", "\u25BC"};
const std::array<const char*, direction_count> outmarks = {"\u2192", "\u2192", "\u2192", "\u2192", "\u25B2\u2192", "\u25BC\u2192"};
const std::array<const char*, direction_count> gonemarks = {"\u2715", "\u2715", "\u2715", "\u2715", "\u25B2\u2715", "\u25BC\u2715"};

// An exit drawn as a stub out of its room's box at (bx, by), labelled with where it leads.
struct stubdraw {
  int x1, y1, x2, y2;  // the stub
  int lx, ly;          // its label
  const char* anchor;
};

stubdraw stubof(int direction, int bx, int by) {
  const int cx = bx + boxw / 2, cy = by + boxh / 2;
  switch (direction) {
    case 0: return {cx - 25, by, cx - 25, by - stub, cx - 25, by - stub - 4, "middle"};
    case 1: return {bx + boxw, cy - 12, bx + boxw + stub, cy - 12, bx + boxw + 4, cy - 16, "start"};
    case 2: return {cx + 25, by + boxh, cx + 25, by + boxh + stub, cx + 25, by + boxh + stub + 11, "middle"};
    case 3: return {bx, cy + 12, bx - stub, cy + 12, bx - 4, cy + 8, "end"};
    case 4: return {bx + boxw - 10, by, bx + boxw + 6, by - stub + 2, bx + boxw + 8, by - stub, "start"};
    default: return {bx + 10, by + boxh, bx - 6, by + boxh + stub - 2, bx - 8, by + boxh + stub + 8, "end"};
  }
}

// The middle of the box edge that faces direction (0-3), and the edge of the neighbour's box
// facing back.
std::pair<mappoint, mappoint> joining(int direction, int bx, int by) {
  const int cx = bx + boxw / 2, cy = by + boxh / 2;
  switch (direction) {
    case 0: return {{cx, by}, {cx, by - (cellh - boxh)}};
    case 1: return {{bx + boxw, cy}, {bx + cellw, cy}};
    case 2: return {{cx, by + boxh}, {cx, by + cellh}};
    default: return {{bx, cy}, {bx - (cellw - boxw), cy}};
  }
}

struct sectorcolour {
  const char* name;
  const char* fill;
};
constexpr std::array<sectorcolour, 10> sectorcolours = {{
    {"INSIDE", "#eadfc8"},
    {"CITY", "#d4d4dc"},
    {"FIELD", "#dcf0a8"},
    {"FOREST", "#9fd082"},
    {"HILLS", "#e2cd92"},
    {"MOUNTAIN", "#c4ab94"},
    {"WATER_SWIM", "#b4ddf8"},
    {"WATER_NOSWIM", "#7fb3e3"},
    {"UNDERWATER", "#8fa6dc"},
    {"FLYING", "#f3f3ff"},
}};

}  // namespace

zoneplacement placezone(wld_table& wld, std::int16_t zone) {
  zoneplacement placed;
  placed.where.resize(wld.size());
  for (int slot = 0; slot < static_cast<int>(wld.size()); ++slot)
    if (room_in(wld, slot)) placed.slots.push_back(slot);
  if (placed.slots.empty()) return placed;

  std::vector<block> blocks;
  for (const int slot : placed.slots) {
    if (placed.where[static_cast<std::size_t>(slot)]) continue;
    block b = walkfrom(wld, zone, slot, placed.where);
    // Marked now, so that a later walk leaves them; the cells are set below.
    for (const auto& [s, cell] : b.rooms) placed.where[static_cast<std::size_t>(s)] = cell;
    blocks.push_back(std::move(b));
  }

  // The first block at the top left; the others on shelves under it, left to right, as wide
  // as it (at least ten cells), a cell apart where either of two neighbours is more than a room.
  const int shelfwidth = std::max(blocks.front().width, 10);
  int shelfy = blocks.front().height + 1, shelfheight = 0, cursor = 0;
  const block* previous = nullptr;
  placed.gridrooms = static_cast<int>(blocks.front().rooms.size());
  placed.width = blocks.front().width;
  placed.height = blocks.front().height;
  if (blocks.size() > 1) placed.offgridrow = shelfy;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const block& b = blocks[i];
    mappoint origin{0, 0};
    if (i > 0) {
      const int gap = previous && (previous->rooms.size() > 1 || b.rooms.size() > 1) && cursor > 0 ? 1 : 0;
      if (cursor > 0 && cursor + gap + b.width > shelfwidth) {
        shelfy += shelfheight + 1;
        shelfheight = 0;
        cursor = 0;
      } else {
        cursor += gap;
      }
      origin = {cursor, shelfy};
      cursor += b.width;
      shelfheight = std::max(shelfheight, b.height);
      placed.width = std::max(placed.width, origin.x + b.width);
      placed.height = std::max(placed.height, origin.y + b.height);
    }
    for (const auto& [s, cell] : b.rooms) placed.where[static_cast<std::size_t>(s)] = mappoint{origin.x + cell.x, origin.y + cell.y};
    previous = &b;
  }
  return placed;
}

std::string roomanchor(std::int32_t vnum) { return "r" + std::to_string(vnum); }

void appendroomlink(std::string& out, const std::string& page, std::int32_t vnum) {
  out += "<a href=\"";
  appendhref(out, page);
  out += '#';
  out += roomanchor(vnum);
  out += "\">";
}

const char* sectorfill(const char* name) {
  for (const sectorcolour& s : sectorcolours)
    if (std::strcmp(s.name, name) == 0) return s.fill;
  return "#ffffff";
}

const char* sectorname(const troom& room) {
  const auto table = sectortable(room);
  if (room.sectortype < 0 || static_cast<std::size_t>(room.sectortype) >= table.size()) return "unknown";
  return table[static_cast<std::size_t>(room.sectortype)];
}

void appendzonemap(std::string& out, tworld& world, int zone, const zoneplacement& placed, const maplinks& links,
                   bool standalone) {
  wld_table& wld = world.openzone(zone);
  const tzone& here = world.zones[static_cast<std::size_t>(zone)];
  const std::int16_t zonenumber = here.zonenumber;

  // The sectors the zone's rooms have, in the order of the rooms that first have them.
  std::vector<const char*> sectors;
  for (const int slot : placed.slots) {
    const char* name = sectorname(*room_in(wld, slot));
    if (std::find_if(sectors.begin(), sectors.end(), [&](const char* s) { return std::strcmp(s, name) == 0; }) ==
        sectors.end())
      sectors.push_back(name);
  }
  constexpr int exitkinds = 6;
  const int legendrows = 2 + static_cast<int>(sectors.size()) + 2 + exitkinds;
  const int mapwidth = 2 * margin + std::max(placed.width, 1) * cellw;
  const int width = mapwidth + legendw;
  const int height = std::max(2 * margin + std::max(placed.height, 1) * cellh, 2 * margin + 20 * legendrows);

  if (standalone) out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"zonemap\"";
  attr(out, "width", width);
  attr(out, "height", height);
  out += " viewBox=\"0 0 ";
  number(out, width);
  out += ' ';
  number(out, height);
  out += "\" font-family=\"DejaVu Sans, Verdana, sans-serif\">";
  out += style;
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>";
  out += "<title>";
  appendescaped(out, "Zone " + std::to_string(zonenumber) + " (" + here.filename + "): " +
                         std::to_string(placed.slots.size()) + " rooms");
  out += "</title>";

  if (placed.offgridrow >= 0)
    label(out, "caption", margin - 20, boxtop(placed.offgridrow) - 30, "start",
          "Rooms the walk from room " + std::to_string(room_in(wld, placed.slots.front())->vnum) + " does not reach on the grid:");

  // The exits first, so that the boxes lie over their ends.
  out += "<g class=\"exits\">";
  for (const int slot : placed.slots) {
    troom* room = room_in(wld, slot);
    const mappoint p = *placed.where[static_cast<std::size_t>(slot)];
    const int bx = boxleft(p.x), by = boxtop(p.y);
    for (int direction = 0; direction < direction_count; ++direction) {
      if (!room->dirfield[static_cast<std::size_t>(direction)]) continue;
      const exitkind kind = world.classifyexit(zone, slot, direction);
      if (kind == exitkind::none || kind == exitkind::window) continue;
      const worldroom target = world.exittarget(zone, slot, direction);
      const std::int32_t vnum = room->dirfield[static_cast<std::size_t>(direction)]->roomlinked;
      if (direction < 4 && target.zone == zone && target.slot >= 0 &&
          static_cast<std::size_t>(target.slot) < placed.where.size() && placed.where[static_cast<std::size_t>(target.slot)] ==
              mappoint{p.x + mapstep[static_cast<std::size_t>(direction)].x, p.y + mapstep[static_cast<std::size_t>(direction)].y}) {
        const worldroom back = world.exittarget(zone, target.slot, oppositedirection(direction));
        const bool bothways = back.zone == zone && back.slot == slot;
        if (bothways && target.slot < slot) continue;  // drawn from the other room
        const auto [from, to] = joining(direction, bx, by);
        line(out, bothways ? "two" : "one", from.x, from.y, to.x, to.y);
        continue;
      }
      const stubdraw s = stubof(direction, bx, by);
      const auto d = static_cast<std::size_t>(direction);
      const std::string title = std::string(directionnames[d]) + " to room " + std::to_string(vnum);
      // The stub, and its label with a tooltip saying where it leads; when linked, a link to
      // the room's entry on page ("" this page).
      const auto stubto = [&](const char* linecls, const char* labelcls, const char* mark, const std::string& where,
                              bool linked, const std::string& page) {
        line(out, linecls, s.x1, s.y1, s.x2, s.y2);
        if (linked) appendroomlink(out, page, vnum);
        out += "<g><title>";
        appendescaped(out, title + where);
        out += "</title>";
        label(out, labelcls, s.lx, s.ly, s.anchor, std::to_string(vnum), mark);
        out += "</g>";
        if (linked) out += "</a>";
      };
      if (target && target.zone == zone) {
        stubto("stub", "sl", directionmarks[d], ", " + world.roomname(target), links.rooms, "");
      } else if (target) {
        const tzone& there = world.zones[static_cast<std::size_t>(target.zone)];
        const std::string page = links.zonepage ? links.zonepage(target.zone) : std::string();
        stubto("out", "ol", outmarks[d],
               ", " + world.roomname(target) + ", in zone " + std::to_string(there.number()) + " (" + there.filename + ")",
               !page.empty(), page);
      } else if (kind == exitkind::otherzone) {
        // A zone alone in its directory knows no other zone: the room is another zone's.
        stubto("out", "ol", outmarks[d], ", of another zone", false, "");
      } else {
        stubto("gone", "gl", gonemarks[d], ", which exists nowhere", false, "");
      }
    }
  }
  out += "</g>";

  out += "<g class=\"rooms\">";
  for (const int slot : placed.slots) {
    troom* room = room_in(wld, slot);
    const mappoint p = *placed.where[static_cast<std::size_t>(slot)];
    const int bx = boxleft(p.x), by = boxtop(p.y);
    const char* sector = sectorname(*room);
    out += "<g class=\"room\">";
    if (links.rooms) appendroomlink(out, "", room->vnum);
    out += "<title>";
    appendescaped(out, std::to_string(room->vnum) + " " + room->roomname + " (" + sector + ")");
    out += "</title><rect class=\"box\"";
    attr(out, "x", bx);
    attr(out, "y", by);
    attr(out, "width", boxw);
    attr(out, "height", boxh);
    out += " rx=\"5\" fill=\"";
    out += sectorfill(sector);
    out += "\"/>";
    label(out, "num", bx + 8, by + 19, "start", std::to_string(room->vnum));
    out += "<text class=\"name\"";
    attr(out, "x", bx + 8);
    attr(out, "y", by + 38);
    out += '>';
    appendshortened(out, room->roomname, 22);
    out += "</text>";
    if (links.rooms) out += "</a>";
    out += "</g>";
  }
  out += "</g>";

  // The legend, right of the map.
  int lx = mapwidth - margin / 2, ly = margin;
  out += "<g class=\"legendbox\">";
  label(out, "legend", lx, ly, "start", "Zone " + std::to_string(zonenumber) + " (" + here.filename + "), " +
                                             std::to_string(placed.slots.size()) + " rooms");
  ly += 28;
  label(out, "legend", lx, ly, "start", "Sectors");
  for (const char* sector : sectors) {
    ly += 20;
    out += "<rect class=\"box\"";
    attr(out, "x", lx);
    attr(out, "y", ly - 12);
    out += " width=\"22\" height=\"14\" rx=\"3\" fill=\"";
    out += sectorfill(sector);
    out += "\"/>";
    label(out, "legend", lx + 30, ly, "start", sector);
  }
  ly += 30;
  label(out, "legend", lx, ly, "start", "Exits");
  const struct {
    const char* cls;
    const char* sample;  // a label drawn in place of a line
    const char* text;
  } kinds[exitkinds] = {
      {"two", nullptr, "both ways"},
      {"one", nullptr, "one way"},
      {"sl", "\u25B2 \u25BC", "up, down"},
      {"stub", nullptr, "to a room elsewhere on the map"},
      {"out", nullptr, "\u2192 into another zone"},
      {"gone", nullptr, "\u2715 to a room that exists nowhere"},
  };
  for (const auto& k : kinds) {
    ly += 20;
    if (k.sample) label(out, k.cls, lx, ly, "start", "", k.sample);
    else line(out, k.cls, lx, ly - 4, lx + 28, ly - 4);
    label(out, "legend", lx + 36, ly, "start", "", k.text);
  }
  out += "</g></svg>";
  if (standalone) out += '\n';
}
