// The HTML page of a zone: the map, then an entry for each room.
#include "export/zonepage.h"

#include "export/pagetext.h"
#include "export/zonemap.h"
#include "world/format.h"
#include "world/zonelinks.h"

// Builds a zone's HTML page as one string, each helper appending its piece to the same buffer in
// reading order. appendzonepage drives it: it opens the zone, places the rooms once, and uses that
// placement for the room count, the map and the order of the entries. appendroom writes one entry
// and hands each exit present to appendexit. Links and entries meet because both take their anchor
// from roomanchor, so the two must change together. zonemapsvg uses the same placement step but
// returns the map alone.
const char* const pagestyle =
    "body{font-family:'DejaVu Sans',Verdana,sans-serif;margin:1.5em;color:#111;background:#fff}"
    "h1{font-size:1.5em}h2{font-size:1.15em;margin:.2em 0}h3{font-size:1em;margin:.6em 0 .2em}"
    ".map{overflow:auto;border:1px solid #ccc;margin-bottom:1.5em}"
    ".room{border-top:1px solid #ccc;padding:.6em 0}"
    ".facts{margin:.2em 0;color:#333}"
    "pre.text{background:#000;color:#55ffff;padding:.5em .7em;white-space:pre-wrap;"
    "font-family:'DejaVu Sans Mono',monospace;margin:.3em 0}"
    "pre.extra{color:#aaaaaa}"
    ".missing{color:#cc0000;font-weight:bold}.window{color:#777}"
    "table.zones{border-collapse:collapse}table.zones td,table.zones th{border:1px solid #ccc;padding:.2em .5em;"
    "text-align:left}"
    ".c0{color:#000000}.c1{color:#0000aa}.c2{color:#00aa00}.c3{color:#00aaaa}.c4{color:#aa0000}"
    ".c5{color:#aa00aa}.c6{color:#aa5500}.c7{color:#aaaaaa}.c8{color:#555555}.c9{color:#5555ff}"
    ".c10{color:#55ff55}.c11{color:#55ffff}.c12{color:#ff5555}.c13{color:#ff55ff}.c14{color:#ffff55}"
    ".c15{color:#ffffff}";

namespace {

// The names of the room's flags, "none" for none; bits no name is known for as "bit N".
std::string flagnames(const troom& room) {
  std::string out;
  const auto add = [&](const std::string& name) {
    if (!out.empty()) out += ", ";
    out += name;
  };
  // Collects the masks the table has a name for, so that the next loop reports just the leftover
  // bits. With bits 0 and 5 set and a table naming bit 0 alone, the result is that name, then "bit
  // 5". The offset of a flag is used as a mask here, not as a bit index.
  std::uint32_t named = 0;
  for (const tbitvitem& flag : roomflagtable(room))
    if ((room.roombitv & flag.offset) != 0) {
      add(flag.flag);
      named |= static_cast<std::uint32_t>(flag.offset);
    }
  for (int bit = 0; bit < 32; ++bit)
    if ((static_cast<std::uint32_t>(room.roombitv) & ~named & (1u << bit)) != 0) add("bit " + std::to_string(bit));
  // Numbering runs on from the first 32 bits: bit 3 of word 0 gives 32 * (0 + 1) + 3, "bit 35".
  // The name table is not consulted for these words.
  for (std::size_t word = 0; word < room.morebitv.size(); ++word)
    for (int bit = 0; bit < 32; ++bit)
      if ((room.morebitv[word] & (1u << bit)) != 0) add("bit " + std::to_string(32 * (word + 1) + bit));
  return out.empty() ? "none" : out;
}

// A text of the room with its colours, in a block of its own; nothing for an empty text.
void appendtext(std::string& out, const std::string& text, const colorarray& colors, const foldedtext& source,
                std::uint8_t base, const char* cls) {
  const auto [plain, colours] = textof(text, colors, source, base);
  // Tested on the plain text that textof returns, not on the stored one, so no empty block is
  // written when nothing is left to show.
  if (plain.empty()) return;
  out += "<pre class=\"";
  out += cls;
  out += "\">";
  appendcoloured(out, plain, colours, base);
  out += "</pre>";
}

// Indexed by doorflag. Entry 0 is a placeholder, as appendexit names a door for flags above 0
// only; a new entry here also needs the bound of 5 there raised.
const char* const doornames[] = {"", "a door", "a pick-proof door", "a hidden door", "a hidden pick-proof door"};

// Writes one list item: direction, destination, door, key, then the exit's own description. The
// destination is chosen from the exit's kind and its resolved target together, and the door and
// key follow whatever the destination was.
void appendexit(std::string& out, tworld& world, int zone, int slot, int direction, const tdirfield& exit,
                const pageoptions& options) {
  out += "<li><b>";
  out += directionnames[static_cast<std::size_t>(direction)];
  out += "</b> ";
  const exitkind kind = world.classifyexit(zone, slot, direction);
  const worldroom target = world.exittarget(zone, slot, direction);
  const std::string number = std::to_string(exit.roomlinked);
  // The order of these tests matters: a negative room number must be caught before it is printed
  // as a destination, and the otherzone case must come before the plain missing target, or such an
  // exit would be reported as existing nowhere.
  if (kind == exitkind::window || exit.roomlinked < 0) {
    out += "<span class=\"window\">leads nowhere</span>";
  } else if (!target && kind == exitkind::otherzone) {
    // A zone alone in its directory knows no other zone.
    out += "to ";
    out += number;
    out += ", a room of another zone";
  } else if (!target) {
    out += "to <span class=\"missing\">";
    out += number;
    out += ", a room that exists nowhere</span>";
  } else if (target.zone == zone) {
    out += "to ";
    appendroomlink(out, "", exit.roomlinked);
    out += number;
    out += ' ';
    appendescaped(out, world.roomname(target));
    out += "</a>";
    if (kind == exitkind::oneway) out += " (one way)";
  } else {
    const tzone& there = world.zones[static_cast<std::size_t>(target.zone)];
    // Calling an empty std::function throws, hence the test. An empty page name leaves the room as
    // plain text, and the closing tag below depends on the same condition as the opening one.
    const std::string page = options.zonepage ? options.zonepage(target.zone) : std::string();
    out += "to ";
    if (!page.empty()) appendroomlink(out, page, exit.roomlinked);
    out += number;
    out += ' ';
    appendescaped(out, world.roomname(target));
    if (!page.empty()) out += "</a>";
    out += " in zone ";
    out += std::to_string(there.number());
    out += " (";
    appendescaped(out, there.filename);
    out += ')';
  }
  if (exit.doorflag > 0) {
    out += ", ";
    // Flag 2 gives "a pick-proof door"; flags of 5 and up fall back to "a door" instead of reading
    // past the array.
    out += exit.doorflag < 5 ? doornames[exit.doorflag] : "a door";
    if (!exit.keywordlist.empty()) {
      out += " (";
      appendescaped(out, exit.keywordlist);
      out += ')';
    }
  }
  // Key number 0 is printed like any other; a negative number prints nothing.
  if (exit.keynumber >= 0) {
    out += ", key ";
    out += std::to_string(exit.keynumber);
  }
  appendtext(out, exit.description, exit.description_colors, exit.description_source, EXTRA_DESCRIPTION_COLOR,
             "text extra");
  out += "</li>";
}

void appendroom(std::string& out, tworld& world, int zone, int slot, const pageoptions& options) {
  // The result is used without a null test, so slot must hold a room. appendzonepage passes slots
  // from the placement, which lists occupied ones only.
  troom* room = room_in(world.openzone(zone), slot);
  out += "<section class=\"room\" id=\"";
  out += roomanchor(room->vnum);
  out += "\"><h2>";
  out += std::to_string(room->vnum);
  out += ' ';
  appendescaped(out, room->roomname);
  out += "</h2><p class=\"facts\">Sector: ";
  out += sectorname(*room);
  out += " \u00B7 Flags: ";
  out += flagnames(*room);
  out += "</p>";
  appendtext(out, room->roomdescription, room->roomdescription_colors, room->roomdescription_source,
             ROOM_DESCRIPTION_COLOR, "text");
  // The heading and list open at the first extra that is present, so a room whose entries are all
  // null gets neither, and the list is closed only if it was opened.
  bool extras = false;
  for (const auto& extra : room->roomextra) {
    if (!extra) continue;
    if (!extras) out += "<h3>Extra descriptions</h3><dl>";
    extras = true;
    out += "<dt>";
    appendescaped(out, extra->keywordlist);
    out += "</dt><dd>";
    appendtext(out, extra->description, extra->description_colors, extra->description_source,
               EXTRA_DESCRIPTION_COLOR, "text extra");
    out += "</dd>";
  }
  if (extras) out += "</dl>";
  bool exits = false;
  for (int direction = 0; direction < direction_count; ++direction) {
    const auto& exit = room->dirfield[static_cast<std::size_t>(direction)];
    if (!exit) continue;
    if (!exits) out += "<h3>Exits</h3><ul class=\"exits\">";
    exits = true;
    appendexit(out, world, zone, slot, direction, *exit, options);
  }
  out += exits ? "</ul>" : "<p class=\"facts\">No exits.</p>";
  out += "</section>\n";
}

}  // namespace

std::string zonepagename(const tzone& zone) {
  std::string name = zone.filename;
  // "30.wld" becomes "30", then "30.html". A name of just ".wld" fails the length test and is kept
  // whole, so the page name never starts at the dot of ".html".
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".wld") == 0) name.resize(name.size() - 4);
  // "index.wld" keeps its whole name: index.html is the atlas's own page.
  if (name == "index") name = zone.filename;
  return name + ".html";
}

std::string zonemapsvg(tworld& world, int zone) {
  wld_table& wld = world.openzone(zone);
  const zoneplacement placed = placezone(wld, world.zones[static_cast<std::size_t>(zone)].zonenumber);
  std::string out;
  // Empty links leave the picture without any anchors, and true adds the XML declaration a file of
  // its own needs.
  appendzonemap(out, world, zone, placed, {}, true);
  return out;
}

std::string zonepagehtml(tworld& world, int zone, const pageoptions& options) {
  std::string out;
  appendzonepage(out, world, zone, options);
  return out;
}

void appendzonepage(std::string& out, tworld& world, int zone, const pageoptions& options) {
  wld_table& wld = world.openzone(zone);
  const tzone& here = world.zones[static_cast<std::size_t>(zone)];
  // Needs the opened table from above. The slots come back in table order, which becomes the order
  // of the entries.
  const zoneplacement placed = placezone(wld, here.zonenumber);
  const std::string title = "Zone " + std::to_string(here.zonenumber) + " (" + here.filename + ")";
  out += "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>";
  appendescaped(out, title);
  out += "</title><style>";
  out += pagestyle;
  out += "</style></head><body>\n";
  if (!options.index.empty()) {
    out += "<p><a href=\"";
    appendhref(out, options.index);
    out += "\">All zones</a></p>";
  }
  out += "<h1>";
  appendescaped(out, title);
  out += "</h1><p class=\"facts\">Rooms ";
  out += std::to_string(here.bottom);
  out += " to ";
  out += std::to_string(here.top);
  out += ", ";
  out += std::to_string(placed.slots.size());
  out += placed.slots.size() == 1 ? " room" : " rooms";
  // The zone's name is optional twice over: the record may be null or its name empty. The sentence
  // is closed after this either way.
  if (here.zon && !here.zon->name.empty()) {
    out += ": ";
    appendescaped(out, here.zon->name);
  }
  out += ".</p>\n<div class=\"map\">";
  maplinks links;
  // These links point into this page and resolve because the loop at the end writes an entry for
  // each placed slot.
  links.rooms = true;
  // The same function serves appendexit, so a stub on the map and the matching exit in the list
  // lead to the same page.
  links.zonepage = options.zonepage;
  // False, since an XML declaration may not stand in the middle of an HTML body.
  appendzonemap(out, world, zone, placed, links, false);
  out += "</div>\n";
  for (const int slot : placed.slots) appendroom(out, world, zone, slot, options);
  out += "</body></html>\n";
}
