// Numbers typed by the user.
#include "core/number.h"

#include <limits>

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::int32_t leadingnumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && blank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // One past the largest 32-bit value, so that 2147483648, the magnitude of the smallest one,
  // survives until the sign is applied.
  constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t value = 0;
  for (; i < text.size() && digit(text[i]); ++i) {
    value = value * 10 + (text[i] - '0');
    // Capping after each digit keeps the next value * 10 + 9 well inside 64 bits, however many
    // digits follow.
    if (value > limit) value = limit;
  }
  if (negative) value = -value;
  // Only a positive value can still be out of range here: "2147483648" becomes 2147483647.
  if (value > std::numeric_limits<std::int32_t>::max()) value = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> wholenumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && blank(text[i])) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t digits = i;
  while (i < text.size() && digit(text[i])) ++i;
  if (i == digits) return std::nullopt;
  while (i < text.size() && blank(text[i])) ++i;
  if (i != text.size()) return std::nullopt;
  // Range is no ground for refusal: "99999999999" passes the checks above and comes back as
  // 2147483647.
  return leadingnumber(text);
}
