// The keys typed on the terminal: the bytes read from standard input, turned into key codes
// by decode_key, with the delays after which an unfinished sequence counts as complete.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>
#include <string>

#include "console/keydecode.h"

namespace console {

// Its buffers are taken once, when it is made, and never grow: what a run holds of the heap
// does not depend on how fast keys come (a burst of typing or a paste).
class term_input {
 public:
  enum class woke { input, timeout, event };

  term_input();

  // Decodes the bytes read so far into keys; `settled` resolves an unfinished sequence.
  void decode(bool settled, const input_charset& charset);
  // Takes the next decoded key; false when there is none.
  bool take(std::uint16_t& code);
  // Reads what standard input has; false at its end (also when the terminal hung up).
  bool read();
  // Milliseconds until the unfinished sequence read counts as settled; -1 when none is.
  int settle_timeout() const;
  // Waits until standard input has bytes, the wake pipe a byte, or timeout_ms (-1: no end)
  // have passed.
  woke wait(int wake_fd, int timeout_ms) const;

 private:
  using steady = std::chrono::steady_clock;

  static constexpr std::size_t readsize = 4096;

  std::string pending;                // bytes read; those from head on are not decoded yet
  std::size_t head = 0;
  std::vector<std::uint16_t> ready;  // keys decoded; those from next on are not taken yet
  std::size_t next = 0;
  steady::time_point last_input{};
};

}  // namespace console
