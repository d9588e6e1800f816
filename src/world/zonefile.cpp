// The zone file: reading every room record of a ".wld" file into the world table, after
// copying the file to its backup, with the checks across records; writing the table back.
#include "world/zonefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
std::string readfile(const std::string& path, std::string& contents, mode_t& mode) {
  const ownedfd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  struct stat st {};
  if (!fd.valid() || ::fstat(fd.get(), &st) != 0) return path + ": " + std::strerror(errno);
  if (!S_ISREG(st.st_mode)) return path + " is not a regular file";
  if (!readall(fd.get(), contents, static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0)))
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

std::string twldfile::readtext() {
  std::string contents;
  if (const std::string why = readfile(filename, contents, filemode); !why.empty())
    quelmarfatal("Cannot open .wld file!\n" + why + "\n");
  return contents;
}

std::int16_t twldfile::load() {
  std::string contents = readtext();
  // The zone file itself is not touched until a save, so the backup need not reach the disk
  // now: the save flushes it before it replaces the zone file. The backup holds the zone's
  // text, so it gets the zone file's permission bits, whatever an earlier backup had; a
  // link in its place is refused, never written through.
  const std::string backup = backupname(filename);
  writeoptions options;
  options.sync = false;
  options.mode = filemode & 0666;
  if (const writeresult written = writefile_atomic(backup, contents, options); !written)
    quelmarfatal("Cannot open .bak file!\n" + written.reason(backup) + "\n");
  return loadtext(std::move(contents));
}

std::int16_t twldfile::loadtext(std::string contents) {
  for (auto& slot : items) slot.reset();
  source = std::move(contents);
  prefixend = tailstart = 0;
  endmarker = false;
  ascending = true;
  roomsread = 0;
  linereader in(linereader::borrowed{}, source);
  crlf = in.crlf();
  // A UTF-8 byte-order mark (some Windows editors put one first) is no part of the first
  // line: it stays in the text before the first record and is written back with it.
  if (std::string_view(source).starts_with("\xEF\xBB\xBF")) in.seek(3);

  std::int32_t highest = -1;
  std::size_t lastend = 0;
  bool first = true;
  flagwords fileflags = flagwords::unsaid;  // how the first room that says writes its flags
  for (;;) {
    auto room = std::make_unique<troom>(highest, zonenumber, &items);
    const std::int32_t r = room->load(in, linesparsed);
    if (r < -2) quelmarfatal(logformat("Bad format of room in .wld file, line %d.", linesparsed));
    if (r < 0) {
      endmarker = r == -1;
      tailstart = lastend;
      if (zonenumber < 0) quelmarlog(1, "Empty .wld file.\n");
      for (int s = 0; s < worldsize; ++s)
        if (troom* each = room_at(items, s); each && each->forms.flags == flagwords::unsaid) each->forms.flags = fileflags;
      return 1;
    }
    if (zonenumber < 0) {
      zonenumber = givenzone >= 0 && roomslot(r, givenzone) >= 0 ? givenzone : static_cast<std::int16_t>(r / 100);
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
    lastend = room->source.end;
    if (fileflags == flagwords::unsaid) fileflags = room->forms.flags;
    const int s = roomslot(r, zonenumber);
    if (s < 0)
      quelmarfatal(logformat("Room vnum out of range of zone %d, line %d.\n", zonenumber, linesparsed));
    auto& slot = items[static_cast<std::size_t>(s)];
    ++roomsread;
    if (r > highest) {
      slot = std::move(room);
      highest = r;
      continue;
    }
    ascending = false;
    quelmarlog(1, "Incorrect order of room vnums in .wld file.\n");
    if (slot) quelmarfatal(logformat("Duplicite room vnums in .wld file!, line %d.\n", linesparsed));
    slot = std::move(room);
  }
}

bool twldfile::unchanged(const troom& room) {
  const recordspan& span = room.source;
  if (span.empty() || span.end > source.size() || span.begin > span.end) return false;
  linereader in(linereader::borrowed{}, std::string_view(source).substr(span.begin, span.end - span.begin));
  troom probe(-1, zonenumber, &items);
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
  for (int slot = 0; slot < worldsize; ++slot) {
    troom* room = room_at(items, slot);
    if (!room) continue;
    ++rooms;
    if (!unchanged(*room)) return true;
  }
  return rooms != roomsread;
}

namespace {

// About the size of the text of the rooms not read from the file: every text, a quarter more
// for colour codes, and the short lines around them. With the size of the file read, the text
// is then built in one allocation instead of being copied again at every doubling.
std::size_t textestimate(wld_table& items) {
  std::size_t n = 0;
  for (int slot = 0; slot < worldsize; ++slot) {
    const troom* room = room_at(items, slot);
    if (!room || !room->source.empty()) continue;
    n += 64 + room->roomname.size() + room->roomdescription.size();
    for (const auto& exit : room->dirfield)
      if (exit) n += 48 + exit->description.size() + exit->keywordlist.size();
    for (const auto& extra : room->roomextra)
      if (extra) n += 16 + extra->description.size() + extra->keywordlist.size();
  }
  return n + n / 4 + 2;
}

}  // namespace

std::string twldfile::savetext(saving how) {
  std::string text;
  text.reserve(source.size() + textestimate(items));
  // A line without a line end (the last one of the file read) gets one before more follows.
  auto endline = [&text](bool crlfend) {
    if (!text.empty() && text.back() != '\n') text += crlfend ? "\r\n" : "\n";
  };
  const std::string_view file = source;
  text += file.substr(0, prefixend);
  for (auto& item : items) {
    if (!item) continue;
    troom* room = dynamic_cast<troom*>(item.get());
    if (room && !room->source.empty()) {
      const recordspan& span = room->source;
      text += file.substr(span.before, span.begin - span.before);
      if (how == saving::keepunchanged && unchanged(*room)) {
        text += file.substr(span.begin, span.end - span.begin);
        endline(room->forms.crlf);
        continue;
      }
    }
    if (item->save(text) == 0) quelmarfatal("Error saving .wld file.\n");
  }
  if (endmarker) {
    text += file.substr(tailstart);
  } else {
    // A file read to its end without an end marker gets one, after what it had there
    // (comment lines) but in place of its last blank lines.
    text += withouttrailingblanklines(file.substr(tailstart));
    endline(crlf);
    text += crlf ? "$\r\n" : "$\n";
  }
  endline(crlf);
  return text;
}

void twldfile::syncbackup() {
  // Best effort: a backup that cannot be flushed does not stop the zone file being saved.
  syncfile(backupname(filename));
}

writeresult twldfile::writetext(const std::string& text) {
  syncbackup();
  writeoptions options;
  options.followlink = true;  // a zone file kept elsewhere through a link is replaced there
  return writefile_atomic(filename, text, options);
}

std::int16_t twldfile::save() {
  if (const writeresult written = writetext(savetext()); !written)
    quelmarfatal("Error saving .wld file.\n" + written.reason(filename) + "\n");
  return 1;
}
