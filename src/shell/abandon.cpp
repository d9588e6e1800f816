// The end of a run whose terminal went away or that was told to stop: the registered rescue,
// the terminal restored, one line on the standard error stream, the exit.
#include "shell/abandon.h"

#include <unistd.h>

#include <utility>

#include "console/terminal.h"
#include "core/log.h"

namespace {

std::function<std::string()>& rescueslot() {
  static std::function<std::string()> rescue;
  return rescue;
}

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

void writeall(int fd, const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n <= 0) return;  // a terminal that hung up takes nothing: there is no one to tell
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace

std::function<std::string()> set_abandon_rescue(std::function<std::string()> rescue) {
  return std::exchange(rescueslot(), std::move(rescue));
}

[[noreturn]] void quelmar_abandon(int code) {
  // Taken out first: whatever happens inside, it runs at most once.
  const std::function<std::string()> rescue = std::exchange(rescueslot(), nullptr);
  std::string line;
  if (rescue) {
    try {
      line = rescue();
    } catch (...) {
      line = "quelmar: the zone as edited could not be rescued.";
    }
  }
  console::close_terminal();
  if (!line.empty()) writeall(STDERR_FILENO, plainline(line));
  quelmar_exit(code);
}
