// The builder's views of the largest zone (200 rooms, every description 20 lines, six exits
// and ten extra descriptions a room) with its rooms joined as a grid of 20 x 10 by their
// north, east, south and west exits: opening the map and walking one step on it, the room
// list and one step in it, find, and the zone check, each against the display of one room on
// the command screen and against a 60 Hz frame; the zone check and find also on the zone as
// generated (every exit leads five rooms on: a thousand problems). Then the lists over the
// generated world of tbaMUD's size, every zone open: find through every zone, links looked
// for in every zone, one step in the list of every room; and find over that world as the
// program reads it (one zone open, the others searched in their bytes). Everything is drawn into the
// console's cell model (the headless backend); the bytes to the terminal are not part of
// these figures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "figures.h"
#include "walk/display.h"
#include "walk/maps.h"
#include "walk/mudenv.h"
#include "walk/roomlist.h"
#include "walk/zonelists.h"
#include "world/zonecheck.h"
#include "world/zonefile.h"
#include "world/zonelinks.h"
#include "support/worldgen.h"
#include "world/world.h"
#include "zonegen.h"

namespace {

constexpr std::int16_t zone = 30;
constexpr int columns = 20;

twldfile& thezone() {
  static twldfile* file = [] {
    auto* f = new twldfile("unused.wld");
    f->loadtext(bench::makezone(bench::largestzone()));
    // North, east, south and west to the neighbours of a 20 x 10 grid, both ways; up and
    // down stay as the generator made them.
    for (int slot = 0; slot < worldsize; ++slot) {
      const int x = slot % columns, y = slot / columns;
      const int neighbour[4] = {y > 0 ? slot - columns : -1, x < columns - 1 ? slot + 1 : -1,
                                slot + columns < worldsize ? slot + columns : -1, x > 0 ? slot - 1 : -1};
      for (int d = 0; d < 4; ++d) {
        if (neighbour[d] < 0)
          room_at(f->items, slot)->dirfield[d].reset();
        else
          setexit(f->items, zone, slot, d, 100 * zone + neighbour[d]);
      }
    }
    return f;
  }();
  return *file;
}

wld_table& world() { return thezone().items; }

// The largest zone as generated: exits to the next rooms, most of them one way.
wld_table& asgenerated() {
  static twldfile* file = [] {
    auto* f = new twldfile("unused.wld");
    f->loadtext(bench::makezone(bench::largestzone()));
    return f;
  }();
  return file->items;
}

// The generated world of tbaMUD's size (the world tests' and figure 12's: 189 zone files with
// their .zon files, 12,700 rooms of five-line descriptions, exits along each zone and into the
// next, 6.7 MB), read with every zone open.
struct benchworld {
  tworld world;
  tworld asread;  // the same world as the program reads it: one zone open, the others in their bytes
  std::vector<listzone> zones;
  std::size_t bytes = 0, rooms = 0;
};

benchworld& bigworld() {
  static benchworld* w = [] {
    auto* made = new benchworld;
    char tmpl[] = "/tmp/quelmar-bench-world-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) std::abort();
    const worldgen::generatedworld generated = worldgen::generateworld(tmpl, worldgen::tbamudsized());
    made->world.open(generated.wlddir, std::nullopt, true);
    made->asread.open(generated.wlddir);
    made->asread.openzone(0);
    std::filesystem::remove_all(tmpl);
    made->bytes = generated.wldbytes;
    for (tzone& z : made->world.zones) {
      if (!z.isopen()) continue;
      made->zones.push_back({&z.items(), z.zonenumber});
      for (int slot = 0; slot < static_cast<int>(z.items().size()); ++slot) made->rooms += room_in(z.items(), slot) != nullptr;
    }
    return made;
  }();
  return *w;
}

constexpr int middle = 105;  // a room in the middle of the grid

void BM_roomdisplay(benchmark::State& state) {
  tmudenv env;
  troom* room = room_at(world(), middle);
  for (auto _ : state) {
    look_at_item(*room, env);
    benchmark::DoNotOptimize(console::model().cells.data());
  }
}

void BM_mapopen(benchmark::State& state) {
  for (auto _ : state) {
    mapview view = startmap(world(), zone, middle);
    drawmap(world(), zone, view);
    benchmark::DoNotOptimize(view.layout.at.size());
  }
}

void BM_mapstep(benchmark::State& state) {
  mapview view = startmap(world(), zone, middle);
  bool east = true;
  for (auto _ : state) {
    mapkey(world(), zone, view, east ? console::key::right : console::key::left);
    drawmap(world(), zone, view);
    east = !east;
  }
}

void BM_roomsopen(benchmark::State& state) {
  for (auto _ : state) {
    const roomlist list = roomslist(world(), zone);
    drawroomlist(list, 0, 0);
    benchmark::DoNotOptimize(list.count);
  }
}

// One step down a list that keeps its view's rows, as the list screen does; the view moves
// one row every 19 steps.
void liststep(benchmark::State& state, const roomlist& list) {
  shownrows shown;
  int active = 0, top = 0;
  for (auto _ : state) {
    active = (active + 1) % list.count;
    if (active == 0) top = 0;
    if (active >= top + roomlistlayout::visible) top = active - roomlistlayout::visible + 1;
    drawroomlist(list, top, active, shown);
  }
}

void BM_roomsstep(benchmark::State& state) { liststep(state, roomslist(world(), zone)); }

void BM_zcheck(benchmark::State& state, wld_table& wld) {
  for (auto _ : state) {
    const roomlist list = zchecklist(wld, zone);
    drawroomlist(list, 0, 0);
    benchmark::DoNotOptimize(list.count);
  }
}

// find of a text (the list drawn when it holds a room).
void BM_find(benchmark::State& state, std::span<const listzone> zones, const char* text) {
  for (auto _ : state) {
    const roomlist list = findlist(zones, text);
    if (list.count > 0) drawroomlist(list, 0, 0);
    benchmark::DoNotOptimize(list.count);
  }
}

// find of a text over a world as the program reads it (find's own list: each row with its zone).
void BM_worldfind(benchmark::State& state, tworld& world, const char* text) {
  for (auto _ : state) {
    const roomlist list = findlist(world, 0, text);
    if (list.count > 0) drawroomlist(list, 0, 0);
    benchmark::DoNotOptimize(list.count);
  }
}

void BM_links(benchmark::State& state, std::span<const listzone> zones, std::size_t here, int slot) {
  for (auto _ : state) {
    const roomlist list = linkslist(zones, here, slot);
    drawroomlist(list, 0, 0);
    benchmark::DoNotOptimize(list.count);
  }
}

void BM_zcheckreport(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(zonecheckreport(world(), zone));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  console::use_headless();
  thezone();
  asgenerated();
  benchworld& big = bigworld();
  const listzone grid[] = {{&world(), zone}}, generated[] = {{&asgenerated(), zone}};

  std::vector<benchmark::internal::Benchmark*> all = {
      benchmark::RegisterBenchmark("roomdisplay", BM_roomdisplay),
      benchmark::RegisterBenchmark("mapopen", BM_mapopen),
      benchmark::RegisterBenchmark("mapstep", BM_mapstep),
      benchmark::RegisterBenchmark("roomsopen", BM_roomsopen),
      benchmark::RegisterBenchmark("roomsstep", BM_roomsstep),
      benchmark::RegisterBenchmark("zcheck", BM_zcheck, std::ref(world())),
      benchmark::RegisterBenchmark("zcheckmany", BM_zcheck, std::ref(asgenerated())),
      benchmark::RegisterBenchmark("zcheckreport", BM_zcheckreport),
      benchmark::RegisterBenchmark("findall", BM_find, std::span<const listzone>(generated), "chamber"),
      benchmark::RegisterBenchmark("findnone", BM_find, std::span<const listzone>(generated), "dragon"),
      benchmark::RegisterBenchmark("linksgrid", BM_links, std::span<const listzone>(grid), 0, middle),
      benchmark::RegisterBenchmark("worldfindnone", BM_find, std::span<const listzone>(big.zones), "dragon"),
      benchmark::RegisterBenchmark("worldfindsome", BM_find, std::span<const listzone>(big.zones), "mossy wall where"),
      benchmark::RegisterBenchmark("worldfindall", BM_find, std::span<const listzone>(big.zones), "road"),
      // The third room of the third zone: the first zone's second room leads up into it.
      benchmark::RegisterBenchmark("worldlinks", BM_links, std::span<const listzone>(big.zones), 2, 2),
      benchmark::RegisterBenchmark("readfindnone", BM_worldfind, std::ref(big.asread), "dragon"),
      benchmark::RegisterBenchmark("readfindsome", BM_worldfind, std::ref(big.asread), "mossy wall where"),
      benchmark::RegisterBenchmark("readfindall", BM_worldfind, std::ref(big.asread), "road"),
      benchmark::RegisterBenchmark("readlinks",
                                   [&](benchmark::State& state) {
                                     for (auto _ : state) {
                                       const roomlist list = linkslist(big.asread, 2, 2);
                                       drawroomlist(list, 0, 0);
                                       benchmark::DoNotOptimize(list.count);
                                     }
                                   }),
      benchmark::RegisterBenchmark("worldfindstep",
                                   [&](benchmark::State& state) { liststep(state, findlist(big.zones, "road")); }),
  };
  for (auto* b : all) b->Repetitions(7)->MinTime(0.05);

  bench::collector c(std::getenv("QUELMAR_BENCH_DETAIL"));
  benchmark::RunSpecifiedBenchmarks(&c);

  const double display = c.median("roomdisplay");
  const double frame = 1.0 / 60, budget = 1e-3;
  struct figure {
    const char* label;
    const char* name;
    double target;
  };
  auto print = [&](std::initializer_list<figure> rows) {
    std::printf("    %-52s %10s %12s %10s  %s\n", "", "time", "/ display", "/ frame", "target");
    for (const auto& r : rows) {
      const double t = c.median(r.name);
      std::printf("    %-52s %10s %11.1fx %9.4fx  < %s %s\n", r.label, bench::duration(t).c_str(), bench::ratio(t, display),
                  bench::ratio(t, frame), r.target == frame ? "1 frame" : "1 ms   ", bench::verdict(t > 0 && t < r.target));
    }
  };
  std::printf("Figure 6. Views of the largest zone (200 rooms as a 20 x 10 grid), drawn into the cell model\n");
  std::printf("  baseline: the display of one room on the command screen %s; a 60 Hz frame %s\n",
              bench::duration(display).c_str(), bench::duration(frame).c_str());
  print({
      {"map: lay out and draw", "mapopen", frame},
      {"map: one step with an arrow key", "mapstep", frame},
      {"rooms: build and draw the list", "roomsopen", budget},
      {"rooms: one step in the list", "roomsstep", budget},
      {"links: build and draw the list", "linksgrid", budget},
      {"zcheck: check, build and draw the list", "zcheck", budget},
      {"--check: the exit check's lines", "zcheckreport", frame},
  });
  std::printf("  the zone as generated (every exit five rooms on, %d problems):\n", zchecklist(asgenerated(), zone).count);
  print({
      {"zcheck: check, build and draw the list", "zcheckmany", budget},
      {"find chamber: every room (its name)", "findall", budget},
      {"find dragon: none (every text read through, 6 MB)", "findnone", frame},
  });

  std::printf("\nFigure 13. The lists over the world of tbaMUD's size of figure 12 (%zu zones, %zu rooms, %.1f MB of zone\n"
              "  files), every zone open, built by the lists' builders and drawn into the cell model\n",
              big.zones.size(), big.rooms, static_cast<double>(big.bytes) / 1e6);
  std::printf("  baseline: as figure 6 (the display of one room %s; a 60 Hz frame %s)\n", bench::duration(display).c_str(),
              bench::duration(frame).c_str());
  print({
      {"find dragon: no room (every text read through)", "worldfindnone", frame},
      {"find mossy wall where: some rooms", "worldfindsome", frame},
      {"find road: every room (its name)", "worldfindall", frame},
      {"find: one step in the list of every room", "worldfindstep", budget},
      {"as read (one zone open): find dragon, no room", "readfindnone", frame},
      {"as read: find mossy wall where, some rooms", "readfindsome", frame},
      {"as read: find road, every room", "readfindall", frame},
      {"as read: links, the exits into a room of every zone", "readlinks", budget},
      {"links: the exits into a room, looked for in every zone", "worldlinks", budget},
  });
  std::printf("  (find reads every room's texts where they lie, a zone not open in its bytes; the rest builds the\n"
              "  rows in view only)\n");
  return 0;
}
