// The zone file: reading every room record of a ".wld" file into the world table, after
// copying the file to its backup, with the checks across records; writing the table back.
#include "world/zonefile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "shell/log.h"
#include "world/atomicwrite.h"
#include "world/format.h"

namespace {

// The whole file, or false when it cannot be read.
bool readfile(const std::string& path, std::string& contents) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return false;
  contents = std::move(text).str();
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

std::int16_t twldfile::load() {
  std::string contents;
  if (!readfile(filename, contents)) quelmarlog(0, "Cannot open .wld file!\n");
  if (!writefile_atomic(backupname(filename), contents)) quelmarlog(0, "Cannot open .bak file!\n");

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
    if (zonenumber < 0) zonenumber = static_cast<std::int16_t>(r / 100);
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

std::string twldfile::savetext() {
  std::string text;
  for (auto& item : items) {
    if (item && item->save(text) == 0) quelmarlog(0, "Error saving .wld file.\n");
  }
  text += "$\n";
  return crlf ? withcrlf(text) : text;
}

std::int16_t twldfile::save() {
  if (!writefile_atomic(filename, savetext())) quelmarlog(0, "Error saving .wld file.\n");
  return 1;
}
