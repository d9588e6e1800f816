// The end of a run whose terminal went away or that was told to stop: the rescue, the
// terminal restored, one line on the standard error stream.
#include "shell/abandon.h"

#include <unistd.h>

#include <algorithm>

#include "console/terminal.h"
#include "core/fd.h"
#include "shell/rescue.h"
#include "world/zonefile.h"

namespace {

// Control bytes of a line for a terminal that is no longer ours become '?': the line may
// name a file after the user's own answer, which the line input takes with Esc and all.
std::string plainline(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  for (char& c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) c = '?';
  }
  return text + "\n";
}

}  // namespace

std::string rescueonabandon(twldfile& zone, const zonelock& lock) {
  try {
    const std::string text = zone.savetext();
    if (nothingtorescue(zone, lock, text)) return {};
    return "quelmar: " + rescuemessage(writerescue(zone.filename, text));
  } catch (...) {
    return "quelmar: the zone as edited could not be rescued.";
  }
}

int abandonrun(const std::string& line) {
  console::close_terminal();
  // A terminal that hung up takes nothing: there is no one to tell then.
  // One line a zone rescued (a world's zones each have theirs).
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t end = std::min(line.size(), line.find('\n', at));
    if (end > at) writeall(STDERR_FILENO, plainline(line.substr(at, end - at)));
    at = end + 1;
  }
  return 1;
}
