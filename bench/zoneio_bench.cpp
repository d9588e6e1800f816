// Zone file input and output: loading and saving the largest zone against plain buffered
// reads and writes of the same bytes, the same for a zone in tbaMUD's form (six-field flags
// lines, trigger lines), and how the cost grows with the number of rooms and the length of the
// descriptions.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/log.h"
#include "figures.h"
#include "world/atomicwrite.h"
#include "world/format.h"
#include "world/zonefile.h"
#include "zonegen.h"

namespace {

using clock_type = std::chrono::steady_clock;

std::string scratchdir;

std::string path(const char* name) { return scratchdir + "/" + name; }

double since(clock_type::time_point t0) { return std::chrono::duration<double>(clock_type::now() - t0).count(); }

// The baseline writer: one stdio write; durable: flushed to the disk before it is closed.
void writeplain(const std::string& file, const std::string& text, bool durable = false) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (f == nullptr) std::abort();
  std::fwrite(text.data(), 1, text.size(), f);
  if (durable && (std::fflush(f) != 0 || fsync(fileno(f)) != 0)) std::abort();
  std::fclose(f);
}

// The baseline reader: stdio in 64 KiB chunks into a string.
std::string readplain(const std::string& file) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (f == nullptr) std::abort();
  std::string text;
  char chunk[65536];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
  std::fclose(f);
  return text;
}

const std::string& largesttext() {
  static const std::string text = bench::makezone(bench::largestzone());
  return text;
}

const std::string& tbamudtext() {
  static const std::string text = bench::makezone(bench::largesttbamudzone());
  return text;
}

// The records of a zone text read into a world table, the way the zone file reads them,
// without the file and its backup.
void parsezone(const std::string& text, twldfile& zone) { zone.loadtext(text); }

// --- the largest zone, through files: the program and its baseline in the same iterations ---

// The program's load: read, backup, records. The rooms are freed outside the timing.
double programload() {
  auto zone = std::make_unique<twldfile>(path("30.wld"));
  const auto t0 = clock_type::now();
  zone->load();
  const double t = since(t0);
  benchmark::DoNotOptimize(zone->items[0].get());
  return t;
}

double baselineload(bool durable) {
  const auto t0 = clock_type::now();
  std::string text = readplain(path("base.wld"));
  writeplain(path("base.bak"), text, durable);
  benchmark::DoNotOptimize(text.data());
  return since(t0);
}

void BM_load(benchmark::State& state) {
  const bool durable = state.range(0) != 0;
  writeplain(path("30.wld"), largesttext());
  writeplain(path("base.wld"), largesttext());
  bench::paired(state, programload, [durable] { return baselineload(durable); });
}

void BM_save(benchmark::State& state) {
  const bool durable = state.range(0) != 0;
  writeplain(path("30.wld"), largesttext());
  twldfile zone(path("30.wld"));
  zone.load();
  const std::string& text = largesttext();
  bench::paired(
      state,
      [&zone] {
        const auto t0 = clock_type::now();
        zone.save();
        return since(t0);
      },
      [&text, durable] {
        const auto t0 = clock_type::now();
        writeplain(path("base.wld"), text, durable);
        return since(t0);
      });
}

// --- the largest zone in tbaMUD's form: opened and saved, against a plain read and write ---

// The program's open and save: read, backup, records; each room compared with what its lines
// read to, the text, the durable replace with the backup flushed first.
double programloadsave() {
  auto zone = std::make_unique<twldfile>(path("56.wld"));
  const auto t0 = clock_type::now();
  zone->load();
  zone->save();
  const double t = since(t0);
  benchmark::DoNotOptimize(zone->items[0].get());
  return t;
}

double baselineloadsave(bool durable) {
  const auto t0 = clock_type::now();
  std::string text = readplain(path("basetba.wld"));
  writeplain(path("basetba.bak"), text, durable);
  writeplain(path("basetba.wld"), text, durable);
  benchmark::DoNotOptimize(text.data());
  return since(t0);
}

void BM_tbamud_loadsave(benchmark::State& state) {
  const bool durable = state.range(0) != 0;
  writeplain(path("56.wld"), tbamudtext());
  writeplain(path("basetba.wld"), tbamudtext());
  bench::paired(state, programloadsave, [durable] { return baselineloadsave(durable); });
}

void BM_tbamud_parse(benchmark::State& state) {
  for (auto _ : state) {
    auto zone = std::make_unique<twldfile>(path("unused.wld"));
    const auto t0 = clock_type::now();
    parsezone(tbamudtext(), *zone);
    state.SetIterationTime(since(t0));
  }
}

// Saving unchanged (every room compared with a quiet re-read of its lines, then copied) and
// writing every room anew in its forms.
void BM_tbamud_format(benchmark::State& state) {
  const auto how = state.range(0) != 0 ? twldfile::saving::rewrite : twldfile::saving::keepunchanged;
  twldfile zone(path("unused.wld"));
  parsezone(tbamudtext(), zone);
  for (auto _ : state) {
    std::string out = zone.savetext(how);
    benchmark::DoNotOptimize(out.data());
  }
}

// --- where the time goes ---

void BM_parse(benchmark::State& state) {
  const std::string& text = largesttext();
  for (auto _ : state) {
    auto zone = std::make_unique<twldfile>(path("unused.wld"));
    const auto t0 = clock_type::now();
    parsezone(text, *zone);
    state.SetIterationTime(since(t0));
  }
}

void BM_format(benchmark::State& state) {
  twldfile zone(path("unused.wld"));
  parsezone(largesttext(), zone);
  for (auto _ : state) {
    std::string out = zone.savetext();
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_durablewrite(benchmark::State& state) {
  const std::string& text = largesttext();
  for (auto _ : state) benchmark::DoNotOptimize(writefile_atomic(path("durable.wld"), text));
}

void BM_copy(benchmark::State& state) {
  const std::string& text = state.range(0) != 0 ? tbamudtext() : largesttext();
  for (auto _ : state) {
    std::string copy = text;
    benchmark::DoNotOptimize(copy.data());
  }
}

// --- growth: records read and written in memory ---
// A large zone against a small one processed as many times as it takes to make the same
// number of rooms (or about the same number of bytes), in the same iterations: linear growth
// gives the same time for both.

bench::zoneshape shapeof(int rooms, int lines) {
  bench::zoneshape s;
  s.rooms = rooms;
  s.roomlines = s.exitlines = s.extralines = lines;
  return s;
}

struct growthcase {
  const char* name;
  const char* label;
  bench::zoneshape small, large;
  int times;  // the small zone's share of the large one's bytes, rounded
};
const growthcase growth[] = {
    {"grow_rooms", "10 rooms x 20 against 200 rooms", shapeof(10, 20), shapeof(200, 20), 20},
    {"grow_lines", "1-line descriptions x 15 against 20-line ones", shapeof(200, 1), shapeof(200, 20), 15},
};

double readrecords(const std::string& text) {
  auto zone = std::make_unique<twldfile>(path("unused.wld"));
  const auto t0 = clock_type::now();
  parsezone(text, *zone);
  return since(t0);
}

double writerecords(twldfile& zone) {
  const auto t0 = clock_type::now();
  std::string out = zone.savetext();
  benchmark::DoNotOptimize(out.data());
  return since(t0);
}

// The floor of both: the zone's bytes copied, which a save of rooms that did not change does.
double copybytes(const std::string& text) {
  const auto t0 = clock_type::now();
  std::string out = text;
  benchmark::DoNotOptimize(out.data());
  return since(t0);
}

void BM_grow_copy(benchmark::State& state, const growthcase& g) {
  const std::string small = bench::makezone(g.small), large = bench::makezone(g.large);
  bench::paired(
      state, [&] { return copybytes(large); },
      [&] {
        double t = 0;
        for (int i = 0; i < g.times; ++i) t += copybytes(small);
        return t;
      });
}

void BM_grow_read(benchmark::State& state, const growthcase& g) {
  const std::string small = bench::makezone(g.small), large = bench::makezone(g.large);
  bench::paired(
      state, [&] { return readrecords(large); },
      [&] {
        double t = 0;
        for (int i = 0; i < g.times; ++i) t += readrecords(small);
        return t;
      });
}

void BM_grow_write(benchmark::State& state, const growthcase& g) {
  twldfile small(path("unused.wld")), large(path("unused.wld"));
  parsezone(bench::makezone(g.small), small);
  parsezone(bench::makezone(g.large), large);
  bench::paired(
      state, [&] { return writerecords(large); },
      [&] {
        double t = 0;
        for (int i = 0; i < g.times; ++i) t += writerecords(small);
        return t;
      });
}

constexpr int repetitions = 5;

void registerall() {
  for (auto* b : {benchmark::RegisterBenchmark("load_plain", BM_load)->Arg(0),
                  benchmark::RegisterBenchmark("load_durable", BM_load)->Arg(1),
                  benchmark::RegisterBenchmark("save_plain", BM_save)->Arg(0),
                  benchmark::RegisterBenchmark("save_durable", BM_save)->Arg(1)})
    b->UseManualTime()->Repetitions(repetitions)->MinTime(0.2)->Unit(benchmark::kMillisecond);
  for (auto* b : {benchmark::RegisterBenchmark("tbamud_loadsave_plain", BM_tbamud_loadsave)->Arg(0),
                  benchmark::RegisterBenchmark("tbamud_loadsave_durable", BM_tbamud_loadsave)->Arg(1)})
    b->UseManualTime()->Repetitions(repetitions)->MinTime(0.2)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("tbamud_parse", BM_tbamud_parse)->UseManualTime()->Repetitions(repetitions)->MinTime(0.1)->Unit(benchmark::kMillisecond);
  for (auto* b : {benchmark::RegisterBenchmark("tbamud_keep", BM_tbamud_format)->Arg(0),
                  benchmark::RegisterBenchmark("tbamud_rewrite", BM_tbamud_format)->Arg(1)})
    b->Repetitions(repetitions)->MinTime(0.1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("parse", BM_parse)->UseManualTime()->Repetitions(repetitions)->MinTime(0.1)->Unit(benchmark::kMillisecond);
  for (auto* b : {benchmark::RegisterBenchmark("format", BM_format), benchmark::RegisterBenchmark("durablewrite", BM_durablewrite),
                  benchmark::RegisterBenchmark("copy", BM_copy)->Arg(0), benchmark::RegisterBenchmark("tbamud_copy", BM_copy)->Arg(1)})
    b->Repetitions(repetitions)->MinTime(0.1)->Unit(benchmark::kMillisecond);
  for (const growthcase& g : growth) {
    benchmark::RegisterBenchmark((std::string(g.name) + "_read").c_str(), BM_grow_read, g)
        ->UseManualTime()->Repetitions(repetitions)->MinTime(0.1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string(g.name) + "_write").c_str(), BM_grow_write, g)
        ->UseManualTime()->Repetitions(repetitions)->MinTime(0.1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string(g.name) + "_copy").c_str(), BM_grow_copy, g)
        ->UseManualTime()->Repetitions(repetitions)->MinTime(0.1)->Unit(benchmark::kMillisecond);
  }
}

// The generated zones must come back byte for byte, also written anew, or the baseline would
// not handle the same bytes as the program.
bool checkroundtrip(const std::string& text) {
  writeplain(path("check.wld"), text);
  twldfile zone(path("check.wld"));
  zone.load();
  int rooms = 0;
  for (auto& item : zone.items) rooms += item != nullptr;
  const bool same = zone.savetext() == text && zone.savetext(twldfile::saving::rewrite) == text;
  if (rooms != 200 || !same || !logtext().empty()) {
    std::printf("The generated zone does not load and save back unchanged (%d rooms, %s):\n%s\n", rooms,
                same ? "same text" : "text differs", logtext().c_str());
    return false;
  }
  return true;
}

void printpair(const bench::collector& c, const char* label, const char* name) {
  const double r = c.ratiomedian(name);
  std::printf("    %-46s %10s %10s %7.2fx  %s\n", label, bench::duration(c.median(name)).c_str(),
              bench::duration(c.baselinemedian(name)).c_str(), r, bench::verdict(r <= 3));
}

// Linear growth: a byte costs at most 1.5 x as much in the large zone as in the small one.
void printgrowth(const bench::collector& c) {
  std::printf("  growth of reading and writing the records (no file); time per byte, large zone / small zone:\n");
  for (const growthcase& g : growth) {
    const double small = static_cast<double>(bench::makezone(g.small).size()) * g.times;
    const double large = static_cast<double>(bench::makezone(g.large).size());
    const double perbyte = small / large;  // turns the ratio of times into one of times per byte
    const std::string name = g.name;
    const double r = c.ratiomedian(name + "_read") * perbyte, w = c.ratiomedian(name + "_write") * perbyte;
    const double copy = c.ratiomedian(name + "_copy") * perbyte;
    std::printf("    %-48s read %5.2fx  write %5.2fx  linear (<= 1.5x): %s\n", g.label, r, w,
                bench::verdict(r <= 1.5 && w <= 1.5));
    std::printf("    %-48s a copy of the bytes alone %5.2fx\n", "", copy);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  char tmpl[] = "/tmp/quelmar-bench-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) return 2;
  scratchdir = tmpl;

  int status = 0;
  if (checkroundtrip(largesttext()) && checkroundtrip(tbamudtext())) {
    registerall();
    bench::collector c(std::getenv("QUELMAR_BENCH_DETAIL"));
    benchmark::RunSpecifiedBenchmarks(&c);

    std::printf("Figure 1. Zone I/O: the largest zone, 200 rooms, %zu bytes (every description 20 lines full\n",
                largesttext().size());
    std::printf("  of colour codes, six exits with doors, ten extras); program and baseline timed in turn\n");
    std::printf("    %-46s %10s %10s %8s  %s\n", "", "program", "baseline", "ratio", "target <= 3x");
    printpair(c, "load (read, backup, records) / fread+fwrite", "load_plain");
    printpair(c, "save (records, durable replace) / fwrite", "save_plain");
    std::printf("  against baselines that also flush what they write to the disk (fsync), as the program does:\n");
    printpair(c, "load / fread+fwrite+fsync", "load_durable");
    printpair(c, "save / fwrite+fsync", "save_durable");
    const double copy = c.median("copy");
    std::printf("  where the time goes, against one copy of the file's bytes in memory (%s):\n", bench::duration(copy).c_str());
    std::printf("    %-46s %10s %8.1fx\n", "reading the records (no file)", bench::duration(c.median("parse")).c_str(),
                bench::ratio(c.median("parse"), copy));
    std::printf("    %-46s %10s %8.1fx\n", "writing the records (no file)", bench::duration(c.median("format")).c_str(),
                bench::ratio(c.median("format"), copy));
    std::printf("    %-46s %10s %8.1fx\n", "durable replace (temp file, fsync, rename)",
                bench::duration(c.median("durablewrite")).c_str(), bench::ratio(c.median("durablewrite"), copy));
    std::printf("Figure 1b. The largest zone in tbaMUD's form, %zu bytes (six-field flags lines, hidden doors,\n",
                tbamudtext().size());
    std::printf("  two trigger lines a room): opened and saved unchanged, against reading and writing the same bytes\n");
    std::printf("    %-46s %10s %10s %8s  %s\n", "", "program", "baseline", "ratio", "target <= 3x");
    printpair(c, "load+save / fread+fwrite+fwrite", "tbamud_loadsave_plain");
    printpair(c, "load+save / the same, both writes fsynced", "tbamud_loadsave_durable");
    const double tbacopy = c.median("tbamud_copy");
    std::printf("  where the time goes, against one copy of the file's bytes in memory (%s):\n",
                bench::duration(tbacopy).c_str());
    std::printf("    %-46s %10s %8.1fx\n", "reading the records (no file)", bench::duration(c.median("tbamud_parse")).c_str(),
                bench::ratio(c.median("tbamud_parse"), tbacopy));
    std::printf("    %-46s %10s %8.1fx\n", "saving unchanged (rooms compared, then copied)",
                bench::duration(c.median("tbamud_keep")).c_str(), bench::ratio(c.median("tbamud_keep"), tbacopy));
    std::printf("    %-46s %10s %8.1fx\n", "writing every room anew in its forms",
                bench::duration(c.median("tbamud_rewrite")).c_str(), bench::ratio(c.median("tbamud_rewrite"), tbacopy));
    printgrowth(c);
  } else {
    status = 1;
  }
  std::filesystem::remove_all(scratchdir);
  return status;
}
