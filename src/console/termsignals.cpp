// The signal flags of the terminal backend and the wake pipe the handlers write to.
#include "console/termsignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace console {

namespace {

volatile std::sig_atomic_t stop_signal = 0;  // a stopping signal arrived: its number
volatile std::sig_atomic_t resized = 0;      // SIGWINCH
volatile std::sig_atomic_t continued = 0;    // SIGCONT: the screen may have been disturbed
volatile std::sig_atomic_t suspend = 0;      // SIGTSTP: stop, the terminal given back first
int wake_write_end = -1;                     // write end of the pipe the key wait watches

void on_signal(int sig) {
  // The write below may change errno, which the interrupted code may be about to test, as send()
  // does after its own write.
  const int saved = errno;
  if (sig == SIGWINCH)
    resized = 1;
  else if (sig == SIGCONT)
    continued = 1;
  else if (sig == SIGTSTP)
    suspend = 1;
  else
    stop_signal = sig;
  // The flag is set before the byte goes out, so whoever the byte wakes finds it. A full pipe
  // drops the byte without harm: it wakes the poll already.
  if (wake_write_end >= 0) {
    const char byte = 0;
    [[maybe_unused]] ssize_t r = write(wake_write_end, &byte, 1);
  }
  errno = saved;
}

bool take(volatile std::sig_atomic_t& flag) {
  if (flag == 0) return false;
  // Cleared before the caller acts, so a signal that comes meanwhile is seen next time; several
  // before one take count as one.
  flag = 0;
  return true;
}

}  // namespace

std::string term_signals::install() {
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return std::string("cannot set up the terminal: ") + std::strerror(errno);
  wake_read = fds[0];
  wake_write = fds[1];
  wake_write_end = wake_write;
  stop_signal = 0;
  resized = 0;
  continued = 0;
  suspend = 0;

  struct sigaction stop {}, event {}, ignore {};
  stop.sa_handler = event.sa_handler = on_signal;
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&stop.sa_mask);
  sigemptyset(&event.sa_mask);
  sigemptyset(&ignore.sa_mask);
  // Stopping signals go without SA_RESTART, so a write blocked in send() returns and
  // stop_pending() gets checked.
  event.sa_flags = SA_RESTART;
  std::size_t n = 0;
  // n runs on through the three calls, pairing each signal with its old action at one index for
  // restore().
  auto take_over = [&](const auto& signals, const struct sigaction& action) {
    for (int sig : signals) {
      signal_numbers[n] = sig;
      sigaction(sig, &action, &old_actions[n]);
      ++n;
    }
  };
  take_over(stopping, stop);
  take_over(events, event);
  take_over(ignored, ignore);
  installed = true;
  return {};
}

void term_signals::restore() {
  if (installed) {
    // The old actions return before the pipe closes, so on_signal cannot write to a closed
    // descriptor.
    for (std::size_t i = 0; i < count; ++i) sigaction(signal_numbers[i], &old_actions[i], nullptr);
    installed = false;
  }
  if (wake_write_end == wake_write) wake_write_end = -1;
  if (wake_read >= 0) ::close(wake_read);
  if (wake_write >= 0) ::close(wake_write);
  wake_read = wake_write = -1;
}

void term_signals::drain() const {
  char sink[64];
  // The pipe is non-blocking, so the read fails once it is empty. handle_events drains before
  // testing flags: a later signal leaves its byte for the next wait.
  while (wake_read >= 0 && read(wake_read, sink, sizeof sink) > 0) {
  }
}

bool term_signals::stop_requested() const { return stop_pending(); }
bool term_signals::take_suspend() { return take(suspend); }
bool term_signals::take_continued() { return take(continued); }
bool term_signals::take_resized() { return take(resized); }
void term_signals::mark_continued() { continued = 1; }

// Stays set until the next install(), so each later check also ends the run.
bool stop_pending() { return stop_signal != 0; }

}  // namespace console
