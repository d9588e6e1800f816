// Reading and decoding the terminal's input. The escape delay lets the rest of a key's
// sequence arrive after its ESC; the UTF-8 delay the rest of a character after its lead byte.
#include "console/terminput.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "console/console.h"

namespace console {

namespace {

// Short enough that Esc alone answers without a wait one notices (where the terminal cannot
// send it as a sequence of its own). Should a loaded machine split a key's sequence after its
// ESC anyway, the rest that follows within late_tail is dropped, not typed.
constexpr std::chrono::milliseconds default_escape_delay{25};
constexpr std::chrono::milliseconds late_tail{100};
constexpr std::chrono::milliseconds utf8_delay{100};
constexpr long longest_escape_delay = 10000;

}  // namespace

std::chrono::milliseconds escape_delay_of(const char* value) {
  if (value == nullptr || *value == '\0') return default_escape_delay;
  long ms = 0;
  for (const char* c = value; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return default_escape_delay;
    ms = ms * 10 + (*c - '0');
    if (ms > longest_escape_delay) return default_escape_delay;
  }
  return std::chrono::milliseconds(ms);
}

// Room for one read behind what an unfinished sequence leaves undecoded, and for a key for
// every byte of that.
term_input::term_input() : escape_delay(default_escape_delay) {
  pending.reserve(2 * readsize);
  ready.reserve(2 * readsize);
}

void term_input::decode(bool settled, const input_keys& keys) {
  while (head < pending.size()) {
    const std::string_view rest = std::string_view(pending).substr(head);
    const decoded d = tail_watch ? decode_after_escape(rest, settled, keys) : decode_key(rest, settled, keys);
    if (d.status == decode_status::incomplete) return;
    tail_watch = false;
    if (d.status == decode_status::key) ready.push_back(d.code);
    if (d.status == decode_status::keyboard_flags) keyboard_answered = true;
    // An ESC alone at the end of what came, settled as Esc: what comes next may be the rest.
    if (settled && d.status == decode_status::key && d.code == key::esc && rest.size() == 1) {
      tail_watch = true;
      escape_at = last_input;
    }
    head += std::min(std::max<std::size_t>(d.length, 1), pending.size() - head);
  }
}

bool term_input::take_keyboard_answer() { return std::exchange(keyboard_answered, false); }

bool term_input::waiting() const {
  if (next < ready.size()) return true;
  pollfd fd = {STDIN_FILENO, POLLIN, 0};
  return poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN) != 0;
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
    if (tail_watch && last_input - escape_at > late_tail) tail_watch = false;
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
