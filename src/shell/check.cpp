// The check of a zone file without editing it: the reader's fatal message ends the reading
// where it stands, and the messages of the log are what the check prints.
#include "shell/check.h"

#include "core/fatal.h"
#include "core/log.h"
#include "world/zonecheck.h"
#include "world/zonefile.h"

std::string checkzone(const std::string& path) {
  logreset();
  std::string leftout;  // a fatal message that no longer fitted in a full log
  std::string linkreport;
  try {
    twldfile zone(path);
    zone.loadtext(zone.readtext());
    // The exits between the rooms read: lines of their own after the reader's messages.
    linkreport = zonecheckreport(zone.items, zone.zonenumber);
  } catch (const fatalerror& fatal) {
    // The fatal message is the log's last one: nothing after it would have been read.
    if (!fatal.inlog()) leftout = fatal.message();
  }
  std::string messages = logtext();
  // Even then it says why reading stopped.
  if (!leftout.empty()) {
    if (!messages.empty() && messages.back() != '\n') messages += '\n';
    messages += leftout;
  }
  logreset();
  if (!linkreport.empty() && !messages.empty() && messages.back() != '\n') messages += '\n';
  return messages + linkreport;
}

int runcheck(const std::string& path, std::FILE* out) {
  std::string messages = checkzone(path);
  if (messages.empty()) return 0;
  // A few messages come without a line end of their own.
  if (messages.back() != '\n') messages += '\n';
  std::fwrite(messages.data(), 1, messages.size(), out);
  std::fflush(out);
  return 1;
}
