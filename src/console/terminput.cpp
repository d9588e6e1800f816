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

void term_input::decode(bool settled, const input_charset& charset) {
  while (!pending.empty()) {
    const decoded d = decode_key(pending, settled, charset);
    if (d.status == decode_status::incomplete) return;
    if (d.status == decode_status::key) ready.push_back(d.code);
    pending.erase(0, std::max<std::size_t>(d.length, 1));
  }
}

bool term_input::take(std::uint16_t& code) {
  if (ready.empty()) return false;
  code = ready.front();
  ready.pop_front();
  return true;
}

bool term_input::read() {
  char buffer[4096];
  const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
  if (n > 0) {
    pending.append(buffer, static_cast<std::size_t>(n));
    last_input = steady::now();
    return true;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  return false;
}

int term_input::settle_timeout() const {
  if (pending.empty()) return -1;
  const auto delay = static_cast<unsigned char>(pending[0]) == 0x1B ? escape_delay : utf8_delay;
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
