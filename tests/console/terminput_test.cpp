// The terminal's input reader, with a pipe standing in for standard input: a key's bytes that
// come in more than one read are one key, an ESC waits the escape delay for what may follow,
// and ESC with a letter is Alt with it, not Esc and the letter.
#include "console/terminput.h"

#include <gtest/gtest.h>
#include <unistd.h>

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

TEST(TermInput, AnEscWaitsTheEscapeDelayThenIsEsc) {
  term_input in;
  EXPECT_TRUE(readinpieces({"\x1b"}, in).empty());
  // Measured from the read just made: well over the old 25 ms, at most 100 ms.
  const int left = in.settle_timeout();
  EXPECT_GT(left, 50);
  EXPECT_LE(left, 100);
  in.decode(true, {});
  std::uint16_t k = 0;
  ASSERT_TRUE(in.take(k));
  EXPECT_EQ(k, 0x011B);
  EXPECT_EQ(in.settle_timeout(), -1);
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
