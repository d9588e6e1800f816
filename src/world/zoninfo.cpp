// Reading the first lines of a ".zon" file: the zone's number, name and room numbers.
#include "world/zoninfo.h"

#include <array>
#include <cctype>
#include <charconv>
#include <vector>

#include "world/room.h"

namespace {

// The lines that count, as the servers' get_line returns them: without their line end, the
// empty ones and those that begin with "*" passed over. At most `most` of them.
std::vector<std::string_view> countedlines(std::string_view text, std::size_t most) {
  std::vector<std::string_view> lines;
  while (!text.empty() && lines.size() < most) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos || line.front() == '*') continue;
    lines.push_back(line);
  }
  return lines;
}

// The whole numbers at the start of a line, as sscanf's " %d %d %d %d" takes them: up to four.
int leadingnumbers(std::string_view line, std::array<long, 4>& numbers) {
  int count = 0;
  const char* p = line.data();
  const char* end = line.data() + line.size();
  while (count < 4) {
    while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (p < end && *p == '+') ++p;
    long value = 0;
    const auto [next, error] = std::from_chars(p, end, value);
    if (error != std::errc() || next == p) break;
    numbers[static_cast<std::size_t>(count++)] = value;
    p = next;
  }
  return count;
}

std::string withouttilde(std::string_view line) {
  const std::size_t tilde = line.find('~');
  return std::string(line.substr(0, tilde));
}

bool roomnumber(long n) { return n >= 0 && n <= maxroomnumber; }

}  // namespace

std::optional<zoninfo> readzoninfo(std::string_view text, std::string* why) {
  auto fail = [why](std::string reason) -> std::optional<zoninfo> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  const std::vector<std::string_view> lines = countedlines(text, 4);
  zoninfo zone;
  if (lines.empty() || lines[0].front() != '#') return fail("it does not begin with the zone's number (#30)");
  std::array<long, 4> number{};
  if (leadingnumbers(lines[0].substr(1), number) < 1) return fail("it does not begin with the zone's number (#30)");
  zone.number = static_cast<std::int32_t>(number[0]);

  std::array<long, 4> n{};
  if (lines.size() >= 4 && leadingnumbers(lines[3], n) == 4) {
    // tbaMUD: builders, name, then the bottom and top.
    zone.name = withouttilde(lines[2]);
    zone.bottom = static_cast<std::int32_t>(n[0]);
    zone.top = static_cast<std::int32_t>(n[1]);
  } else if (lines.size() >= 3 && leadingnumbers(lines[2], n) == 4) {
    // CircleMUD 3.1 (and tbaMUD's reader for a zone without a builders line).
    zone.name = withouttilde(lines[1]);
    zone.bottom = static_cast<std::int32_t>(n[0]);
    zone.top = static_cast<std::int32_t>(n[1]);
  } else if (lines.size() >= 3 && leadingnumbers(lines[2], n) == 3) {
    // CircleMUD 3.0 and 2.20: the top alone.
    zone.name = withouttilde(lines[1]);
    zone.top = static_cast<std::int32_t>(n[0]);
  } else {
    return fail("no line of its room numbers follows the zone's name");
  }
  if ((zone.bottomgiven() && !roomnumber(n[0])) || !roomnumber(zone.bottomgiven() ? n[1] : n[0]))
    return fail("its room numbers are not between 0 and " + std::to_string(maxroomnumber));
  if (zone.bottom > zone.top)
    return fail("its bottom " + std::to_string(zone.bottom) + " is above its top " + std::to_string(zone.top));
  return zone;
}
