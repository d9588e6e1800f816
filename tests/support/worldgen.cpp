// A generated world of zone files; see worldgen.h.
#include "worldgen.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace worldgen {

namespace {

// A word is picked by a number modulo the size of this list, so changing the list changes the
// generated text and the byte counts. No word has more than five letters, so the first word of a
// line fits its width.
constexpr std::array<std::string_view, 16> words = {"the",   "quiet", "road",  "bends", "past", "a",
                                                    "mossy", "wall",  "where", "rain",  "has",  "left",
                                                    "deep",  "ruts",  "under", "oaks"};

// A description of the given lines, a colour code every few words; seeded, so every run
// writes the same world.
std::string description(int lines, std::uint32_t seed) {
  std::string out;
  for (int l = 0; l < lines; ++l) {
    int plain = 0;
    for (int w = 0;; ++w) {
      // The unsigned product wraps at 32 bits, which is defined behaviour. The low bits of such a
      // generator repeat quickly, so the picks below use higher ones.
      seed = seed * 1664525u + 1013904223u;
      const std::string_view word = words[(seed >> 8) % words.size()];
      // The width counted here is what a reader sees, with one blank for each word and without the
      // colour codes. At 66 a five-letter word still fits (66 + 5 + 1 = 72); at 67 it ends the
      // line and is dropped, not carried over.
      if (plain + static_cast<int>(word.size()) + 1 > 72) break;
      if (plain > 0) out += ' ';
      if (w % 4 == 3) out += (seed >> 20) % 2 ? "&r" : "&c";
      out += word;
      plain += static_cast<int>(word.size()) + 1;
    }
    out += '\n';
  }
  return out;
}

// Binary mode keeps a line feed one byte on Windows too, so the text sizes that generateworld adds
// up match the files.
void writefile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string exitblock(int direction, std::int32_t target) {
  return "D" + std::to_string(direction) + "\n~\n~\n0 0 " + std::to_string(target) + "\n";
}

}  // namespace

generatedworld generateworld(const std::string& dir, const worldshape& shape) {
  namespace fs = std::filesystem;
  generatedworld world;
  const fs::path wld = fs::path(dir) / "wld", zon = fs::path(dir) / "zon";
  fs::create_directories(wld);
  fs::create_directories(zon);
  world.wlddir = wld.string();

  // Each zone's number, its rooms and its numbers' top.
  struct zoneplan {
    int number;
    int rooms;
    std::int32_t top;
  };
  std::vector<zoneplan> plan;
  // The wide zone uses up three zone numbers. With the default shape zone 5 gets number 15, rooms
  // 1500 to 1749 and top 1799, and the next zone is 18.
  for (int z = 0, number = shape.firstzone; z < shape.zones; ++z) {
    const bool wide = z == shape.widezone;
    plan.push_back({number, wide ? 250 : shape.rooms, 100 * number + (wide ? 299 : 99)});
    number += wide ? 3 : 1;
  }
  auto first = [&](std::size_t z) { return 100 * plan[z].number; };

  std::string index;
  for (std::size_t z = 0; z < plan.size(); ++z) {
    const zoneplan& p = plan[z];
    const std::string name = std::to_string(p.number);
    std::string text;
    for (int r = 0; r < p.rooms; ++r) {
      const std::int32_t vnum = first(z) + r;
      text += "#" + std::to_string(vnum) + "\nA Road Of Zone " + name + ", Stretch " + std::to_string(r) + "~\n";
      text += description(shape.descriptionlines, static_cast<std::uint32_t>(vnum));
      text += "~\n";
      text += shape.tbamud ? name + " d 0 0 0 " + std::to_string(r % 6) + "\n" : name + " d " + std::to_string(r % 6) + "\n";
      // East along the road, and on from its last room into the next zone; west back.
      if (r + 1 < p.rooms)
        text += exitblock(1, vnum + 1);
      else if (z + 1 < plan.size())
        text += exitblock(1, first(z + 1));
      // The way back mirrors the exit east: with 67 rooms a zone, 1066 leads east to 1100 and 1100
      // leads west to 1066.
      if (r > 0)
        text += exitblock(3, vnum - 1);
      else if (z > 0)
        text += exitblock(3, first(z - 1) + plan[z - 1].rooms - 1);
      // The target is looked up in the plan because zone numbers jump after the wide zone: by
      // default 1401 leads up to 1802, not 1602. The size check avoids an exit to a room that is
      // not written.
      if (r == 1 && z + 2 < plan.size() && plan[z + 2].rooms > 2) text += exitblock(4, first(z + 2) + 2);
      const int extras = z == 0 && r == 0 ? 18 : 1;
      for (int e = 0; e < extras; ++e)
        text += "E\nsign post" + std::to_string(e) + "~\nA weathered sign points along the road.\n~\n";
      text += "S\n";
    }
    text += "$\n";
    const fs::path file = wld / (name + ".wld");
    writefile(file, text);
    world.zonefiles.push_back(file.string());
    world.numbers.push_back(p.number);
    world.wldbytes += text.size();
    index += name + ".wld\n";

    std::string zontext = "#" + name + "\n";
    if (shape.tbamud)
      zontext += "Builder" + name + "~\nThe Roads Of Zone " + name + "~\n" + std::to_string(first(z)) + " " +
                 std::to_string(p.top) + " 30 2 d 0 0 0 1 30\n";
    else
      zontext += "The Roads Of Zone " + name + "~\n" + std::to_string(p.top) + " 30 2\n";
    zontext += "S\n$\n";
    const fs::path zonfile = zon / (name + ".zon");
    writefile(zonfile, zontext);
    world.zonfiles.push_back(zonfile.string());
    world.zonbytes += zontext.size();
  }
  index += "$\n";
  writefile(wld / "index", index);
  world.extrasroom = plan.empty() ? -1 : first(0);
  return world;
}

}  // namespace worldgen
