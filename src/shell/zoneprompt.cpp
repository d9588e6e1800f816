// The answer to the zone prompt, typed or given on the command line. Console positions are
// 1-based and relative to the current window.
#include "shell/zoneprompt.h"

#include "console/console.h"

bool endsstartup(std::uint16_t key) { return (key & 0xFF) == (console::key::ctrl_c & 0xFF); }

std::optional<std::string> answerzone(const std::optional<std::string>& given) {
  if (!given) return console::cgets(static_cast<int>(zoneanswerlength) + 1, endsstartup);
  // The line input echoes each character it takes the same way.
  console::cputs(*given);
  return *given;
}

std::string zonefilename(const std::string& answer) {
  constexpr std::string_view suffix = ".wld";
  // An area file of Merc, ROM or Envy is named whole ("midgaard.are").
  if (answer.ends_with(suffix) || answer.ends_with(".are")) return answer;
  return answer + std::string(suffix);
}
