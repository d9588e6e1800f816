// The line reader: the lines it hands out as views of the text as it stands, and what their
// content is with the carriage returns of their ends.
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

void PrintTo(const linecase& c, std::ostream* os) { *os << c.name; }

class linereading : public ::testing::TestWithParam<linecase> {};

TEST_P(linereading, handsouteverylineonce) {
  const linecase& c = GetParam();
  linereader views(c.contents);
  EXPECT_EQ(views.crlf(), c.crlf);
  std::vector<std::string> got;
  std::string_view view;
  const char* after = nullptr;  // where the last view ended
  std::string raw;
  while (views.nextline(view)) {
    raw += view;
    // Lines follow each other in the buffer: the reader of a description copies runs of them.
    if (after != nullptr) {
      EXPECT_EQ(view.data(), after);
    }
    after = view.data() + view.size();
    // A view is the line as it stands; its content, with a plain "\n" end, is the line.
    got.push_back(std::string(linecontent(view)) + (view.back() == '\n' ? "\n" : ""));
  }
  EXPECT_FALSE(views.nextline(view));
  EXPECT_EQ(got, c.lines);
  EXPECT_EQ(raw, c.contents) << "the views together are the text";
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

TEST(linereader, positionsandborrowedtext) {
  const std::string text = "one\r\ntwo\nthree";
  linereader in(linereader::borrowed{}, text);
  std::string_view line;
  ASSERT_TRUE(in.nextline(line));
  EXPECT_EQ(line.data(), text.data()) << "a borrowed text is read where it lies";
  EXPECT_EQ(in.position(), 5u);
  ASSERT_TRUE(in.nextline(line));
  EXPECT_EQ(line, "two\n");
  in.seek(5);
  ASSERT_TRUE(in.nextline(line));
  EXPECT_EQ(line, "two\n");
  ASSERT_TRUE(in.nextline(line));
  EXPECT_EQ(line, "three");
  EXPECT_FALSE(in.nextline(line));
}

TEST(linereader, linecontent) {
  const std::pair<const char*, const char*> cases[] = {
      {"a\n", "a"}, {"a\r\n", "a"}, {"a\r\r\n", "a\r"}, {"a\r", "a\r"}, {"a", "a"}, {"\n", ""}, {"\r\n", ""}, {"", ""},
  };
  for (const auto& [line, content] : cases) EXPECT_EQ(linecontent(line), content) << '"' << line << '"';
}
