// The answer to the zone prompt, typed or given on the command line. Console positions are
// 1-based and relative to the current window.
#include "shell/zoneprompt.h"

#include "console/console.h"

std::string answerzone(const std::optional<std::string>& given) {
  if (!given) return console::cgets(static_cast<int>(zoneanswerlength) + 1);
  // The line input echoes each character it takes the same way.
  console::cputs(*given);
  return *given;
}
