// The zone file: reading every room record of a ".wld" file into the world table, after
// copying the file to its backup, with the checks across records; writing the table back.
#include "world/zonefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "shell/log.h"
#include "world/atomicwrite.h"
#include "world/format.h"

namespace {

// The whole file, or false when it cannot be read. Read in one piece of the file's size
// (and on past it, should the file grow meanwhile).
bool readfile(const std::string& path, std::string& contents) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return false;
  }
  std::string text(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0) + 1, '\0');
  std::size_t used = 0;
  for (;;) {
    if (used == text.size()) text.resize(text.size() * 2);
    const ssize_t n = ::read(fd, text.data() + used, text.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  ::close(fd);
  text.resize(used);
  contents = std::move(text);
  return true;
}

std::string withcrlf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16 + 1);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

std::string backupname(const std::string& filename) {
  if (filename.size() < 5) return "wld.bak";
  return filename.substr(0, filename.size() - 3) + "bak";
}

std::string twldfile::readtext() {
  std::string contents;
  if (!readfile(filename, contents)) quelmarlog(0, "Cannot open .wld file!\n");
  return contents;
}

std::int16_t twldfile::load() {
  std::string contents = readtext();
  // The zone file itself is not touched until a save, so the backup need not reach the disk
  // now: the save flushes it before it replaces the zone file.
  if (!writefile_atomic(backupname(filename), contents, false))
    quelmarlog(0, "Cannot open .bak file!\n");
  return loadtext(std::move(contents));
}

std::int16_t twldfile::loadtext(std::string contents) {
  for (auto& slot : items) slot.reset();
  linereader in(std::move(contents));
  crlf = in.crlf();

  std::int32_t highest = -1;
  for (;;) {
    auto room = std::make_unique<troom>(highest, zonenumber, &items);
    const std::int32_t r = room->load(in, linesparsed);
    if (r < -2) quelmarlog(0, logformat("Bad format of room in .wld file, line %d.", linesparsed));
    if (r < 0) {
      if (zonenumber < 0) quelmarlog(1, "Empty .wld file.\n");
      return 1;
    }
    if (zonenumber < 0)
      zonenumber = room->zonenumber >= 0 ? room->zonenumber : static_cast<std::int16_t>(r / 100);
    room->setzonenumber(zonenumber);
    const std::int32_t s = r - 100 * zonenumber;
    if (s < 0 || s >= worldsize)
      quelmarlog(0, logformat("Room vnum out of range of zone %d, line %d.\n", zonenumber,
                              linesparsed));
    auto& slot = items[static_cast<std::size_t>(s)];
    if (r > highest) {
      slot = std::move(room);
      highest = r;
      continue;
    }
    quelmarlog(1, "Incorrect order of room vnums in .wld file.\n");
    if (slot) quelmarlog(0, logformat("Duplicite room vnums in .wld file!, line %d.\n", linesparsed));
    slot = std::move(room);
  }
}

namespace {

// About the size of the zone file text: every text of every room, a quarter more for colour
// codes, and the short lines around them. The text is then built in one allocation instead of
// being copied again at every doubling.
std::size_t textestimate(wld_table& items) {
  std::size_t n = 0;
  for (int slot = 0; slot < worldsize; ++slot) {
    const troom* room = room_at(items, slot);
    if (!room) continue;
    n += 64 + room->roomname.size() + room->roomdescription.size();
    for (const auto& exit : room->dirfield)
      if (exit) n += 48 + exit->description.size() + exit->keywordlist.size();
    for (const auto& extra : room->roomextra)
      if (extra) n += 16 + extra->description.size() + extra->keywordlist.size();
  }
  return n + n / 4 + 2;
}

}  // namespace

std::string twldfile::savetext() {
  std::string text;
  text.reserve(textestimate(items));
  for (auto& item : items) {
    if (item && item->save(text) == 0) quelmarlog(0, "Error saving .wld file.\n");
  }
  text += "$\n";
  if (crlf) return withcrlf(text);
  return text;
}

void twldfile::syncbackup() {
  // Best effort: a backup that cannot be flushed does not stop the zone file being saved.
  syncfile(backupname(filename));
}

std::int16_t twldfile::save() {
  syncbackup();
  if (!writefile_atomic(filename, savetext())) quelmarlog(0, "Error saving .wld file.\n");
  return 1;
}
