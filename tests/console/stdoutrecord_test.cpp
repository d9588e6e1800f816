// The record of the standard output stream: what it keeps and when, that it leaves the free
// heap figure alone, and the text the ordinary terminal gets from code page 437 bytes.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "console/console.h"
#include "console/headless.h"
#include "console/stdoutrecord.h"
#include "core/freeheap.h"

namespace {

using namespace std::string_literals;

TEST(stdoutrecord, KeepsTheStandardOutputFromItsStartOnly) {
  console::use_headless();
  console::stdout_write("Edit zone: ");
  EXPECT_EQ(console::stdout_recorded(), "") << "nothing is kept before a record starts";

  console::stdout_record();
  console::cputs("window output is no part of it");
  console::stdout_write("one\n");
  console::stdout_printf("%s %d\n", "two", 2);
  EXPECT_EQ(console::stdout_recorded(), "one\ntwo 2\n");

  console::stdout_record();  // a new record drops the old one
  console::stdout_write("three");
  EXPECT_EQ(console::stdout_recorded(), "three");

  console::stdout_forget();
  console::stdout_write("four");
  EXPECT_EQ(console::stdout_recorded(), "");

  console::stdout_record();
  console::stdout_write("five");
  console::use_headless();  // a fresh console starts without one
  EXPECT_EQ(console::stdout_recorded(), "");
}

// The heap figure after the log is taken while the record grows with the lines before it.
TEST(stdoutrecord, LeavesTheFreeHeapFigureAlone) {
  console::use_headless();
  const std::string line(5000, 'x');
  const unsigned long before = freeheap();
  console::stdout_record();
  for (int i = 0; i < 8; ++i) console::stdout_write(line);
  EXPECT_EQ(freeheap(), before);
  console::stdout_forget();
}

TEST(stdoutrecord, LocaleTextShowsEveryByteAsItsGlyph) {
  const struct {
    const char* name;
    std::string cp437;
    std::string utf8;
  } cases[] = {
      {"plain text and line ends", "Free memory\r\n", "Free memory\r\n"},
      {"box drawing and accents", "\xC9\xCD\xBB \x82t\xE9", "╔═╗ étΘ"},
      {"escape and other controls", "\x1b[2J\t\x07", "←[2J○•"},
      {"delete and the full block", "\x7f\xDB", "⌂█"},
  };
  // In the C locale only ASCII can be written: one printable stand-in a byte.
  std::setlocale(LC_CTYPE, "C");
  for (const auto& c : cases) {
    EXPECT_EQ(console::locale_text(c.cp437, true), c.utf8) << c.name;
    const std::string ascii = console::locale_text(c.cp437, false);
    for (unsigned char b : ascii) {
      EXPECT_TRUE((b >= 0x20 && b < 0x7F) || b == '\r' || b == '\n') << c.name << ": byte " << int(b);
    }
    EXPECT_EQ(ascii.size(), c.cp437.size()) << c.name << ": one stand-in a byte";
  }
}

}  // namespace
