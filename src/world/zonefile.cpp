// The zone file: reading every room record of a ".wld" file into the world table, after
// copying the file to its backup, with the checks across records; writing the table back.
#include "world/zonefile.h"

#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "core/fatal.h"
#include "core/fd.h"
#include "core/log.h"
#include "core/vformat.h"
#include "world/atomicwrite.h"
#include "world/format.h"
#include "world/zonecompare.h"

namespace {

// The whole file and its permission bits; "" when it was read, else the log line that says
// why not. Read in one piece of the file's size (and on past it, should the file grow
// meanwhile). Opened without waiting: a FIFO or a device would hang the run or never end;
// anything but a regular file is refused.
std::string readfile(const std::string& path, filebytes& contents, mode_t& mode) {
  const ownedfd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  struct stat st {};
  if (!fd.valid() || ::fstat(fd.get(), &st) != 0) return path + ": " + std::strerror(errno);
  if (!S_ISREG(st.st_mode)) return path + " is not a regular file";
  if (!contents.read(fd.get(), static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0)))
    return path + ": " + std::strerror(errno);
  mode = st.st_mode & 07777;
  return {};
}

// The text without the blank lines at its end.
std::string_view withouttrailingblanklines(std::string_view text) {
  while (!text.empty() && text.back() == '\n') {
    const std::size_t previous = text.size() >= 2 ? text.rfind('\n', text.size() - 2) : std::string_view::npos;
    const std::size_t linestart = previous == std::string_view::npos ? 0 : previous + 1;
    if (!linecontent(text.substr(linestart)).empty()) break;
    text = text.substr(0, linestart);
  }
  return text;
}

}  // namespace

areaheader readareaheader(std::string_view text) {
  areaheader head;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  linereader in(linereader::borrowed{}, text);
  std::string_view raw;
  bool first = true;
  std::size_t headerfrom = std::string_view::npos, headerto = 0;
  while (in.nextline(raw)) {
    std::string_view line = linecontent(raw);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty()) continue;
    if (first) {
      // A zone file's first record is "#" and a number; an area file's first line is a
      // section's name ("#AREA", "#HELPS") or its end ("#$").
      first = false;
      if (line.size() < 2 || line[0] != '#' || !(std::isalpha(static_cast<unsigned char>(line[1])) || line[1] == '$'))
        return head;
      head.area = true;
    }
    if (line[0] != '#') continue;
    if (headerfrom != std::string_view::npos && headerto == 0) headerto = in.position() - raw.size();
    auto section = [&line](std::string_view name) {
      if (!line.substr(1).starts_with(name)) return false;
      const std::string_view after = line.substr(1 + name.size());
      return after.empty() || after.front() == ' ' || after.front() == '\t' || after.front() == '\r';
    };
    if (section("AREADATA")) {
      head.family = serverfamily::rom;
    } else if (section("AREA") && headerfrom == std::string_view::npos) {
      headerfrom = in.position() - raw.size() + (raw.find('#') + 5);
    } else if (section("ROOMS") && !head.rooms) {
      // The header and its kind stand before the rooms: a line of a room's text that begins
      // with "#AREA" is text, as the servers read it.
      head.rooms = in.position();
      break;
    }
  }
  if (headerfrom != std::string_view::npos) {
    // ROM's header is four texts and the numbers of its rooms ("midgaard.are~", "Midgaard~",
    // its credits, "3000 3399"); Merc's and Envy's one text.
    std::string_view header = text.substr(headerfrom, (headerto ? headerto : text.size()) - headerfrom);
    std::vector<std::string_view> texts;  // its texts, as fread_string reads them
    for (std::size_t at = header.find('~'); at != std::string_view::npos && texts.size() < 3; at = header.find('~')) {
      std::string_view one = header.substr(0, at);
      while (!one.empty() && std::isspace(static_cast<unsigned char>(one.front()))) one.remove_prefix(1);
      texts.push_back(one);
      header.remove_prefix(at + 1);
    }
    const int tildes = static_cast<int>(texts.size());
    if (!texts.empty()) head.name = std::string(texts.front());
    if (tildes == 3) {
      const std::string numbers(header);
      char* end = nullptr;
      errno = 0;
      const long lo = std::strtol(numbers.c_str(), &end, 10);
      const char* after = end;
      const long hi = std::strtol(after, &end, 10);
      if (errno == 0 && end != after && lo >= 0 && lo <= hi && hi <= maxroomnumber) {
        head.family = serverfamily::rom;
        head.name = std::string(texts[1]);
        head.lowest = static_cast<std::int32_t>(lo);
        head.highest = static_cast<std::int32_t>(hi);
      }
    }
  }
  return head;
}

std::string backupname(const std::string& filename) {
  if (filename.size() < 5) return "wld.bak";
  return filename.substr(0, filename.size() - 3) + "bak";
}

twldfile::twldfile(std::string fname) : titemfile(std::move(fname)), givenzone(zonefromname(filename)) {}

std::int16_t zonefromname(const std::string& filename) {
  std::string_view name = filename;
  if (const std::size_t slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  if (name.ends_with(".wld")) name.remove_suffix(4);
  if (name.empty()) return -1;
  long zone = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return -1;
    zone = zone * 10 + (c - '0');
    if (zone > maxzonenumber) return -1;
  }
  return static_cast<std::int16_t>(zone);
}

filebytes twldfile::readtext() {
  filebytes contents;
  if (const std::string why = readfile(filename, contents, filemode); !why.empty())
    quelmarfatal("Cannot open .wld file!\n" + why + "\n");
  return contents;
}

namespace {

// Another name for the file at path (a hidden one beside it), so that replacing it does not
// free it; empty where there is no such file or it cannot have two names.
std::string setaside(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  const std::filesystem::path p(path);
  for (int attempt = 0; attempt < 8; ++attempt) {
    const std::string aside =
        (p.parent_path() / ("." + p.filename().string() + ".old" + std::to_string(::getpid()) + "-" + std::to_string(attempt)))
            .string();
    if (::link(path.c_str(), aside.c_str()) == 0) return aside;
    if (errno != EEXIST) return {};
  }
  return {};
}

// Removes the second names of old backups (".30.bak.old<pid>-<n>") that runs of this zone
// left when they were killed before they could: a name whose process still runs, other than
// this one, is its own and stays.
void removeleftasides(const std::string& path) {
  const std::filesystem::path p(path);
  const std::filesystem::path dir = p.parent_path().empty() ? std::filesystem::path(".") : p.parent_path();
  const std::string prefix = "." + p.filename().string() + ".old";
  std::error_code ec;
  std::vector<std::filesystem::path> left;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    const std::size_t dash = rest.find('-');
    auto digits = [](std::string_view w) {
      return !w.empty() && w.size() <= 9 && std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (dash == std::string_view::npos || !digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) continue;
    const auto pid = static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
    if (pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM)) continue;
    left.push_back(it->path());
  }
  for (const auto& name : left) ::unlink(name.c_str());
}

}  // namespace

void remover::start(const std::string& path) {
  wait();
  char* name = ::strdup(path.c_str());
  if (name == nullptr) {
    ::unlink(path.c_str());
    return;
  }
  auto removefile = [](void* arg) -> void* {
    ::unlink(static_cast<char*>(arg));
    std::free(arg);
    return nullptr;
  };
  if (::pthread_create(&thread, nullptr, removefile, name) == 0) {
    running = true;
  } else {
    removefile(name);
  }
}

void remover::wait() {
  if (running) ::pthread_join(thread, nullptr);
  running = false;
}

// The backup's bytes being written beside the reading, and what is needed to tell how that
// went: the old backup linked aside, and where the log stood before the rooms were read.
struct twldfile::backupjob {
  std::string path;
  bool earlier;  // a backup was there before
  std::string aside;
  atomicfile file;
  logmark beforereading;
  bool written = false;
  std::thread writing;

  backupjob(const std::string& name, const writeoptions& options)
      : path(name), earlier(exists(name)), aside(setaside(name)), file(name, options) {}
  static bool exists(const std::string& name) {
    struct stat st {};
    return ::lstat(name.c_str(), &st) == 0;
  }
  // Not waited for by backedup (the run ended before): the old backup's second name goes too.
  ~backupjob() {
    finish();
    if (!aside.empty()) ::unlink(aside.c_str());
  }
  // Waits for the bytes; true when the backup is in place.
  bool finish() {
    if (writing.joinable()) writing.join();
    return written;
  }
  [[noreturn]] void fail() {
    if (!aside.empty()) ::unlink(aside.c_str());
    aside.clear();
    quelmarfatal("Cannot open .bak file!\n" + file.result().reason(path) + "\n");
  }
};

twldfile::~twldfile() = default;

std::int16_t twldfile::load() {
  const std::int16_t loaded = loadbehind();
  backedup();
  return loaded;
}

std::int16_t twldfile::loadbehind() {
  filebytes contents = readtext();
  // The zone file itself is not touched until a save, so the backup need not reach the disk
  // now: the save flushes it before it replaces the zone file. The backup holds the zone's
  // text, so it gets the zone file's permission bits, whatever an earlier backup had; a
  // link in its place is refused, never written through. Its bytes are written once the
  // rooms are read, while the first question is asked (the two would only slow each other);
  // the backup it replaces is removed later: freeing a file of megabytes takes the file
  // system longer than writing one.
  const std::string backup = backupname(filename);
  writeoptions options;
  options.sync = false;
  options.mode = filemode & 0666;
  removeleftasides(backup);
  backingup = std::make_unique<backupjob>(backup, options);
  if (!backingup->file.good()) backingup->fail();
  source = std::move(contents);
  backupjob& job = *backingup;
  auto write = [&job, this] { job.written = job.file.write(source) && job.file.commit(); };
  job.beforereading = marklog();
  std::int16_t loaded = 0;
  try {
    loaded = readrooms();
  } catch (...) {
    // A zone that cannot be read does not replace a backup there, which may be the last good
    // copy of it: the bytes are written all the same, so that a backup that cannot be written
    // is told first as ever, and then let go with the old one's second name. Where there was
    // none, the zone gets its backup.
    if (job.earlier) {
      if (!job.file.write(source)) {
        rewindlog(job.beforereading);
        job.fail();
      }
      backingup.reset();
    } else {
      write();
      backedup();
    }
    throw;
  }
  job.writing = std::thread(write);
  // What reading the texts took and let go again goes back to the system.
  malloc_trim(0);
  return loaded;
}

void twldfile::backedup() {
  if (!backingup) return;
  const std::unique_ptr<backupjob> job = std::move(backingup);
  if (!job->finish()) {
    // Told as the first thing that went wrong: what the reading said meanwhile is taken out
    // of the log again.
    rewindlog(job->beforereading);
    job->fail();
  }
  if (!job->aside.empty()) removing.start(job->aside);
  job->aside.clear();
}

std::int16_t twldfile::loadtext(filebytes contents) {
  backedup();  // the backup's bytes are the ones read before
  source = std::move(contents);
  return readrooms();
}

std::int16_t twldfile::readrooms() {
  const logmark atstart = marklog();
  const int linesatstart = linesparsed;
  const std::int16_t zoneatstart = zonenumber;
  for (auto& slot : items) slot.reset();
  area = readareaheader(source);
  prefixend = tailstart = 0;
  endmarker = false;
  ascending = true;
  roomsread = 0;
  linereader in(linereader::borrowed{}, source);
  crlf = in.crlf();
  // A UTF-8 byte-order mark (some Windows editors put one first) is no part of the first
  // line: it stays in the text before the first record and is written back with it.
  if (std::string_view(source).starts_with("\xEF\xBB\xBF")) in.seek(3);
  // An area file's rooms are its #ROOMS section; what stands before and after it is kept.
  const serverfamily family = area.area ? area.family : serverfamily::circle;
  std::size_t roomsstart = 0;
  if (area.area) {
    if (!area.rooms) {
      // An area of helps, mobiles or objects alone holds no room, and none can be put in it.
      prefixend = tailstart = source.size();
      endmarker = true;
      return 1;
    }
    roomsstart = *area.rooms + (source.view().starts_with("\xEF\xBB\xBF") ? 3 : 0);
    in.seek(roomsstart);
    linesparsed += static_cast<int>(std::count(source.view().begin(), source.view().begin() + static_cast<std::ptrdiff_t>(roomsstart), '\n'));
    prefixend = roomsstart;
    // The servers keep an area's rooms by number, whatever their hundreds.
    if (!numbers) numbers = numberrange{};
  }

  std::int32_t highest = -1;
  std::size_t lastend = roomsstart;
  bool first = true;
  // The dialect: the one chosen; else, while the rooms are read, the one the first room's form
  // gives, and at the end the one the form of most rooms gives (what a save keeps: it puts the
  // rooms in order of their numbers, and the first may then be another); where that differs,
  // the rooms are read again in it.
  const std::optional<colordialect> given = chosendialect ? chosendialect : readingdialect;
  dialect = given.value_or(colordialect::ampersand);
  int sixfieldrooms = 0;
  flagwords fileflags = flagwords::unsaid;  // how the first room that says writes its flags
  for (;;) {
    const std::size_t at = in.position();
    const int before = linesparsed;
    const logmark beforeroom = marklog();
    auto reading = [&](bool blanksend) {
      in.seek(at);
      linesparsed = before;
      rewindlog(beforeroom);
      auto read = std::make_unique<troom>(highest, zonenumber, &items);
      read->forms.family = family;
      read->readfolded = true;
      read->readblanksend = blanksend;
      read->readdialect = dialect;
      const std::int32_t number = read->load(in, linesparsed);
      return std::pair{std::move(read), number};
    };
    // CircleMUD's reader ends a text at its "~" whatever follows on the line, tbaMUD's only at
    // a "~" that ends it: a record is read the first way, and the second where it cannot be
    // read so (its line after such a "~" is then no flags line, keyword line or "~").
    std::size_t decidedto = 0;
    auto read = [&] {
      auto result = reading(true);
      decidedto = 0;
      if (result.second < -2) {
        // Where the first reading gave up; at the file's end, the end itself decided.
        decidedto = in.position() < source.size() ? in.position() : source.size() + 1;
        result = reading(false);
      }
      return result;
    };
    auto [room, r] = read();
    if (first && r >= 0 && !given) {
      // The first room's form gives the dialect the rooms are read in: most zones read so once
      // only.
      const colordialect byform = zonedialect(room->forms.sixfield);
      if (byform != dialect) {
        dialect = byform;
        std::tie(room, r) = read();
      }
    }
    if (r < -2)
      quelmarfatal(logformat(area.area ? "Bad format of room in .are file, line %d." : "Bad format of room in .wld file, line %d.",
                             linesparsed));
    if (r == -2 && area.area) quelmarfatal("No #0 at the end of the #ROOMS section of .are file.\n");
    if (r < 0) {
      endmarker = r == -1;
      tailstart = lastend;
      // An area's file holds its other sections too: one without rooms is no fault.
      if (zonenumber < 0 && !area.area) quelmarlog(1, "Empty .wld file.\n");
      for (auto& item : items)
        if (auto* each = dynamic_cast<troom*>(item.get()); each && each->forms.flags == flagwords::unsaid)
          each->forms.flags = fileflags;
      if (!given && roomsread > 0) {
        const colordialect bymost = zonedialect(2 * sixfieldrooms >= roomsread);
        if (bymost != dialect) {
          rewindlog(atstart);
          linesparsed = linesatstart;
          zonenumber = zoneatstart;
          readingdialect = bymost;
          const std::int16_t again = readrooms();
          readingdialect.reset();
          return again;
        }
      }
      if (family == serverfamily::merc && envymarks()) {
        area.family = serverfamily::envy;
        for (auto& item : items)
          if (auto* each = dynamic_cast<troom*>(item.get())) each->forms.family = serverfamily::envy;
      }
      return 1;
    }
    if (zonenumber < 0) {
      zonenumber = givenzone >= 0 && roomslot(r, givenzone) >= 0 ? givenzone : static_cast<std::int16_t>(r / 100);
      // ROM's header gives the area's numbers: its table starts at their hundred.
      if (area.lowest && *area.lowest <= r) zonenumber = static_cast<std::int16_t>(*area.lowest / 100);
      // The first room's exits were read before the zone was known.
      for (auto& exit : room->dirfield)
        if (exit && exit->roomlinked != -1) exit->rroomlinked = linkslot(exit->roomlinked, zonenumber);
    }
    room->setzonenumber(zonenumber);
    if (first) {
      // What stands before the first record belongs to the file, not to that room.
      prefixend = room->source.begin;
      room->source.before = room->source.begin;
      first = false;
    }
    room->source.decidedto = decidedto;
    lastend = room->source.end;
    if (fileflags == flagwords::unsaid) fileflags = room->forms.flags;
    if (room->forms.sixfield) ++sixfieldrooms;
    const int s = tableslot(r);
    if (s < 0)
      quelmarfatal(logformat("Room vnum out of range of zone %d, line %d.\n", zonenumber, linesparsed));
    auto& slot = items[static_cast<std::size_t>(s)];
    ++roomsread;
    if (r <= highest) {
      ascending = false;
      quelmarlog(1, "Incorrect order of room vnums in .wld file.\n");
      if (slot) quelmarfatal(logformat("Duplicite room vnums in .wld file!, line %d.\n", linesparsed));
    }
    highest = std::max(highest, r);
    // The room's texts stay in the file's bytes until something needs them.
    slot = std::move(room);
  }
}

bool twldfile::envymarks() {
  for (int slot = 0; slot < static_cast<int>(items.size()); ++slot) {
    const troom* room = room_in(std::as_const(items), slot);
    if (!room) continue;
    if (room->forms.lowercaseend) return true;
    for (const auto& exit : room->dirfield)
      if (exit && exit->doorflag > 2 && exit->doorflag <= 8) return true;
  }
  return false;
}

int twldfile::tableslot(std::int32_t vnum) {
  if (!numbers) return roomslot(vnum, zonenumber);
  if (vnum < numbers->lowest || vnum > numbers->highest) return -1;
  const std::int64_t slot = std::int64_t{vnum} - 100 * std::int64_t{zonenumber};
  if (slot < 0) return -1;
  // A zone that needs more than its 200 numbers takes them by whole hundreds.
  if (static_cast<std::size_t>(slot) >= items.size()) items.reach(static_cast<std::size_t>((slot / 100 + 1) * 100 - 1));
  return static_cast<int>(slot);
}

bool twldfile::unchanged(const troom& room) {
  const recordspan& span = room.source;
  if (span.empty() || span.end > source.size() || span.begin > span.end) return false;
  // Never handed out to be changed: it is what its record reads to.
  if (room.revision == 0) return true;
  // Else it is compared with what its record reads to now.
  linereader in(linereader::borrowed{}, std::string_view(source).substr(span.begin, span.end - span.begin));
  troom probe(-1, zonenumber, &items);
  probe.forms.family = room.forms.family;
  probe.readblanksend = room.forms.blanksend;
  probe.readdialect = room.forms.dialect;
  int lines = 0;
  std::int32_t r = 0;
  {
    // Its warnings were told when the file was read.
    const quietlog quiet;
    r = probe.load(in, lines);
  }
  return r == room.vnum && sameroom(room, probe);
}

bool twldfile::changedsinceread() {
  int rooms = 0;
  for (int slot = 0; slot < static_cast<int>(items.size()); ++slot) {
    const troom* room = room_in(std::as_const(items), slot);  // compared as they lie, their texts folded
    if (!room) continue;
    ++rooms;
    if (!unchanged(*room)) return true;
  }
  return rooms != roomsread;
}

namespace {

// Where the text of a save goes: what stands in the file read passes as runs of its bytes, the
// runs that follow one another there joined; the rest as made.
class saveout {
 public:
  saveout(std::string_view file, const std::function<void(std::string_view)>& put) : file(file), put(put) {}
  ~saveout() { flush(); }
  saveout(const saveout&) = delete;
  saveout& operator=(const saveout&) = delete;

  void copy(std::size_t from, std::size_t to) {
    if (from >= to) return;
    if (runend != from) flush();
    if (runend == 0 || runend != from) runstart = from;
    runend = to;
    last = file[to - 1];
    written = true;
  }
  void add(std::string_view made) {
    if (made.empty()) return;
    flush();
    put(made);
    last = made.back();
    written = true;
  }
  // A line without a line end (the last one of the file read) gets one before more follows.
  void endline(bool crlfend) {
    if (written && last != '\n') add(crlfend ? "\r\n" : "\n");
  }

 private:
  void flush() {
    if (runend > runstart) put(file.substr(runstart, runend - runstart));
    runstart = runend = 0;
  }

  std::string_view file;
  const std::function<void(std::string_view)>& put;
  std::size_t runstart = 0, runend = 0;
  char last = '\0';  // the last byte passed on, once anything was
  bool written = false;
};

}  // namespace

// One piece of a save, in the order written.
struct twldfile::savepiece {
  enum kind { copy, made, lineend, endmarker } what;
  std::size_t from = 0, to = 0;  // copy: the file's bytes [from, to)
  titem* item = nullptr;         // made: the room written anew
  troom* kept = nullptr;         // copy: the room whose record these bytes are, if they are one
  bool crlf = false;             // lineend, endmarker: the line end to write
};

std::vector<twldfile::savepiece> twldfile::saveplan(saving how) {
  std::vector<savepiece> plan;
  plan.reserve(static_cast<std::size_t>(2 * roomsread + 4));
  auto copy = [&plan](std::size_t from, std::size_t to, troom* kept = nullptr) {
    if (from < to) plan.push_back({savepiece::copy, from, to, nullptr, kept});
  };
  copy(0, prefixend);
  for (auto& item : items) {
    if (!item) continue;
    troom* room = dynamic_cast<troom*>(item.get());
    if (room && !room->source.empty()) {
      const recordspan& span = room->source;
      copy(span.before, span.begin);
      if (how == saving::keepunchanged && unchanged(*room)) {
        copy(span.begin, span.end, room);
        plan.push_back({savepiece::lineend, 0, 0, nullptr, nullptr, room->forms.crlf});
        continue;
      }
    }
    plan.push_back({savepiece::made, 0, 0, item.get()});
  }
  // What the save ends with stands for the file's end: its blank lines left out, a line end
  // or an end marker added make no line a record reads on with.
  std::size_t tailend = source.size();
  if (endmarker) {
    copy(tailstart, tailend);
  } else {
    // A file read to its end without an end marker gets one, after what it had there
    // (comment lines) but in place of its last blank lines.
    tailend = tailstart + withouttrailingblanklines(std::string_view(source).substr(tailstart)).size();
    copy(tailstart, tailend);
    plan.push_back({savepiece::lineend, 0, 0, nullptr, nullptr, crlf});
    plan.push_back({savepiece::endmarker, 0, 0, nullptr, nullptr, crlf});
  }
  plan.push_back({savepiece::lineend, 0, 0, nullptr, nullptr, crlf});

  // A room read with what followed it in the file is copied only where the same bytes follow
  // it again, as far as they decided (the file's end: the save's end). Elsewhere it is written
  // anew, in a form read the same whatever follows; that changes what follows the room before
  // it, so the rooms are weighed from the last one up. What follows the piece weighed: the
  // file's bytes from chainfrom up to chainto (past the file's size: and then its end), or
  // none of them (chainfrom npos).
  constexpr std::size_t none = std::string_view::npos;
  std::size_t chainfrom = tailend, chainto = source.size() + 1;
  for (std::size_t k = plan.size(); k-- > 0;) {
    savepiece& piece = plan[k];
    if (piece.what == savepiece::lineend || piece.what == savepiece::endmarker) continue;
    if (piece.what == savepiece::copy && piece.kept && piece.kept->source.readwithwhatfollows()) {
      const std::size_t follows = piece.to == chainfrom ? chainto : piece.to;
      if (follows < piece.kept->source.decidedto) piece = {savepiece::made, 0, 0, piece.kept};
    }
    if (piece.what == savepiece::made) {
      chainfrom = none;
      continue;
    }
    if (piece.to != chainfrom) chainto = piece.to;
    chainfrom = piece.from;
  }
  return plan;
}

void twldfile::savepieces(const std::function<void(std::string_view)>& put, saving how) {
  saveout out(source, put);
  std::string made;
  for (const savepiece& piece : saveplan(how)) {
    switch (piece.what) {
      case savepiece::copy:
        out.copy(piece.from, piece.to);
        break;
      case savepiece::made:
        made.clear();
        if (piece.item->save(made) == 0) quelmarfatal("Error saving .wld file.\n");
        out.add(made);
        break;
      case savepiece::lineend:
        out.endline(piece.crlf);
        break;
      case savepiece::endmarker:
        out.add(piece.crlf ? "$\r\n" : "$\n");
        break;
    }
  }
}

std::string twldfile::savetext(saving how) {
  std::string text;
  text.reserve(source.size() + source.size() / 8);
  savepieces([&text](std::string_view piece) { text += piece; }, how);
  return text;
}

void twldfile::syncbackup() {
  backedup();
  removing.wait();
  // Best effort: a backup that cannot be flushed does not stop the zone file being saved.
  syncfile(backupname(filename));
}

writeresult twldfile::writetext(const std::string& text) {
  syncbackup();
  writeoptions options;
  options.followlink = true;  // a zone file kept elsewhere through a link is replaced there
  return writefile_atomic(filename, text, options);
}

writeresult twldfile::writezone() {
  syncbackup();
  writeoptions options;
  options.followlink = true;
  atomicfile file(filename, options);
  savepieces([&](std::string_view piece) { file.write(piece); });
  return file.commit();
}

std::int16_t twldfile::save() {
  if (const writeresult written = writezone(); !written)
    quelmarfatal("Error saving .wld file.\n" + written.reason(filename) + "\n");
  return 1;
}
