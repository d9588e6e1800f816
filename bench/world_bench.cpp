// A world of zone files the size of tbaMUD's (189 files, about 6.6 MB, generated): reading it
// whole, checking it whole and writing its atlas, against cat of every one of its files, and
// the memory it takes against its bytes.
//
//   bench_world QUELMAR
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/headless.h"
#include "core/freeheap.h"
#include "core/log.h"
#include "figures.h"
#include "ptyrun.h"
#include "support/worldgen.h"
#include "walk/session.h"
#include "world/world.h"

namespace {

using clock_type = std::chrono::steady_clock;

double since(clock_type::time_point t0) { return std::chrono::duration<double>(clock_type::now() - t0).count(); }

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct ended {
  double seconds = -1;
  long maxresidentkb = -1;
  int code = -1;
};

// Runs argv[0] with the arguments, its standard streams on /dev/null: its time from start to
// end, its peak resident memory and its exit code.
ended runprogram(const std::vector<std::string>& argv) {
  ended r;
  const auto t0 = clock_type::now();
  const pid_t pid = fork();
  if (pid < 0) return r;
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    if (null < 0) _exit(126);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid) return r;
  r.seconds = since(t0);
  r.maxresidentkb = usage.ru_maxrss;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_world QUELMAR\n");
    return 2;
  }
  const std::string quelmar = argv[1];
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("quelmar-world-bench-" + std::to_string(::getpid()));
  const worldgen::generatedworld made = worldgen::generateworld(dir.string(), worldgen::tbamudsized());
  const worldgen::generatedworld small = [&] {
    worldgen::worldshape one;
    one.zones = 1;
    one.rooms = 1;
    one.widezone = -1;
    return worldgen::generateworld((dir / "small").string(), one);
  }();
  const double worldbytes = static_cast<double>(made.wldbytes + made.zonbytes);
  std::vector<std::string> cat = {"/bin/cat"};
  cat.insert(cat.end(), made.zonefiles.begin(), made.zonefiles.end());
  cat.insert(cat.end(), made.zonfiles.begin(), made.zonfiles.end());

  std::printf("Figure 12. The world: %zu zone files and their .zon files, %.2f MB (tbaMUD's form, generated: 100-number\n"
              "  zones, one of 300, cross-zone exits both ways and one way, a room of 18 extras); cat of every file to\n"
              "  /dev/null as the baseline, 9 runs each in turn, medians of the runs' ratios\n",
              made.zonefiles.size(), worldbytes / 1e6);
  std::printf("    %-62s %9s %9s %8s  %s\n", "", "quelmar", "cat", "ratio", "target");
  const int runs = 9;
  {
    std::vector<double> tw, tc, r;
    for (int i = 0; i < runs; ++i) {
      const ended c = runprogram(cat);
      const auto t0 = clock_type::now();
      {
        // As the editor starts: the world read and the zone it edits open.
        tworld world;
        world.open(made.wlddir);
        if (world.zones.size() != made.zonefiles.size() || !world.zones.back().read()) std::abort();
        world.openzone(static_cast<int>(world.zones.size() / 2));
      }
      const double w = since(t0);
      tw.push_back(w);
      tc.push_back(c.seconds);
      if (c.seconds > 0) r.push_back(w / c.seconds);
    }
    std::printf("    %-62s %9s %9s %7.2fx  %s\n", "reading every zone, one of them opened (the start)",
                bench::duration(median(tw)).c_str(), bench::duration(median(tc)).c_str(), median(r),
                bench::verdict(median(r) <= 2 ? true : false));
  }
  {
    std::vector<double> tq, tc, r;
    for (int i = 0; i < runs; ++i) {
      const ended c = runprogram(cat);
      const ended q = runprogram({quelmar, "--check", made.wlddir});
      if (q.code != 0) {
        std::printf("    quelmar --check DIR ended with %d: the generated world should check clean\n", q.code);
        break;
      }
      tq.push_back(q.seconds);
      tc.push_back(c.seconds);
      if (c.seconds > 0) r.push_back(q.seconds / c.seconds);
    }
    std::printf("    %-62s %9s %9s %7.2fx  %s\n", "quelmar --check DIR, the program from start to end",
                bench::duration(median(tq)).c_str(), bench::duration(median(tc)).c_str(), median(r),
                bench::verdict(r.size() == runs && median(r) <= 3));
  }
  {
    // The program itself under a pseudo-terminal, answered a zone of the world in the middle
    // of its index: from its start until it asks for the start room (every zone read, the
    // zone answered open).
    const std::string answer = std::to_string(made.numbers[made.numbers.size() / 2]);
    std::vector<double> tq, tc, r;
    for (int i = 0; i < runs; ++i) {
      const ended c = runprogram(cat);
      const auto t0 = clock_type::now();
      bench::ptyrun run({std::filesystem::absolute(quelmar).string(), answer}, made.wlddir);
      if (!run.waitfor("Start in what room?")) {
        std::printf("    quelmar %s never asked for the start room\n", answer.c_str());
        break;
      }
      const double q = since(t0);
      run.kill();
      tq.push_back(q);
      tc.push_back(c.seconds);
      if (c.seconds > 0) r.push_back(q / c.seconds);
    }
    std::printf("    %-62s %9s %9s %7.2fx  %s\n", "quelmar ZONE in a pseudo-terminal, start to the start prompt",
                bench::duration(median(tq)).c_str(), bench::duration(median(tc)).c_str(), median(r),
                bench::verdict(r.size() == runs && median(r) <= 2));
  }
  {
    // A key on the command screen in a zone of the world against the same zone read alone:
    // the room's page (look), whose exits the world names, and a step along the road.
    console::use_headless();
    const int z = static_cast<int>(made.zonefiles.size() / 2);
    tworld world;
    world.open(made.wlddir);
    tsession inworld(world, z, 1);
    twldfile file(made.zonefiles[static_cast<std::size_t>(z)]);
    file.numbers = twldfile::numberrange{};
    file.loadtext(file.readtext());
    tsession alone(file.items, file.zonenumber, 1);
    auto perkey = [](tsession& s, const std::vector<std::string>& lines) {
      const int rounds = 2000;
      for (int i = 0; i < 50; ++i)
        for (const std::string& line : lines) s.mudenv.execcmd(line, s);
      const auto t0 = clock_type::now();
      for (int i = 0; i < rounds; ++i)
        for (const std::string& line : lines) s.mudenv.execcmd(line, s);
      return since(t0) / (rounds * static_cast<double>(lines.size()));
    };
    for (const auto& [name, lines] : std::vector<std::pair<const char*, std::vector<std::string>>>{
             {"a key in a zone of the world / alone: look", {"look"}},
             {"a key in a zone of the world / alone: east and west", {"east", "west"}}}) {
      std::vector<double> r, tw, ta;
      for (int i = 0; i < runs; ++i) {
        const double w = perkey(inworld, lines), a = perkey(alone, lines);
        tw.push_back(w);
        ta.push_back(a);
        r.push_back(w / a);
      }
      std::printf("    %-62s %9s %9s %7.2fx  %s\n", name, bench::duration(median(tw)).c_str(),
                  bench::duration(median(ta)).c_str(), median(r), bench::verdict(median(r) <= 1.1));
    }
  }
  {
    // The atlas: every zone's page (its map and every room's texts) and the index, written
    // into a directory made anew for each run.
    std::vector<double> tq, tc, r;
    std::size_t written = 0;
    for (int i = 0; i < runs; ++i) {
      const std::string out = (dir / ("atlas" + std::to_string(i))).string();
      const ended c = runprogram(cat);
      const ended q = runprogram({quelmar, "--atlas", made.wlddir, out});
      if (q.code != 0) {
        std::printf("    quelmar --atlas DIR OUTDIR ended with %d: the generated world should be written whole\n", q.code);
        break;
      }
      if (i == 0) {
        std::error_code e;
        for (const auto& page : std::filesystem::directory_iterator(out, e)) written += page.file_size(e);
      }
      std::filesystem::remove_all(out);
      tq.push_back(q.seconds);
      tc.push_back(c.seconds);
      if (c.seconds > 0) r.push_back(q.seconds / c.seconds);
    }
    std::printf("    %-62s %9s %9s %7.2fx  %s\n", "quelmar --atlas DIR OUTDIR, start to end", bench::duration(median(tq)).c_str(),
                bench::duration(median(tc)).c_str(), median(r), bench::verdict(r.size() == runs && median(r) <= 5));
    std::printf("    %-62s %8.2fx\n", "the atlas's pages, bytes written / the world's bytes", static_cast<double>(written) / worldbytes);
  }
  {
    // The peak of a whole check of the world above that of a world of one room (a child's
    // peak counts the pages it had of this program before its exec, so those are made few
    // first), and what the world holds on the heap once read.
    malloc_trim(0);
    std::vector<double> peak, basepeak;
    for (int i = 0; i < 3; ++i) {
      peak.push_back(static_cast<double>(runprogram({quelmar, "--check", made.wlddir}).maxresidentkb));
      basepeak.push_back(static_cast<double>(runprogram({quelmar, "--check", small.wlddir}).maxresidentkb));
    }
    const double above = (median(peak) - median(basepeak)) * 1024 / worldbytes;
    const unsigned long before = freeheap();
    tworld world;
    world.open(made.wlddir);
    world.openzone(static_cast<int>(world.zones.size() / 2));
    const double held = static_cast<double>(before - freeheap());
    std::printf("    %-62s %8.2fx %18s  %s\n", "memory: the start's world, bytes held on the heap / its bytes", held / worldbytes,
                "", bench::verdict(held / worldbytes <= 1.5));
    std::printf("    %-62s %8.2fx %18s  %s\n", "memory: --check DIR's peak resident above one room's", above, "",
                bench::verdict(above <= 1.5));
  }
  std::error_code error;
  std::filesystem::remove_all(dir, error);
  return 0;
}
