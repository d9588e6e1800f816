// Reading and decoding the terminal's input. The escape delay lets the rest of a key's
// sequence arrive after its ESC; the UTF-8 delay the rest of a character after its lead byte.
#include "console/terminput.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace console {

namespace {

// Long enough that a loaded machine does not split a key's sequence after its ESC (which
// would give Esc and stray characters), short enough that Esc alone answers at once.
constexpr std::chrono::milliseconds escape_delay{100};
constexpr std::chrono::milliseconds utf8_delay{100};

}  // namespace

// Room for one read behind what an unfinished sequence leaves undecoded, and for a key for
// every byte of that.
term_input::term_input() {
  pending.reserve(2 * readsize);
  ready.reserve(2 * readsize);
}

void term_input::decode(bool settled, const input_charset& charset) {
  while (head < pending.size()) {
    const decoded d = decode_key(std::string_view(pending).substr(head), settled, charset);
    if (d.status == decode_status::incomplete) return;
    if (d.status == decode_status::key) ready.push_back(d.code);
    head += std::min(std::max<std::size_t>(d.length, 1), pending.size() - head);
  }
}

bool term_input::take(std::uint16_t& code) {
  if (next == ready.size()) return false;
  code = ready[next++];
  if (next == ready.size()) {
    ready.clear();  // keeps its room
    next = 0;
  }
  return true;
}

bool term_input::read() {
  // What is decoded goes; the rest moves to the front. Reads are called for once the keys
  // read before are all taken, so what is left is at most an unfinished sequence.
  pending.erase(0, head);
  head = 0;
  if (pending.size() + readsize > pending.capacity()) pending.clear();  // not a key's sequence
  const std::size_t old = pending.size();
  pending.resize(old + readsize);
  const ssize_t n = ::read(STDIN_FILENO, pending.data() + old, readsize);
  pending.resize(old + static_cast<std::size_t>(n > 0 ? n : 0));
  if (n > 0) {
    last_input = steady::now();
    return true;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  return false;
}

int term_input::settle_timeout() const {
  if (head >= pending.size()) return -1;
  const auto delay = static_cast<unsigned char>(pending[head]) == 0x1B ? escape_delay : utf8_delay;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(last_input + delay - steady::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

term_input::woke term_input::wait(int wake_fd, int timeout_ms) const {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_fd, POLLIN, 0}};
  const int n = poll(fds, 2, timeout_ms);
  if (n < 0) return woke::event;  // interrupted by a signal: its flag tells what
  if (n == 0) return woke::timeout;
  if (fds[1].revents != 0) return woke::event;
  if (fds[0].revents != 0) return woke::input;
  return woke::event;
}

}  // namespace console
