// The line reader: the lines it hands out, as copies and as views, and what it makes of
// carriage returns.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "world/format.h"

namespace {

struct linecase {
  const char* name;
  std::string contents;
  std::vector<std::string> lines;
  bool crlf;
};

class linereading : public ::testing::TestWithParam<linecase> {};

TEST_P(linereading, handsouteverylineonce) {
  const linecase& c = GetParam();
  linereader copies(c.contents);
  linereader views(c.contents);
  EXPECT_EQ(copies.crlf(), c.crlf);
  std::vector<std::string> got;
  std::string line;
  std::string_view view;
  const char* after = nullptr;  // where the last view ended
  while (copies.getline(line)) {
    ASSERT_TRUE(views.nextline(view));
    EXPECT_EQ(view, line);
    // Lines follow each other in the buffer: the reader of a description copies runs of them.
    if (after != nullptr) {
      EXPECT_EQ(view.data(), after);
    }
    after = view.data() + view.size();
    got.push_back(line);
  }
  EXPECT_FALSE(views.nextline(view));
  EXPECT_TRUE(copies.eof());
  EXPECT_EQ(got, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    contents, linereading,
    ::testing::Values(
        linecase{"empty", "", {}, false},
        linecase{"unix", "a\n\nb\n", {"a\n", "\n", "b\n"}, false},
        linecase{"lastlinewithoutend", "a\nb", {"a\n", "b"}, false},
        linecase{"dos", "a\r\n\r\nb\r\n", {"a\n", "\n", "b\n"}, true},
        linecase{"dosfromthesecondlineon", "a\nb\r\n", {"a\n", "b\n"}, false},
        // Only the "\r" right before a "\n" goes; any other stays text.
        linecase{"twocarriagereturns", "a\r\r\nb\r\n", {"a\r\n", "b\n"}, true},
        linecase{"carriagereturninaline", "a\rb\nc\n", {"a\rb\n", "c\n"}, false},
        linecase{"carriagereturnlast", "a\r\nb\r", {"a\n", "b\r"}, true},
        linecase{"onlyacarriagereturn", "\r", {"\r"}, false},
        linecase{"emptydosline", "\r\n", {"\n"}, true}),
    [](const ::testing::TestParamInfo<linecase>& info) { return std::string(info.param.name); });

}  // namespace
