// Numbers typed by the user: the leading number and the whole number.
#include "core/number.h"

#include <gtest/gtest.h>

namespace {

TEST(LeadingNumber, ReadsSignAndDigitsAndStopsAtTheRest) {
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"3005", 3005},       {"  3005", 3005},     {"-12", -12},          {"+7", 7},
      {"12ab", 12},         {"abc", 0},           {"", 0},               {"- 5", 0},
      {"99999999999", 2147483647},                {"-99999999999", -2147483647 - 1},
  };
  for (const auto& c : cases) EXPECT_EQ(leadingnumber(c.text), c.value) << '"' << c.text << '"';
}

// Only a text that is a number and nothing else is one: what a typo leaves after the digits,
// or a word, is no number at all.
TEST(WholeNumber, IsTheNumberOnlyWhenNothingButBlanksSurroundsIt) {
  const struct {
    const char* text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"3031", 3031},  {" 3031 ", 3031},      {"-1", -1},           {"+7", 7},      {"0", 0},
      {"30x1", {}},    {"3001x", {}},         {"abc", {}},          {"", {}},       {"   ", {}},
      {"-", {}},       {"- 5", {}},           {"30 31", {}},        {"x30", {}},
      {"99999999999", 2147483647},
  };
  for (const auto& c : cases) EXPECT_EQ(wholenumber(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
