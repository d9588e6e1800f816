// A world of zone files: finding them, reading them side by side, the numbers each zone owns,
// and the lookups across zones. Slots are world-table indexes (vnum - 100 * zone number).
#include "world/world.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <exception>
#include <filesystem>
#include <mutex>
#include <thread>

#include "core/fatal.h"
#include "core/fd.h"
#include "core/log.h"
#include "world/zonecheck.h"

namespace fs = std::filesystem;

namespace {

// Whether name is "N.wld" for a whole number N.
bool numberedzonefile(const std::string& name) {
  // The size test asks for at least one character before ".wld", and zonefromname answers below 0
  // for a name without a usable number, so "30.wld" passes and ".wld" does not.
  return name.size() > 4 && name.ends_with(".wld") && zonefromname(name) >= 0;
}

// The whole text of a small file (an index, a .zon file); nullopt when it is no regular
// file that can be read.
std::optional<std::string> smallfile(const std::string& path) {
  struct stat st {};
  // The type is checked before opening, so a directory or a pipe is turned away here. O_NONBLOCK
  // below keeps open from waiting should the path have become a pipe in between.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const ownedfd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  std::string text;
  if (!fd.valid() || !readall(fd.get(), text, static_cast<std::size_t>(st.st_size))) return std::nullopt;
  return text;
}

std::string joined(const std::string& dir, const std::string& name) {
  // An empty directory or "." adds no prefix, so paths stay as short as the names: "wld" and
  // "30.wld" give "wld/30.wld", "." and "30.wld" give "30.wld".
  if (dir.empty() || dir == ".") return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Runs work(i) for i from 0 to count - 1 in up to eight threads; the first exception one of
// them throws is thrown again here once all have ended.
template <typename Work>
void inparallel(std::size_t count, Work work) {
  // hardware_concurrency may answer 0 when it cannot tell, hence the inner max. Three items on a
  // sixteen-core machine use three threads, and a count of 0 falls into the plain loop below and
  // does nothing.
  const std::size_t threads =
      std::min<std::size_t>({count, 8, std::max<std::size_t>(1, std::thread::hardware_concurrency())});
  if (threads <= 1) {
    // Without a pool an exception leaves at once and the later items are not run; with a pool the
    // other items are still worked through before it is thrown again.
    for (std::size_t i = 0; i < count; ++i) work(i);
    return;
  }
  std::atomic<std::size_t> next{0};
  std::exception_ptr failed;
  std::mutex failing;
  auto worker = [&] {
    // The atomic counter hands each index to exactly one thread, so work(i) may write to item i
    // without a lock. Anything the items share must only be read, or be guarded by work itself.
    for (std::size_t i = next++; i < count; i = next++) {
      try {
        work(i);
      } catch (...) {
        const std::lock_guard<std::mutex> hold(failing);
        // An exception that left a thread's function would end the program, so it is kept here.
        // Only the first is kept; the thread goes on with the next index.
        if (!failed) failed = std::current_exception();
      }
    }
  };
  std::vector<std::thread> pool;
  pool.reserve(threads - 1);
  for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(worker);
  // The calling thread takes a share too, which is why the pool holds one thread fewer than the
  // count.
  worker();
  for (auto& thread : pool) thread.join();
  // Read without the lock, because after the joins no worker is left to write it.
  if (failed) std::rethrow_exception(failed);
}

// Where a folded text read from bytes lies in them.
summarytext textspan(const foldedtext& text, std::string_view bytes) {
  summarytext span;
  if (!text.folded || text.lines.empty()) return span;
  // The position is a difference of pointers, so text.lines must be a view into these same bytes.
  // As an offset it does not depend on where the bytes are kept later.
  span.at = static_cast<std::uint32_t>(text.lines.data() - bytes.data());
  span.size = static_cast<std::uint32_t>(text.lines.size());
  span.blanksend = text.blanksend;
  return span;
}

// Where a text taken from the bytes before position `before` stands in them (any place the
// same characters stand serves).
summarytext copiedspan(const std::string& text, std::string_view bytes, std::size_t before) {
  summarytext span;
  // Searches backwards for the last match that begins at or before the given position, so the copy
  // nearest to the text is taken. An empty or unfound text gives the default span.
  const std::size_t at = bytes.rfind(text, before);
  if (text.empty() || at == std::string_view::npos) return span;
  span.at = static_cast<std::uint32_t>(at);
  span.size = static_cast<std::uint32_t>(text.size());
  return span;
}

// What the world keeps of each room of a table read from bytes, by number, and their extras.
std::vector<roomsummary> summarize(wld_table& items, std::string_view bytes, std::vector<summaryextra>& extras) {
  std::vector<roomsummary> rooms;
  // Slots are walked upwards, so the summaries come out in rising order of number. The binary
  // search in summaryat depends on that order.
  for (int slot = 0; slot < static_cast<int>(items.size()); ++slot) {
    const troom* room = room_in(items, slot);
    if (room == nullptr) continue;
    roomsummary& r = rooms.emplace_back();
    r.vnum = room->vnum;
    r.name = room->roomname;
    r.nokeywords = doorswithoutkeywords(*room);
    r.sectortype = room->sectortype;
    r.sixfield = room->forms.sixfield;
    r.family = room->forms.family;
    r.description = textspan(room->roomdescription_source, bytes);
    // The extras of a whole zone share one vector; a room keeps where its own begin and how many
    // there are. If 5 extras are stored already and this room has 2, it keeps 5 and 2, meaning
    // entries 5 and 6.
    r.firstextra = static_cast<std::uint32_t>(extras.size());
    for (const auto& extra : room->roomextra) {
      if (!extra) continue;
      // Its keywords stand on the line before its text.
      const summarytext text = textspan(extra->description_source, bytes);
      // The search for the keywords starts from the extra's text, or from the end of the room's
      // source when that text has no span.
      extras.push_back({copiedspan(extra->keywordlist, bytes, text.size > 0 ? text.at : room->source.end), text});
      ++r.extracount;
    }
    for (int d = 0; d < direction_count; ++d) {
      const auto& exit = room->dirfield[static_cast<std::size_t>(d)];
      // noexit marks a direction without an exit record, which differs from a record whose linked
      // room is -1; classifyexit tells the two apart.
      r.exits[static_cast<std::size_t>(d)] = exit ? exit->roomlinked : roomsummary::noexit;
    }
  }
  return rooms;
}

// Binary search by number; rooms must be sorted by vnum. The pointer goes into the vector, so it
// is good only as long as that vector is left unchanged.
const roomsummary* summaryat(const std::vector<roomsummary>& rooms, std::int32_t vnum) {
  const auto it = std::lower_bound(rooms.begin(), rooms.end(), vnum,
                                   [](const roomsummary& r, std::int32_t v) { return r.vnum < v; });
  return it != rooms.end() && it->vnum == vnum ? &*it : nullptr;
}

}  // namespace

std::int16_t tzone::number() const {
  // The number found when reading the world file comes first, then the one in the .zon file, then
  // the one in the file name. The .zon number is checked against maxzonenumber before it is
  // narrowed to 16 bits.
  if (zonenumber >= 0) return zonenumber;
  if (zon && zon->number >= 0 && zon->number <= maxzonenumber) return static_cast<std::int16_t>(zon->number);
  return zonefromname(filename);
}

std::string tworld::directoryof(const std::string& path) {
  // "wld/30.wld" gives "wld", a bare "30.wld" gives ".", and "/30.wld" gives "/", where cutting at
  // the slash would leave an empty string.
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::vector<std::string> tworld::zonefiles(const std::string& dir) {
  std::vector<std::string> files;
  // Merc's, ROM's and Envy's list of area files reads as tbaMUD's index does.
  std::optional<std::string> index = smallfile(joined(dir, "index"));
  if (!index) index = smallfile(joined(dir, "area.lst"));
  // A readable list decides alone, even an empty one: the directory is not scanned then, and the
  // names are taken as listed, without checking that the files exist.
  if (index) {
    // The servers read the names one by one up to the one that begins with "$".
    std::size_t at = 0;
    const std::string& text = *index;
    for (;;) {
      while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
      if (at >= text.size() || text[at] == '$') break;
      // The last name may end with the text instead of with white space; find_first_of then gives
      // npos and min turns it into the text's size. "30.wld 31.wld $" yields two files.
      const std::size_t end = std::min(text.size(), text.find_first_of(" \t\r\n\f\v", at));
      files.push_back(joined(dir, text.substr(at, end - at)));
      at = end;
    }
    return files;
  }
  std::vector<std::pair<std::int16_t, std::string>> numbered;
  std::error_code error;
  // With the error code, a directory that cannot be opened gives an empty walk instead of an
  // exception, and so an empty list.
  for (const auto& entry : fs::directory_iterator(dir.empty() ? "." : dir, error)) {
    const std::string name = entry.path().filename().string();
    if (numberedzonefile(name)) numbered.emplace_back(zonefromname(name), name);
  }
  // A directory is walked in no set order. Sorting on the number puts 9.wld before 30.wld, which
  // sorting on the names would not.
  std::sort(numbered.begin(), numbered.end());
  for (const auto& [zone, name] : numbered) files.push_back(joined(dir, name));
  return files;
}

void tworld::open(const std::string& dir, const std::optional<std::string>& include, bool allopen) {
  directory = dir;
  zones.clear();
  std::vector<std::string> paths = zonefiles(dir);
  if (include) {
    // Both sides are normalized as text, so "./wld/30.wld" counts as listed when the list has
    // "wld/30.wld" and the zone is not entered twice.
    const fs::path wanted = fs::path(*include).lexically_normal();
    const bool listed = std::any_of(paths.begin(), paths.end(),
                                    [&](const std::string& p) { return fs::path(p).lexically_normal() == wanted; });
    if (!listed) paths.push_back(*include);
  }
  // Sized once before the threads start, so each worker can hold a reference to its own zone. A
  // zone's index here is the z that the other methods take and return.
  zones.resize(paths.size());
  for (std::size_t z = 0; z < paths.size(); ++z) {
    zones[z].path = paths[z];
    zones[z].filename = fs::path(paths[z]).filename().string();
  }

  // The .zon files first: a zone that gives its top alone starts after the zone before it.
  inparallel(zones.size(), [&](std::size_t z) {
    tzone& zone = zones[z];
    const std::int16_t n = zonefromname(zone.filename);
    if (n < 0) return;
    const std::string name = std::to_string(n) + ".zon";
    for (const std::string& candidate : {"../zon/" + name, name}) {
      // The first candidate that can be read settles the matter, even if readzoninfo reports a
      // problem with it. Its path is kept relative to the world file's directory.
      const std::optional<std::string> text = smallfile(joined(directoryof(zone.path), candidate));
      if (!text) continue;
      zone.zonpath = candidate;
      zone.zon = readzoninfo(*text, &zone.zonproblem);
      return;
    }
  });
  // This runs in list order on one thread, since a bottom may depend on the zone before. Two zones
  // that give only the tops 99 and 199 get 0 to 99 and 100 to 199. Zones without a .zon file are
  // passed over and leave previoustop as it is.
  std::int32_t previoustop = -1;
  for (tzone& zone : zones) {
    if (!zone.zon) continue;
    zone.bottom = zone.zon->bottomgiven() ? zone.zon->bottom : previoustop + 1;
    zone.top = zone.zon->top;
    previoustop = zone.top;
  }

  // This pass needs the bottoms and tops settled just above, because the reader is given them as
  // its number range. Workers write only to their own zone.
  inparallel(zones.size(), [&](std::size_t z) {
    tzone& zone = zones[z];
    const logcapture capture;
    auto file = std::make_unique<twldfile>(zone.path);
    file->chosendialect = chosendialect;
    file->numbers = twldfile::numberrange{};
    if (zone.zon) file->numbers = twldfile::numberrange{zone.bottom, zone.top};
    filebytes text;
    try {
      text = file->readtext();
      // A zone left closed keeps the bytes apart from the records made of them.
      file->loadtext(allopen ? std::move(text) : text);
    } catch (const fatalerror& fatal) {
      // A fatal error is kept with its zone, so the other zones are still read. Its message is
      // added only if the log does not hold it already, on a line of its own.
      zone.readfailed = true;
      zone.messages = capture.text();
      if (!fatal.inlog()) {
        if (!zone.messages.empty() && zone.messages.back() != '\n') zone.messages += '\n';
        zone.messages += fatal.message();
      }
      return;
    }
    zone.messages = capture.text();
    zone.zonenumber = file->zonenumber >= 0 ? file->zonenumber : file->givenzone;
    zone.areaname = file->area.name;
    // ROM's header gives the numbers its area owns, as a .zon file does.
    if (!zone.zon && file->area.lowest && file->area.highest && file->zonenumber >= 0) {
      zone.arearange = true;
      zone.bottom = *file->area.lowest;
      zone.top = *file->area.highest;
    }
    // Kept apart from the table, because a closed zone drops its table at the end of this pass
    // while roomin and settleranges still need the size.
    zone.slots = file->items.size();
    if (allopen) {
      zone.file = std::move(file);
    } else {
      zone.summary = summarize(file->items, file->readbytes(), zone.extras);
      zone.summary.shrink_to_fit();
      zone.extras.shrink_to_fit();
      zone.bytes = std::move(text);
    }
  });
  // Must come after every zone is read: the range of a zone that gives none is worked out from its
  // neighbours' numbers.
  settleranges();
}

// Turns a closed zone into an open one on first use, from the bytes kept in memory and not from
// the disk; an open zone is returned as it is. Opening discards the summary, so pointers got from
// summaryof for this zone no longer hold. An index out of range throws.
wld_table& tworld::openzone(int z) {
  tzone& zone = zones.at(static_cast<std::size_t>(z));
  if (!zone.isopen()) {
    auto file = std::make_unique<twldfile>(zone.path);
    // The same settings as in open, so that the same bytes are read under the same dialect and
    // number range.
    file->chosendialect = chosendialect;
    file->numbers = twldfile::numberrange{};
    if (zone.zon) file->numbers = twldfile::numberrange{zone.bottom, zone.top};
    {
      // Its messages were told when it was read.
      const quietlog quiet;
      file->loadtext(std::move(zone.bytes));
    }
    zone.bytes = filebytes();
    zone.summary = std::vector<roomsummary>();
    zone.extras = std::vector<summaryextra>();
    zone.file = std::move(file);
    // The table is new, so its first and last owned slots have to be set again; settleranges could
    // set them only for zones that were open then.
    ownslots(zone);
  }
  return zone.items();
}

void tworld::ownslots(tzone& zone) {
  if (!zone.isopen()) return;
  wld_table& items = zone.items();
  const std::int64_t last = static_cast<std::int64_t>(items.size()) - 1;
  // With base 3000, 100 slots and the range 3005 to 3150, the owned slots are 5 to 99. A range
  // wholly below or above the table ends with firstslot above lastslot, which means no slot is
  // owned. The sums are done in 64 bits so they cannot overflow.
  items.firstslot = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{zone.bottom} - zone.base(), 0, last + 1));
  items.lastslot = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{zone.top} - zone.base(), -1, last));
}

// Works out the ranges in three passes and rebuilds both lookup lists. The tops are settled before
// the bottoms, since a bottom is taken from the tops of other zones. Zones that give their own
// range keep it.
void tworld::settleranges() {
  bybase.clear();
  bybottom.clear();
  widest = worldsize;
  auto lowestroom = [](tzone& zone) -> std::int32_t {
    if (!zone.isopen()) return zone.summary.empty() ? -1 : zone.summary.front().vnum;
    const int slot = lowestroomslot(zone.items());
    return slot < 0 ? -1 : zone.base() + slot;
  };
  // Where each zone's numbers begin, for the zones without a .zon file to end below.
  std::vector<std::pair<std::int32_t, std::int32_t>> starts;  // (table base, first number)
  for (tzone& zone : zones) {
    if (!zone.read()) continue;
    const std::int32_t lowest = lowestroom(zone);
    // A zone without a given range starts at its lowest room, or at its table's base when it has
    // no rooms.
    starts.emplace_back(zone.base(), zone.givesrange() ? zone.bottom : (lowest >= 0 ? lowest : zone.base()));
  }
  // A zone without one ends below the next zone's first number and begins after the top of
  // the zone before it.
  for (tzone& zone : zones) {
    if (!zone.read() || zone.givesrange()) continue;
    const std::int32_t base = zone.base();
    // Begins with the table's last number and is lowered by later zones. A base of 3000 with 200
    // slots reaches 3199; a zone with base 3100 whose first number is 3100 cuts that to 3099.
    std::int32_t top = std::min<std::int32_t>(base + static_cast<std::int32_t>(zone.slots) - 1, maxroomnumber);
    for (const auto& [otherbase, start] : starts)
      if (otherbase > base && start > base) top = std::min(top, start - 1);
    zone.top = top;
  }
  for (tzone& zone : zones) {
    if (!zone.read() || zone.givesrange()) continue;
    std::int32_t bottom = zone.base();
    // Only zones with a lower base push the bottom up. If one of them reaches 3049, the zone with
    // base 3000 begins at 3050. Should bottom pass top, the zone owns no numbers and is left out
    // of bybottom.
    for (const tzone& other : zones)
      if (other.read() && other.base() < zone.base() && other.top >= bottom) bottom = other.top + 1;
    zone.bottom = bottom;
  }
  for (int z = 0; z < static_cast<int>(zones.size()); ++z) {
    tzone& zone = zones[static_cast<std::size_t>(z)];
    // Comes before the test for a read zone, so a range from a .zon file still counts when the
    // world file itself could not be read.
    if (zone.top >= zone.bottom) bybottom.push_back(z);
    if (!zone.read()) continue;
    ownslots(zone);
    bybase.push_back({zone.base(), z});
    widest = std::max(widest, zone.slots);
  }
  std::sort(bybase.begin(), bybase.end(),
            [](const tablestart& a, const tablestart& b) { return a.base != b.base ? a.base < b.base : a.zone < b.zone; });
  // Stable, so zones with the same bottom stay in index order; owner walks backwards and meets the
  // later one first.
  std::stable_sort(bybottom.begin(), bybottom.end(), [this](int a, int b) {
    return zones[static_cast<std::size_t>(a)].bottom < zones[static_cast<std::size_t>(b)].bottom;
  });
}

// Matches the whole path, or a bare file name against each zone's own. The first match in list
// order wins, and -1 means none.
int tworld::zoneoffile(const std::string& path) const {
  const fs::path wanted = fs::path(path).lexically_normal();
  for (int z = 0; z < static_cast<int>(zones.size()); ++z) {
    const tzone& zone = zones[static_cast<std::size_t>(z)];
    if (fs::path(zone.path).lexically_normal() == wanted || zone.filename == path) return z;
  }
  return -1;
}

int tworld::owner(std::int32_t vnum) const {
  if (vnum < 0 || vnum > maxroomnumber) return -1;
  // The zones whose numbers begin at vnum or below, the nearest first: the ranges of a sound
  // world do not overlap, so the first that reaches vnum owns it.
  auto above = std::upper_bound(bybottom.begin(), bybottom.end(), vnum,
                                [this](std::int32_t v, int z) { return v < zones[static_cast<std::size_t>(z)].bottom; });
  // For 3150 with zones 3000 to 3099 and 3100 to 3199, the walk starts at the second zone and ends
  // there. A number in a gap is checked against every zone below it before -1 is returned.
  for (auto it = above; it != bybottom.begin();) {
    --it;
    if (zones[static_cast<std::size_t>(*it)].owns(vnum)) return *it;
  }
  return -1;
}

std::string tworld::ownermessage(std::int32_t vnum) const {
  const int z = owner(vnum);
  if (z < 0) return {};
  const tzone& zone = zones[static_cast<std::size_t>(z)];
  return "Room " + std::to_string(vnum) + " belongs to zone " + std::to_string(zone.number()) + " (" + zone.filename +
         ").";
}

// Finds a room by its place in one zone's table, whether or not the zone owns the number. In a
// closed zone the result has a null room pointer, since only the summary vouches for the room;
// openzone has to be called before its record can be used.
worldroom tworld::roomin(int z, std::int32_t vnum) {
  if (z < 0 || z >= static_cast<int>(zones.size())) return {};
  tzone& zone = zones[static_cast<std::size_t>(z)];
  if (!zone.read()) return {};
  const std::int64_t slot = std::int64_t{vnum} - zone.base();
  if (slot < 0 || slot >= static_cast<std::int64_t>(zone.slots)) return {};
  if (zone.isopen()) {
    troom* room = room_in(zone.items(), static_cast<int>(slot));
    if (room == nullptr || room->vnum != vnum) return {};
    return {z, static_cast<int>(slot), vnum, room};
  }
  if (summaryat(zone.summary, vnum) == nullptr) return {};
  return {z, static_cast<int>(slot), vnum, nullptr};
}

std::vector<worldroom> tworld::rooms(std::int32_t vnum) {
  std::vector<worldroom> found;
  if (vnum < 0 || vnum > maxroomnumber) return found;
  // The tables that begin within the widest table's reach below vnum.
  auto from = std::lower_bound(bybase.begin(), bybase.end(), vnum - static_cast<std::int64_t>(widest) + 1,
                               [](const tablestart& t, std::int64_t at) { return t.base < at; });
  for (auto it = from; it != bybase.end() && it->base <= vnum; ++it)
    if (const worldroom r = roomin(it->zone, vnum)) found.push_back(r);
  std::sort(found.begin(), found.end(), [](const worldroom& a, const worldroom& b) { return a.zone < b.zone; });
  return found;
}

worldroom tworld::room(std::int32_t vnum) {
  // The owner's copy comes first. When the owner lacks the room, or nobody owns the number, the
  // copy in the zone with the lowest index is used.
  if (const worldroom r = roomin(owner(vnum), vnum)) return r;
  const std::vector<worldroom> found = rooms(vnum);
  return found.empty() ? worldroom{} : found.front();
}

std::string tworld::roomname(const worldroom& r) const {
  if (!r) return {};
  // The record is asked first, so a changed name shows at once. A worldroom taken while its zone
  // was closed has no record, and opening clears the summary, so look the room up again after
  // openzone.
  if (r.room) return r.room->roomname;
  const roomsummary* s = summaryat(zones[static_cast<std::size_t>(r.zone)].summary, r.vnum);
  return s ? s->name : std::string();
}

const roomsummary* tworld::summaryof(const worldroom& r) const {
  if (!r || r.room) return nullptr;
  const tzone& zone = zones[static_cast<std::size_t>(r.zone)];
  return zone.isopen() ? nullptr : ::summaryat(zone.summary, r.vnum);
}

// Gives the same answer for open and closed zones without opening any. nullopt means there is no
// such room; a room without exits gives an array filled with noexit.
std::optional<std::array<std::int32_t, direction_count>> tworld::exitsof(int z, int slot) {
  if (z < 0 || z >= static_cast<int>(zones.size())) return std::nullopt;
  tzone& zone = zones[static_cast<std::size_t>(z)];
  if (!zone.read()) return std::nullopt;
  if (zone.isopen()) {
    const troom* room = room_in(zone.items(), slot);
    if (room == nullptr) return std::nullopt;
    std::array<std::int32_t, direction_count> exits{};
    for (int d = 0; d < direction_count; ++d) {
      const auto& exit = room->dirfield[static_cast<std::size_t>(d)];
      exits[static_cast<std::size_t>(d)] = exit ? exit->roomlinked : roomsummary::noexit;
    }
    return exits;
  }
  const roomsummary* s = summaryat(zone.summary, zone.base() + slot);
  if (s == nullptr) return std::nullopt;
  return s->exits;
}

std::vector<int> tworld::roomslots(int z) {
  std::vector<int> slots;
  tzone& zone = zones.at(static_cast<std::size_t>(z));
  if (!zone.read()) return slots;
  if (zone.isopen()) {
    for (int slot = 0; slot < static_cast<int>(zone.items().size()); ++slot)
      if (room_in(zone.items(), slot)) slots.push_back(slot);
  } else {
    // Summaries are sorted by number, so the slots rise here just as they do for an open zone.
    for (const roomsummary& r : zone.summary) slots.push_back(r.vnum - zone.base());
  }
  return slots;
}

std::uint8_t tworld::doorswithoutkeywords(int z, int slot) {
  tzone& zone = zones.at(static_cast<std::size_t>(z));
  if (!zone.read()) return 0;
  if (zone.isopen()) {
    const troom* room = room_in(zone.items(), slot);
    // The leading :: picks the free function; without it the name would mean this method.
    return room ? ::doorswithoutkeywords(*room) : 0;
  }
  const roomsummary* s = summaryat(zone.summary, zone.base() + slot);
  return s ? s->nokeywords : 0;
}

worldroom tworld::exittarget(int zone, int slot, int direction) {
  if (direction < 0 || direction >= direction_count) return {};
  const auto exits = exitsof(zone, slot);
  if (!exits) return {};
  const std::int32_t target = (*exits)[static_cast<std::size_t>(direction)];
  if (target < 0) return {};
  // A room of its own zone first, as the exit's own zone file holds it.
  if (const worldroom own = roomin(zone, target)) return own;
  return room(target);
}

exitkind tworld::classifyexit(int zone, int slot, int direction) {
  if (direction < 0 || direction >= direction_count) return exitkind::none;
  const auto exits = exitsof(zone, slot);
  if (!exits) return exitkind::none;
  const std::int32_t target = (*exits)[static_cast<std::size_t>(direction)];
  if (target == roomsummary::noexit) return exitkind::none;
  if (target == -1) return exitkind::window;
  const tzone& here = zones[static_cast<std::size_t>(zone)];
  const worldroom to = exittarget(zone, slot, direction);
  if (to.zone == zone) {
    const std::int32_t from = here.base() + slot;
    const auto backs = exitsof(zone, to.slot);
    // Any direction back counts, not only the opposite one: 3001 north to 3002 and 3002 east to
    // 3001 is two-way. backs has a value because exittarget has just found that room.
    for (const std::int32_t back : *backs)
      if (back == from) return exitkind::twoway;
    return exitkind::oneway;
  }
  if (to) return exitkind::otherzone;
  // Alone, the zone knows only its own numbers.
  const std::int64_t own = std::int64_t{target} - here.base();
  // With one zone of base 3000 and 100 slots, an unfound 3050 is missing, while 3150 is taken to
  // lie in another zone. With several zones loaded, an unfound number is missing in either case.
  const bool ownnumber = target >= 0 && own >= 0 && own < static_cast<std::int64_t>(here.slots);
  if (zones.size() == 1 && !ownnumber) return exitkind::otherzone;
  return exitkind::missing;
}

std::vector<worldexit> tworld::exitsinto(std::int32_t vnum, const worldroom& self) {
  std::vector<worldexit> found;
  if (vnum < 0) return found;
  auto look = [&](int z, int slot, const std::array<std::int32_t, direction_count>& exits) {
    // Leaves out the exits of the room given as self, so removeexitsinto keeps a room's exits to
    // itself.
    if (z == self.zone && slot == self.slot) return;
    for (int d = 0; d < direction_count; ++d)
      if (exits[static_cast<std::size_t>(d)] == vnum) found.push_back({z, slot, d});
  };
  for (int z = 0; z < static_cast<int>(zones.size()); ++z) {
    tzone& zone = zones[static_cast<std::size_t>(z)];
    if (!zone.read()) continue;
    if (zone.isopen()) {
      for (int slot = 0; slot < static_cast<int>(zone.items().size()); ++slot)
        if (const auto exits = exitsof(z, slot)) look(z, slot, *exits);
    } else {
      for (const roomsummary& r : zone.summary) look(z, r.vnum - zone.base(), r.exits);
    }
  }
  return found;
}

namespace {

// Both the room and the exit must exist, as they do for an entry from exitsinto while the table is
// unchanged; neither is checked here.
tdirfield& exitrecord(wld_table& items, const worldexit& e) {
  return *room_in(items, e.slot)->dirfield[static_cast<std::size_t>(e.direction)];
}

}  // namespace

int tworld::removeexitsinto(std::int32_t vnum) {
  // The exits are gathered before anything is changed. They are held as zone, slot and direction
  // and not as pointers, so they stay good while openzone swaps summaries for tables.
  const std::vector<worldexit> found = exitsinto(vnum, room(vnum));
  for (const worldexit& e : found)
    room_in(openzone(e.zone), e.slot)->dirfield[static_cast<std::size_t>(e.direction)].reset();
  return static_cast<int>(found.size());
}

int tworld::retargetexits(std::int32_t oldvnum, std::int32_t newvnum) {
  // -1 stands for an exit that leads to no room, so such exits are not all turned towards the new
  // number.
  if (oldvnum == -1 || oldvnum == newvnum) return 0;
  const std::vector<worldexit> found = exitsinto(oldvnum);
  for (const worldexit& e : found) {
    tdirfield& exit = exitrecord(openzone(e.zone), e);
    exit.roomlinked = newvnum;
    // Both links are set together: the number, and the slot that linkslot works out from it and
    // the number of the zone the exit stands in.
    exit.rroomlinked = linkslot(newvnum, zones[static_cast<std::size_t>(e.zone)].zonenumber);
  }
  return static_cast<int>(found.size());
}
