// The keys typed on the terminal: the bytes read from standard input, turned into key codes
// by decode_key, with the delays after which an unfinished sequence counts as complete, and
// the late rest of a sequence whose ESC was taken alone dropped.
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

  // How long an unfinished sequence after an ESC waits for its rest (see escape_delay_of).
  void set_escape_delay(std::chrono::milliseconds delay) { escape_delay = delay; }
  // Decodes the bytes read so far into keys; `settled` resolves an unfinished sequence.
  void decode(bool settled, const input_keys& keys);
  // Takes the next decoded key; false when there is none.
  bool take(std::uint16_t& code);
  // Whether the terminal's answer to the keyboard protocol's query has come since this was
  // last asked.
  bool take_keyboard_answer();
  // Keys are already there: decoded and not taken, or bytes standard input has ready now.
  bool waiting() const;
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
  std::chrono::milliseconds escape_delay;
  // An ESC the delay settled as Esc, and when it came: the bytes of the next read may be the
  // late rest of its sequence.
  bool tail_watch = false;
  steady::time_point escape_at{};
  bool keyboard_answered = false;
};

// The escape delay the ESCDELAY variable asks for (milliseconds, as ncurses reads it), 0 to
// 10000; 25 ms where it is unset or anything else.
std::chrono::milliseconds escape_delay_of(const char* value);

}  // namespace console
