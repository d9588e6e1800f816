// The builder's views of the largest zone (200 rooms, every description 20 lines, six exits
// and ten extra descriptions a room) with its rooms joined as a grid of 20 x 10 by their
// north, east, south and west exits: opening the map and walking one step on it, the room
// list and one step in it, and the zone check, each against the display of one room on the
// command screen and against a 60 Hz frame. Everything is drawn into the console's cell model
// (the headless backend); the bytes to the terminal are not part of these figures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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
    benchmark::DoNotOptimize(list.rows.data());
  }
}

void BM_roomsstep(benchmark::State& state) {
  const roomlist list = roomslist(world(), zone);
  int active = 0;
  for (auto _ : state) {
    active = (active + 1) % 19;
    drawroomlist(list, 0, active);
  }
}

void BM_zcheck(benchmark::State& state) {
  for (auto _ : state) {
    const roomlist list = zchecklist(world(), zone);
    drawroomlist(list, 0, 0);
    benchmark::DoNotOptimize(list.rows.data());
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

  for (auto* b : {benchmark::RegisterBenchmark("roomdisplay", BM_roomdisplay),
                  benchmark::RegisterBenchmark("mapopen", BM_mapopen), benchmark::RegisterBenchmark("mapstep", BM_mapstep),
                  benchmark::RegisterBenchmark("roomsopen", BM_roomsopen),
                  benchmark::RegisterBenchmark("roomsstep", BM_roomsstep), benchmark::RegisterBenchmark("zcheck", BM_zcheck),
                  benchmark::RegisterBenchmark("zcheckreport", BM_zcheckreport)})
    b->Repetitions(7)->MinTime(0.05);

  bench::collector c(std::getenv("QUELMAR_BENCH_DETAIL"));
  benchmark::RunSpecifiedBenchmarks(&c);

  const double display = c.median("roomdisplay");
  const double frame = 1.0 / 60;
  std::printf("Figure 6. Views of the largest zone (200 rooms as a 20 x 10 grid), drawn into the cell model\n");
  std::printf("  baseline: the display of one room on the command screen %s; a 60 Hz frame %s\n",
              bench::duration(display).c_str(), bench::duration(frame).c_str());
  std::printf("    %-40s %10s %12s %10s  %s\n", "", "time", "/ display", "/ frame", "target < 1 frame");
  const struct {
    const char* label;
    const char* name;
  } rows[] = {
      {"map: lay out and draw", "mapopen"},
      {"map: one step with an arrow key", "mapstep"},
      {"rooms: build and draw the list", "roomsopen"},
      {"rooms: one step in the list", "roomsstep"},
      {"zcheck: check, build and draw the list", "zcheck"},
      {"--check: the exit check's lines", "zcheckreport"},
  };
  for (const auto& r : rows) {
    const double t = c.median(r.name);
    std::printf("    %-40s %10s %11.1fx %9.4fx  %s\n", r.label, bench::duration(t).c_str(), bench::ratio(t, display),
                bench::ratio(t, frame), bench::verdict(t < frame));
  }
  return 0;
}
