// The atlas: the index page with its map of the zones, and every zone's page written.
#include "export/atlas.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <filesystem>
#include <mutex>
#include <thread>

#include "core/log.h"
#include "export/pagetext.h"
#include "export/zonemap.h"
#include "export/zonepage.h"
#include "world/atomicwrite.h"

namespace {

// The zone's page, for the links of the other pages; "" for a zone that was not read.
std::string pageof(const tworld& world, int zone) {
  const tzone& z = world.zones[static_cast<std::size_t>(zone)];
  // The empty name tells callers to write the zone without a link.
  return z.read() ? zonepagename(z) : std::string();
}

// The index's map of the zones: a box for each in the world's order, row by row, joined by a
// line where one leads into the other (an arrow where only one way).
void appendzonegraph(std::string& out, tworld& world, const std::set<std::pair<int, int>>& joins) {
  const int count = static_cast<int>(world.zones.size());
  // About twice as many columns as rows: 50 zones give sqrt(100) = 10 columns and 5 rows, an image
  // of 1240 by 400. Without zones the outer max still leaves one column, so the divisions and
  // remainders by columns hold.
  const int columns = std::max(1, std::min(count, static_cast<int>(std::ceil(std::sqrt(count * 2.0)))));
  const int rows = (count + columns - 1) / columns;
  constexpr int cellw = 120, cellh = 72, boxw = 92, boxh = 40, margin = 20;
  const int width = 2 * margin + columns * cellw, height = 2 * margin + std::max(rows, 1) * cellh;
  // Zone index 13 in 10 columns is column 3 of row 1, so its box starts at 20 + 3 * 120 = 380
  // across and 20 + 72 = 92 down.
  const auto left = [&](int z) { return margin + (z % columns) * cellw; };
  const auto top = [&](int z) { return margin + (z / columns) * cellh; };
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"zonegraph\" width=\"" + std::to_string(width) +
         "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + ' ' +
         std::to_string(height) + "\" font-family=\"DejaVu Sans, Verdana, sans-serif\">";
  out += "<defs><marker id=\"zarrow\" viewBox=\"0 0 10 10\" refX=\"10\" refY=\"5\" markerWidth=\"6\" "
         "markerHeight=\"6\" orient=\"auto-start-reverse\"><path d=\"M0,0L10,5L0,10z\" fill=\"#666\"/></marker></defs>";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/><g stroke=\"#666\" stroke-width=\"1.5\">";
  // The lines go out before the boxes because SVG paints in document order: the boxes then cover
  // the line ends that run to their centres.
  for (const auto& [from, to] : joins) {
    const bool back = joins.count({to, from}) > 0;
    // A pair joined both ways is in the set twice; only the entry with the smaller index first is
    // drawn, as one line without an arrow.
    if (back && to < from) continue;
    const double x1 = left(from) + boxw / 2.0, y1 = top(from) + boxh / 2.0;
    const double x2 = left(to) + boxw / 2.0, y2 = top(to) + boxh / 2.0;
    // An arrow ends at the edge of the box it points into.
    double ex = x2, ey = y2;
    if (!back) {
      const double dx = x2 - x1, dy = y2 - y1;
      // The share of the line that lies inside the target box, by whichever side it crosses first.
      // With dx = 240 and dy = 72 it is min(46 / 240, 20 / 72) = 0.19, so the line stops 46 short
      // of the centre across and 13.8 down. The 1e9 stands in for a side that a level or upright
      // line does not cross.
      const double scale = std::min(dx != 0 ? (boxw / 2.0) / std::abs(dx) : 1e9, dy != 0 ? (boxh / 2.0) / std::abs(dy) : 1e9);
      ex = x2 - dx * std::min(scale, 1.0);
      ey = y2 - dy * std::min(scale, 1.0);
    }
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"%s/>", x1, y1, ex, ey,
                  back ? "" : " marker-end=\"url(#zarrow)\"");
    out += buffer;
  }
  out += "</g>";
  for (int z = 0; z < count; ++z) {
    const tzone& zone = world.zones[static_cast<std::size_t>(z)];
    const std::string page = pageof(world, z);
    if (!page.empty()) {
      out += "<a href=\"";
      appendhref(out, page);
      out += "\">";
    }
    out += "<g class=\"zone\"><title>";
    // An SVG title is what browsers show as the tooltip of its group, so the full name can be read
    // where the label below is cut.
    appendescaped(out, zone.filename + (zone.zon ? ": " + zone.zon->name : std::string()));
    out += "</title><rect x=\"" + std::to_string(left(z)) + "\" y=\"" + std::to_string(top(z)) + "\" width=\"" +
           std::to_string(boxw) + "\" height=\"" + std::to_string(boxh) + "\" rx=\"5\" fill=\"" +
           (zone.read() ? "#d4e4f4" : "#dddddd") + "\" stroke=\"#333\"/>";
    out += "<text x=\"" + std::to_string(left(z) + 6) + "\" y=\"" + std::to_string(top(z) + 16) +
           "\" font-size=\"13\" font-weight=\"bold\">";
    appendescaped(out, std::to_string(zone.number()));
    out += "</text><text x=\"" + std::to_string(left(z) + 6) + "\" y=\"" + std::to_string(top(z) + 32) +
           "\" font-size=\"10\">";
    appendshortened(out, zone.zon ? zone.zon->name : zone.filename, 15);
    out += "</text></g>";
    if (!page.empty()) out += "</a>";
  }
  out += "</svg>";
}

// The number of rooms of a zone that was read.
std::size_t roomcount(tworld& world, int zone) {
  const tzone& z = world.zones[static_cast<std::size_t>(zone)];
  if (!z.read()) return 0;
  // A zone that is not open is counted from its summary, an open one from the slots of its table.
  if (!z.isopen()) return z.summary.size();
  return world.roomslots(zone).size();
}

}  // namespace

// Walks every exit of every room in the zones that were read. The set drops repeats and keeps the
// pairs sorted by from, then to, which the index page's "Leads into" column depends on.
std::set<std::pair<int, int>> zoneconnections(tworld& world) {
  std::set<std::pair<int, int>> joins;
  for (int zone = 0; zone < static_cast<int>(world.zones.size()); ++zone) {
    if (!world.zones[static_cast<std::size_t>(zone)].read()) continue;
    for (const int slot : world.roomslots(zone))
      for (int direction = 0; direction < direction_count; ++direction) {
        const worldroom target = world.exittarget(zone, slot, direction);
        // Exits without a target room and exits within the zone are left out, so no pair joins a
        // zone to itself and the map never has a line of length zero.
        if (target && target.zone != zone) joins.insert({zone, target.zone});
      }
  }
  return joins;
}

std::string atlasindexhtml(tworld& world) {
  const auto joins = zoneconnections(world);
  std::error_code error;
  // The heading names the resolved path, so a world opened as "." still gets a telling title; when
  // the path cannot be resolved, the directory is named as it was given.
  const std::string where = std::filesystem::weakly_canonical(world.directory, error).string();
  const std::string& named = error || where.empty() ? world.directory : where;
  std::string out;
  out += "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>The zones of ";
  appendescaped(out, named);
  out += "</title><style>";
  out += pagestyle;
  out += "</style></head><body>\n<h1>The zones of ";
  appendescaped(out, named);
  out += "</h1>\n<h2>Which zones lead into which</h2><div class=\"map\">";
  appendzonegraph(out, world, joins);
  out += "</div>\n<h2>Zones</h2><table class=\"zones\"><thead><tr><th>Zone</th><th>File</th><th>Name</th>"
         "<th>Rooms</th><th>Room count</th><th>Leads into</th></tr></thead><tbody>\n";
  for (int z = 0; z < static_cast<int>(world.zones.size()); ++z) {
    const tzone& zone = world.zones[static_cast<std::size_t>(z)];
    const std::string page = pageof(world, z);
    // The row's id is made from the zone's index in the world, not from its zone number.
    out += "<tr id=\"zone";
    out += std::to_string(z);
    out += "\"><td>";
    out += std::to_string(zone.number());
    out += "</td><td>";
    if (!page.empty()) {
      out += "<a href=\"";
      appendhref(out, page);
      out += "\">";
    }
    appendescaped(out, zone.filename);
    if (!page.empty()) out += "</a>";
    out += "</td><td>";
    if (zone.zon) appendescaped(out, zone.zon->name);
    out += "</td><td>";
    if (zone.read()) {
      out += std::to_string(zone.bottom);
      out += "\u2013";
      out += std::to_string(zone.top);
    }
    out += "</td><td>";
    if (zone.read()) out += std::to_string(roomcount(world, z));
    else out += "<span class=\"missing\">cannot be read</span>";
    out += "</td><td>";
    bool first = true;
    // Zone indexes start at 0, so {z, -1} sorts before every pair of zone z. With (2,5), (3,0),
    // (3,7), (4,1) and z = 3 the loop starts at (3,0) and stops at (4,1).
    for (auto it = joins.lower_bound({z, -1}); it != joins.end() && it->first == z; ++it) {
      if (!first) out += ", ";
      first = false;
      out += "<a href=\"";
      appendhref(out, pageof(world, it->second));
      out += "\">" + std::to_string(world.zones[static_cast<std::size_t>(it->second)].number()) + "</a>";
    }
    out += "</td></tr>\n";
  }
  out += "</tbody></table></body></html>\n";
  return out;
}

// Collects the pages to write as a job list, opens the zones, then lets the threads take jobs from
// a shared counter. A file that cannot be written does not stop the others; an exception does, and
// reaches the caller once all threads have ended.
std::string writeatlas(tworld& world, const std::string& outdir) {
  std::error_code error;
  std::filesystem::create_directories(outdir, error);
  if (error) return outdir + ": " + error.message();
  writeoptions options;
  options.sync = false;
  options.followlink = true;
  // Gives "" on success and the reason otherwise. Several threads call it at once, each with a
  // file name of its own.
  const auto write = [&](const std::string& name, const std::string& data) {
    const std::string path = (std::filesystem::path(outdir) / name).string();
    const writeresult result = writefile_atomic(path, data, options);
    return result ? std::string() : result.reason(path);
  };
  std::string failure;
  pageoptions page;
  page.index = "index.html";
  page.zonepage = [&world](int zone) { return pageof(world, zone); };
  // The index (-1) and the pages of the zones that were read.
  std::vector<int> zones{-1};
  for (int z = 0; z < static_cast<int>(world.zones.size()); ++z)
    if (world.zones[static_cast<std::size_t>(z)].read()) zones.push_back(z);
  // Open before the threads: each thread then only reads the world.
  for (const int z : zones)
    if (z >= 0) world.openzone(z);

  // The next job to hand out: fetch_add gives each index to one thread only, and an index past the
  // end of the list ends that thread's loop.
  std::atomic<std::size_t> next{0};
  std::mutex failed;
  std::exception_ptr thrown;
  // An exception that left a thread's function would end the program, so it is caught here and
  // carried over to the calling thread.
  const auto worker = [&] {
    try {
      // The log of this thread alone: the texts are read with it kept quiet.
      const logcapture capture;
      std::string buffer;
      for (std::size_t i; (i = next.fetch_add(1)) < zones.size();) {
        const int z = zones[i];
        // appendzonepage adds to what is there; without this a page would begin with the one this
        // thread wrote before it.
        buffer.clear();
        if (z < 0) buffer = atlasindexhtml(world);
        else appendzonepage(buffer, world, z, page);
        const std::string why = write(z < 0 ? std::string("index.html") : pageof(world, z), buffer);
        if (!why.empty()) {
          const std::lock_guard lock(failed);
          // Only the first failure is kept, first in time and not in zone order.
          if (failure.empty()) failure = why;
        }
      }
    } catch (...) {
      const std::lock_guard lock(failed);
      if (!thrown) thrown = std::current_exception();
      // Moves the counter to the end so that the other threads take no further job; pages they
      // have begun are still finished.
      next = zones.size();
    }
  };
  // The list holds at least the index, and hardware_concurrency may answer 0, hence the inner max;
  // the result is at least 1. Three zones on 16 cores make 4 jobs and so 4 threads.
  const std::size_t threads =
      std::min<std::size_t>({zones.size(), 8, std::max<std::size_t>(1, std::thread::hardware_concurrency())});
  std::vector<std::thread> pool;
  // Counts from 1 because the calling thread is one of the workers.
  for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  // The threads use this function's locals by reference, so they must end before it returns; after
  // the joins failure and thrown can be read without the lock.
  for (auto& thread : pool) thread.join();
  if (thrown) std::rethrow_exception(thrown);
  return failure;
}
