// The final save with its checks (changed or deleted since the start, read-only) and the
// rescue file where the zone file is not written.
#include "shell/savezone.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "core/log.h"
#include "core/vformat.h"
#include "shell/rescue.h"
#include "shell/zonelock.h"
#include "world/zonefile.h"

namespace {

// A zone file that is there and that nobody may write (no write bit at all, which even an
// administrator's run respects), or that this user may not write.
bool readonly(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

// Collects what it tells the log.
struct teller {
  std::string told;
  void tell(const std::string& message) {
    quelmarlog(1, message);
    told += message;
  }
  twldfile& zone;
  const zonelock& lock;
  // The zone as edited to its rescue file, unless the zone file holds it as it is.
  void rescue() {
    const std::string text = zone.savetext();
    if (!nothingtorescue(zone, lock, text)) tell(rescuemessage(writerescue(zone.filename, text)));
  }
};

}  // namespace

std::string savezone(twldfile& zone, const zonelock& lock) {
  bool saved = false;
  return savezone(zone, lock, {}, saved);
}

std::string savezone(twldfile& zone, const zonelock& lock, const std::function<writeresult()>& backup, bool& saved) {
  saved = false;
  const std::string& name = zone.filename;
  teller report{{}, zone, lock};
  const zonelock::change change = lock.since(name, zone.readbytes());
  if (change == zonelock::change::unreadable) {
    report.tell(unreadablemessage(name));
    report.rescue();
    return report.told;
  }
  if (change == zonelock::change::changed) {
    report.tell(logformat("%s was changed by another program during editing; it was left as it is.\n", name.c_str()));
    report.rescue();
    return report.told;
  }
  const bool deleted = change == zonelock::change::deleted;
  if (readonly(name)) {
    report.tell(logformat("%s is read-only; it was left as it is.\n", name.c_str()));
    report.rescue();
    return report.told;
  }
  // Where the zone file is a link that stayed, the file it leads to is what was deleted, and
  // what is written anew.
  const std::string target = writtenpath(name);
  auto deletion = [&](const char* then) {
    if (target == name) return logformat("%s was deleted during editing%s.\n", name.c_str(), then);
    return logformat("%s leads to %s, which was deleted during editing%s.\n", name.c_str(), target.c_str(), then);
  };
  if (backup) {
    if (const writeresult made = backup(); !made) {
      report.tell(logformat("%s could not be backed up; it was left as it is.\n", name.c_str()) +
                  made.reason(backupname(name)) + "\n");
      report.rescue();
      return report.told;
    }
  }
  const writeresult written = zone.writezone();
  if (!written) {
    if (deleted) report.tell(deletion(""));
    report.tell("Error saving .wld file.\n" + written.reason(name) + "\n");
    report.rescue();
    return report.told;
  }
  saved = true;
  if (deleted) report.tell(deletion("; it was written anew"));
  // The end screen names every file written.
  if (const std::string why = written.unflushed(); !why.empty())
    report.tell(logformat("%s was saved, but its directory could not be flushed to the disk:\n%s\n", name.c_str(),
                          why.c_str()));
  else
    report.tell(logformat("%s was saved.\n", name.c_str()));
  return report.told;
}
