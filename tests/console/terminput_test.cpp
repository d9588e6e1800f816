// The terminal's input reader, with a pipe standing in for standard input: a key's bytes that
// come in more than one read are one key, an ESC waits the escape delay for what may follow
// (ESCDELAY's), the late rest of a sequence after it types nothing, and ESC with a letter is
// Alt with it, not Esc and the letter.
#include "console/terminput.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

using console::term_input;

// Standard input replaced by the read end of a pipe while it lives.
class pipedstdin {
 public:
  pipedstdin() {
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    saved = ::dup(STDIN_FILENO);
    ::dup2(fds[0], STDIN_FILENO);
  }
  ~pipedstdin() {
    ::dup2(saved, STDIN_FILENO);
    ::close(saved);
    ::close(fds[0]);
    ::close(fds[1]);
  }
  void send(std::string_view bytes) { ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }

 private:
  int fds[2] = {-1, -1};
  int saved = -1;
};

// Sends each piece in a read of its own and decodes, unsettled, after each; the keys taken.
std::vector<std::uint16_t> readinpieces(const std::vector<std::string_view>& pieces, term_input& in) {
  pipedstdin stdinpipe;
  std::vector<std::uint16_t> keys;
  for (std::string_view piece : pieces) {
    stdinpipe.send(piece);
    EXPECT_TRUE(in.read());
    in.decode(false, {});
    for (std::uint16_t k = 0; in.take(k);) keys.push_back(k);
  }
  return keys;
}

TEST(TermInput, KeysSplitOverReadsStayWhole) {
  struct splitcase {
    const char* name;
    std::vector<std::string_view> pieces;
    std::vector<std::uint16_t> keys;
  };
  const std::vector<splitcase> cases = {
      {"a cursor key after its ESC", {"\x1b", "[A"}, {0x4800}},
      {"Ctrl+Left in three reads", {"\x1b[", "1;5", "D"}, {0x7300}},
      {"Alt+x: ESC, then the letter", {"\x1b", "x"}, {0x2D00}},
      {"Alt+x in one read, then a letter", {"\x1bxq"}, {0x2D00, 0x1071}},
  };
  for (const splitcase& c : cases) {
    term_input in;
    EXPECT_EQ(readinpieces(c.pieces, in), c.keys) << c.name;
  }
}

// ESCDELAY in milliseconds, as ncurses reads it; 25 ms where it is unset or not a number.
TEST(TermInput, TheEscapeDelayFollowsEscdelay) {
  struct delaycase {
    const char* value;
    int ms;
  };
  const delaycase cases[] = {
      {nullptr, 25}, {"", 25}, {"0", 0}, {"10", 10}, {"250", 250}, {"10000", 10000},
      {"10001", 25}, {"-5", 25}, {"20ms", 25}, {"99999999999999999999", 25},
  };
  for (const delaycase& c : cases) EXPECT_EQ(console::escape_delay_of(c.value).count(), c.ms) << (c.value ? c.value : "unset");
}

TEST(TermInput, AnEscWaitsTheEscapeDelayThenIsEsc) {
  for (const int delay : {25, 300}) {
    term_input in;
    in.set_escape_delay(std::chrono::milliseconds(delay));
    EXPECT_TRUE(readinpieces({"\x1b"}, in).empty());
    // Measured from the read just made.
    const int left = in.settle_timeout();
    EXPECT_GT(left, delay / 2) << delay;
    EXPECT_LE(left, delay) << delay;
    in.decode(true, {});
    std::uint16_t k = 0;
    ASSERT_TRUE(in.take(k));
    EXPECT_EQ(k, 0x011B);
    EXPECT_EQ(in.settle_timeout(), -1);
  }
}

// A sequence whose ESC the delay took alone as Esc: its rest, come late, types nothing; what
// comes after that, or anything but such a rest, is keys as ever.
TEST(TermInput, TheLateRestOfASequenceIsDropped) {
  struct tailcase {
    const char* name;
    std::string_view rest;
    std::vector<std::uint16_t> keys;  // after the Esc
  };
  const std::vector<tailcase> cases = {
      {"a cursor key's rest", "[A", {}},
      {"an SS3 key's rest, then a letter", "OPq", {0x1071}},
      {"a modified key's rest, then Down", "[1;5D\x1b[B", {0x5000}},
      {"a letter", "q", {0x1071}},
      {"a cursor key", "\x1b[A", {0x4800}},
  };
  for (const tailcase& c : cases) {
    term_input in;
    pipedstdin stdinpipe;
    stdinpipe.send("\x1b");
    ASSERT_TRUE(in.read());
    in.decode(false, {});
    in.decode(true, {});  // the delay has passed
    std::vector<std::uint16_t> keys;
    std::uint16_t k = 0;
    ASSERT_TRUE(in.take(k)) << c.name;
    EXPECT_EQ(k, 0x011B) << c.name;
    stdinpipe.send(c.rest);
    ASSERT_TRUE(in.read());
    in.decode(false, {});
    in.decode(true, {});
    while (in.take(k)) keys.push_back(k);
    EXPECT_EQ(keys, c.keys) << c.name;
  }
}

TEST(TermInput, ASequenceCutOffIsDroppedWhole) {
  term_input in;
  EXPECT_TRUE(readinpieces({"\x1b[1;"}, in).empty());
  in.decode(true, {});
  std::uint16_t k = 0;
  EXPECT_FALSE(in.take(k)) << "no Esc and no characters from a cut-off sequence";
  EXPECT_EQ(in.settle_timeout(), -1);
}

}  // namespace
