// The pseudo-terminal driver for end-to-end tests: starts a program on the slave side of a
// pseudo-terminal, feeds what it writes to libvterm and reads the emulated screen back.
// Screen positions are 1-based columns and rows.
#include "support/pty.h"

#include "console/cp437.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

// Two kinds of run share the environment and exit-code helpers here: a session on a
// pseudo-terminal and run_plain on pipes with no terminal. In a session, output is moved by pump
// and drain from the master through feed into the emulator, and the screen readers see what has
// been moved so far. Sending first notes how much the program has read and how often it has slept;
// wait_idle compares those marks with /proc to tell that the input was taken and the next key is
// awaited. Once the program is reaped its exit code stays in code, and that value stops further
// signals and waits on the process id.
extern char** environ;

namespace pty {

namespace {

using steady = std::chrono::steady_clock;

// Rounds up, so 0.3 ms left gives 1 and a poll still sleeps; 0 means that the deadline has passed.
int ms_left(steady::time_point end) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - steady::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}


// ANSI colour number -> PC palette colour (ANSI 1 is red, PC 4).
int ansi_to_pc(int ansi) {
  // The two orders differ by swapping the red and blue bits, so 1 and 4 change places, as do 3 and
  // 6.
  static constexpr int order[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // Bit 8, the bright half, is carried over: ANSI 9 becomes 4 + 8 = 12.
  return order[ansi & 7] + (ansi & 8);
}

// The environment of the program: ours, less what would change how a terminal program
// sizes or decodes itself, plus the session's settings.
std::vector<std::string> child_environment(const options& o) {
  // An entry without a value removes the variable; one with a value replaces what was inherited.
  std::vector<std::pair<std::string, std::optional<std::string>>> changes = {
      {"TERM", o.term.empty() ? std::nullopt : std::optional<std::string>(o.term)},
      {"LANG", o.locale},
      {"LC_ALL", o.locale},
      {"LINES", std::nullopt},
      {"COLUMNS", std::nullopt},
      {"ESCDELAY", std::nullopt},
      {"TMUX", std::nullopt},
      {"STY", std::nullopt},
  };
  // The caller's settings go last so that they win: the loop below erases an earlier entry of the
  // same name before adding the later one.
  changes.insert(changes.end(), o.env.begin(), o.env.end());
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry = *e;
    const std::string_view name = entry.substr(0, entry.find('='));
    // Inherited LC_ variables go whatever their name, since one for a single category could
    // otherwise survive beside the session's locale.
    bool changed = name.starts_with("LC_");
    for (const auto& c : changes) changed = changed || c.first == name;
    if (!changed) env.emplace_back(entry);
  }
  for (const auto& [name, value] : changes) {
    // The "=" belongs to the match: without it, setting TERM would also erase TERMINFO.
    std::erase_if(env, [&](const std::string& e) { return e.starts_with(name + "="); });
    if (value) env.push_back(name + "=" + *value);
  }
  return env;
}

// The result points into the given strings and ends with the null that execve needs. The strings
// must outlive it and must not be changed or moved while it is in use.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// A pidfd turns readable when the process ends, so one poll can wait for output and for the end
// together. On -1 the callers fall back to looking at short intervals.
int open_pidfd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

// Follows the shell's convention: a program killed by signal 9 gives 128 + 9 = 137, so a crash can
// be told from an ordinary small exit code.
int exit_code_of(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

// The callbacks libvterm calls with the session as their user pointer, and the one place where
// 1-based positions become libvterm's 0-based ones.
struct vterm_glue {
  static int settermprop(VTermProp prop, VTermValue* value, void* user) {
    auto* s = static_cast<session*>(user);
    if (prop == VTERM_PROP_ALTSCREEN) s->alt_screen = value->boolean != 0;
    if (prop == VTERM_PROP_CURSORVISIBLE) s->visible_cursor = value->boolean != 0;
    return 1;
  }
  static void output(const char* bytes, size_t len, void* user) {
    // Answers of the terminal (to status queries) go back to the program.
    auto* s = static_cast<session*>(user);
    while (len > 0) {
      const ssize_t n = ::write(s->master, bytes, len);
      // The master is non-blocking: when it takes no more, the rest of the answer is dropped
      // rather than stalling the emulator in the middle of its input.
      if (n <= 0) return;
      bytes += n;
      len -= static_cast<size_t>(n);
    }
  }
  // The slots go by position, and the fourth is the property change. Damage and cursor movement
  // need no callback because the screen is read from libvterm on demand.
  static constexpr VTermScreenCallbacks callbacks = {
      nullptr, nullptr, nullptr, settermprop, nullptr, nullptr, nullptr, nullptr,
  };
  static VTermScreenCell cell(const session& s, int col, int row) {
    VTermScreenCell c{};
    // A position off the screen leaves the cell zeroed, which row and glyph read as a blank.
    if (col >= 1 && col <= s.width && row >= 1 && row <= s.height) vterm_screen_get_cell(s.vts, VTermPos{row - 1, col - 1}, &c);
    return c;
  }
};

session::session(options o) : width(o.cols), height(o.rows), keyboard_protocol(o.keyboard_protocol) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(height);
  size.ws_col = static_cast<unsigned short>(width);
  // The size is given at creation, so the program's first size query already finds it.
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    ADD_FAILURE() << "openpty: " << std::strerror(errno);
    return;
  }
  // Taken before the program can change the modes; terminal_restored compares against this copy at
  // the end.
  tcgetattr(slave, &initial);

  std::vector<std::string> argv_strings{o.program};
  argv_strings.insert(argv_strings.end(), o.args.begin(), o.args.end());
  std::vector<std::string> env_strings = child_environment(o);
  // Built before the fork, so that the child allocates no memory between fork and execve.
  std::vector<char*> argv = pointers(argv_strings), envp = pointers(env_strings);

  child = fork();
  if (child == 0) {
    ::close(master);
    // login_tty starts a new session with the slave as controlling terminal and as standard input,
    // output and error. Failures leave through _exit, which does not flush the test's copied
    // buffers a second time; the codes 124 to 127 tell which step failed.
    if (login_tty(slave) != 0) _exit(125);
    if (!o.workdir.empty() && chdir(o.workdir.c_str()) != 0) _exit(126);
    if (o.file_size_limit) {
      // Soft and hard limit are the same, so an ordinary user's program cannot raise it again.
      const rlimit limit{*o.file_size_limit, *o.file_size_limit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(124);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  if (child < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return;
  }
  // drain reads until a read fails; on a blocking master it would hang as soon as the output ran
  // out.
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  // A program started later must not inherit the master: a copy held there would keep hang_up from
  // hanging up the terminal.
  fcntl(master, F_SETFD, FD_CLOEXEC);
  // The slave stays open on this side, because the unread count and the final terminal modes are
  // asked of it, the latter after the program has ended.
  fcntl(slave, F_SETFD, FD_CLOEXEC);
  pidfd = open_pidfd(child);

  vt = vterm_new(height, width);
  vterm_set_utf8(vt, 1);
  vterm_output_set_callback(vt, vterm_glue::output, this);
  vts = vterm_obtain_screen(vt);
  vterm_screen_set_callbacks(vts, &vterm_glue::callbacks, this);
  // Without this libvterm has no second buffer and ignores a switch to the alternate screen, and
  // alt_screen would not follow the program.
  vterm_screen_enable_altscreen(vts, 1);
  vterm_screen_reset(vts, 1);
}

session::~session() {
  // Once code is set the process has been reaped and its id may belong to another one, so it must
  // not be signalled. SIGKILL cannot be caught, so the blocking reap comes to an end.
  if (child > 0 && !code) {
    kill(child, SIGKILL);
    reap(true);
  }
  if (pidfd >= 0) ::close(pidfd);
  if (master >= 0) ::close(master);
  if (slave >= 0) ::close(slave);
  if (vt != nullptr) vterm_free(vt);
}

// Returns whether the program has ended. The status can be collected just once, so it is kept in
// code and later calls answer from there.
bool session::reap(bool block) {
  if (code) return true;
  int status = 0;
  const pid_t r = waitpid(child, &status, block ? 0 : WNOHANG);
  if (r == child) {
    code = exit_code_of(status);
    return true;
  }
  return false;
}

// Takes what is there without waiting. The bytes go unchanged into raw, while the emulator gets
// them by way of feed; after hang_up there is nothing to read.
void session::drain() {
  if (master < 0) return;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) return;
    raw.append(buffer, static_cast<std::size_t>(n));
    feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  }
}

// Passes output to the emulator. libvterm 0.1 sets the pending wrap one column early after
// REP ("ESC [ n b", which ncurses uses for runs of one character), so the character after a
// run that ends in the next-to-last column lands on the next line. Real terminals do not do
// that: runs after a printable ASCII character are spelt out here instead.
void session::feed(std::string_view bytes) {
  // held may begin with an escape sequence cut off by the end of the last read; the new bytes
  // complete it.
  held.append(bytes);
  std::string out;
  std::size_t i = 0;
  while (i < held.size()) {
    const auto c = static_cast<unsigned char>(held[i]);
    if (c != 0x1B) {
      // A control character or a byte of a UTF-8 sequence clears the character to repeat; a
      // following REP then goes to libvterm as it came.
      last_graphic = (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : 0;
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (i + 1 >= held.size()) break;  // the rest comes with the next read
    const char next = held[i + 1];
    std::size_t end = i + 2;  // one past the sequence
    if (next == '[') {
      while (end < held.size() && held[end] >= 0x20 && held[end] <= 0x3F) ++end;
      // The final byte is not here yet: leaving the loop keeps the sequence in held from its ESC
      // on.
      if (end >= held.size()) break;
      ++end;
      keyboard_mode(std::string_view(held).substr(i, end - i));
      if (held[end - 1] == 'b' && last_graphic != 0) {
        int count = 0;
        for (std::size_t k = i + 2; k + 1 < end; ++k) {
          // The cap keeps a very long number from overflowing the count.
          if (held[k] >= '0' && held[k] <= '9') count = std::min(count * 10 + (held[k] - '0'), 1000);
        }
        // "-" followed by "ESC [ 5 b" adds five more dashes; a missing or zero count repeats once.
        // The sequence itself is not passed on.
        out.append(static_cast<std::size_t>(std::max(count, 1)), last_graphic);
        i = end;
        continue;
      }
    } else if (next >= 0x20 && next <= 0x2F) {  // ESC ( 0 and the like
      if (end >= held.size()) break;
      ++end;
    }
    out.append(held, i, end - i);
    i = end;
  }
  // What was handled goes; an unfinished sequence at the end stays for the next call.
  held.erase(0, i);
  vterm_input_write(vt, out.data(), out.size());
}

// The keyboard protocol's query, push and pop, as a terminal with the protocol takes them (a
// terminal without it takes a push too, as nothing: counted all the same).
void session::keyboard_mode(std::string_view sequence) {
  // The shortest form of interest, "ESC [ ? u", has four bytes; the three of "ESC [ u", which
  // restores the cursor, are left alone.
  if (sequence.size() < 4 || sequence.back() != 'u') return;
  const char kind = sequence[2];
  if (kind == '>') ++pushes;
  if (!keyboard_protocol) return;
  if (kind == '?' && sequence.size() == 4) {
    // The flags reported are 1 while a mode is pushed and 0 otherwise.
    const std::string answer = keyboard_depth > 0 ? "\x1b[?1u" : "\x1b[?0u";
    vterm_glue::output(answer.data(), answer.size(), this);
  }
  if (kind == '>') ++keyboard_depth;
  if (kind == '<' && keyboard_depth > 0) --keyboard_depth;
}

bool session::pump(int timeout_ms) {
  // With the terminal hung up only the end of the program is left to wait for.
  pollfd fds[2] = {{master, POLLIN, 0}, {pidfd, POLLIN, 0}};
  // After the reaping the pidfd would stay readable and make each poll return at once, so it is
  // then left out.
  const nfds_t count = (pidfd >= 0 && !code) ? 2 : 1;
  // Without a pidfd the end of the program is noticed by looking every 20 ms.
  if (pidfd < 0 && !code && (timeout_ms < 0 || timeout_ms > 20)) timeout_ms = 20;
  const std::size_t before = raw.size();
  poll(fds, count, timeout_ms);
  drain();
  if (!code && (pidfd < 0 || fds[1].revents != 0)) {
    // With a pidfd the process is known to have ended, so the blocking wait returns at once. The
    // second drain picks up what was written between the first one and the end.
    if (reap(pidfd >= 0)) drain();
  }
  // raw only grows here, so a changed size means new output; the program's end alone gives false.
  return raw.size() != before;
}

void session::send(std::string_view bytes) {
  if (master < 0) {
    ADD_FAILURE() << "the terminal has been hung up";
    return;
  }
  // Both marks must be taken before the first byte is written, or the program could wake and read
  // before they are noted.
  mark_woken();
  const long long before = child > 0 && !code ? bytesread() : -1;
  // Sends add up until the marks are cleared: from 5000 bytes read, a send of 3 makes the target
  // 5003 and a further send of 1 makes it 5004. If /proc gives no count, the target stays unset
  // and that check is skipped.
  if (before >= 0 && read_target < 0) read_target = before;
  const auto end = steady::now() + default_deadline;
  while (!bytes.empty()) {
    const ssize_t n = ::write(master, bytes.data(), bytes.size());
    if (n > 0) {
      if (read_target >= 0) read_target += n;
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    // EAGAIN means that the terminal's input queue is full; the loop then waits for room until the
    // deadline.
    if (n < 0 && errno != EAGAIN && errno != EINTR) {
      ADD_FAILURE() << "writing to the terminal: " << std::strerror(errno);
      return;
    }
    if (ms_left(end) == 0) {
      ADD_FAILURE() << "the program does not read its input\n" << dump();
      return;
    }
    // The program reads only when it can write: keep reading its output meanwhile.
    pollfd fds[1] = {{master, POLLOUT, 0}};
    // This waits for room to write and not for output, so the wait is cut to 50 ms to let drain
    // run in between.
    poll(fds, 1, std::min(ms_left(end), 50));
    drain();
  }
}

long session::switches() const {
  std::ifstream status("/proc/" + std::to_string(child) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // 24 is the length of the label with its colon. The match is at the start of the line, so the
    // nonvoluntary count is not taken for it.
    if (line.starts_with("voluntary_ctxt_switches:")) return std::strtol(line.c_str() + 24, nullptr, 10);
  }
  return -1;
}

// The kernel counts the bytes of read calls on files as well as on the terminal, so the number is
// useful just as a difference over a short span.
long long session::bytesread() const {
  std::ifstream io("/proc/" + std::to_string(child) + "/io");
  std::string line;
  while (std::getline(io, line)) {
    if (line.starts_with("rchar:")) return std::strtoll(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

void session::mark_woken() {
  if (child > 0 && !code) switches_at_send = switches();
}

// Blocked in poll/ppoll without a timeout: the key wait, with no sequence half-read.
namespace {

// The system call a process is blocked in and its first three arguments; false while it runs.
bool blocked_in(pid_t pid, long& call, long long (&args)[3]) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
  std::string number, a0, a1, a2;
  // A process blocked outside a system call has a shorter line, so reading the fourth field fails
  // and the answer is false too.
  if (!(file >> number >> a0 >> a1 >> a2) || number == "running") return false;
  call = std::strtol(number.c_str(), nullptr, 10);
  args[0] = static_cast<long long>(std::strtoull(a0.c_str(), nullptr, 16));
  args[1] = static_cast<long long>(std::strtoull(a1.c_str(), nullptr, 16));
  args[2] = static_cast<long long>(std::strtoull(a2.c_str(), nullptr, 16));
  return true;
}

}  // namespace

bool session::in_key_wait() const {
  long call = 0;
  long long args[3] = {};
  if (!blocked_in(child, call, args)) return false;
#ifdef SYS_poll
  // The cast brings back the sign: a timeout of -1 may show as 0xffffffff or with 16 digits, and
  // both become -1.
  if (call == SYS_poll) return static_cast<int>(args[2]) < 0;  // poll(fds, n, timeout)
#endif
  if (call == SYS_ppoll) return args[2] == 0;  // ppoll(fds, n, no timespec, ...)
  return false;
}

// A single look that neither reads output nor clears the marks, unlike wait_idle.
bool session::waiting_for_key() const {
  if (code) return false;
  int unread = 0;
  ioctl(slave, TIOCINQ, &unread);
  return unread == 0 && (read_target < 0 || bytesread() >= read_target) && in_key_wait();
}

// True when the program is stuck writing to its terminal, as happens once nobody reads the master
// and its buffer is full.
bool session::blocked_writing() const {
  long call = 0;
  long long args[3] = {};
  return !code && blocked_in(child, call, args) && call == SYS_write && args[0] == STDOUT_FILENO;
}

::testing::AssertionResult session::wait_idle(std::chrono::milliseconds deadline) {
  // Without /proc the loop below could only run into its deadline, so the real reason is given at
  // once.
  if (child > 0 && !code && switches() < 0) {
    return ::testing::AssertionFailure() << "cannot watch the program through /proc/" << child;
  }
  const auto end = steady::now() + deadline;
  bool seen_idle = false;  // idle at the last look too: a look can fall between two keys' bytes
  for (;;) {
    drain();
    if (code) return ::testing::AssertionFailure() << "the program ended (exit code " << *code << ")\n" << dump();
    int unread = 0;
    ioctl(slave, TIOCINQ, &unread);
    const bool allread = read_target < 0 || bytesread() >= read_target;
    // An empty queue is not enough, as the program may still be working on the key. It must also
    // have read the bytes sent, be in an endless poll, and have slept at least once since the
    // mark, or the old wait would pass for a new one.
    const bool idle =
        unread == 0 && allread && in_key_wait() && (switches_at_send < 0 || switches() > switches_at_send);
    if (idle && seen_idle) {
      // Clearing the marks lets the next send start from a fresh count.
      switches_at_send = -1;
      read_target = -1;
      drain();
      return ::testing::AssertionSuccess();
    }
    seen_idle = idle;
    if (ms_left(end) == 0) {
      return ::testing::AssertionFailure() << "the program did not come to wait for a key within " << deadline.count()
                                           << " ms\n" << dump();
    }
    pump(1);
  }
}

void session::resize(int cols, int rows) {
  width = cols;
  height = rows;
  // The emulator changes first, so that the redraw the program makes on hearing of the new size
  // lands on a screen of that size.
  vterm_set_size(vt, rows, cols);
  report_size(cols, rows);
}

// Tells the program a size and leaves the emulator as it is; resize does both.
void session::report_size(int cols, int rows) {
  mark_woken();
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  // The kernel sends SIGWINCH to the foreground program when the size differs from the one before.
  ioctl(master, TIOCSWINSZ, &size);
}

void session::hang_up() {
  // Output still in the terminal would be lost with the close, so it is taken first.
  drain();
  if (master >= 0) ::close(master);
  // The -1 makes drain and send stop early, and poll skips a negative descriptor.
  master = -1;
}

void session::signal(int sig) {
  mark_woken();
  if (child > 0 && !code) kill(child, sig);
}

::testing::AssertionResult session::wait_until(const std::function<bool()>& pred, std::string_view what,
                                               std::chrono::milliseconds deadline) {
  const auto end = steady::now() + deadline;
  pump(0);
  for (;;) {
    // Tested before the exit code, so a condition met by the program's last output still succeeds.
    if (pred()) return ::testing::AssertionSuccess();
    if (code) {
      return ::testing::AssertionFailure() << "the program ended (exit code " << *code << ") before " << what << "\n"
                                           << dump();
    }
    if (ms_left(end) == 0) {
      return ::testing::AssertionFailure() << "waited " << deadline.count() << " ms for " << what << "\n" << dump();
    }
    // Returns on new output or on the program's end, so the condition is looked at again after
    // each change and not at fixed intervals.
    pump(ms_left(end));
  }
}

::testing::AssertionResult session::wait_for(std::string_view text, std::chrono::milliseconds deadline) {
  auto seen = wait_until([&] { return contains(text); }, "\"" + std::string(text) + "\" on the screen", deadline);
  // What the program answered with is on the screen: a file it read meanwhile (the zone at the
  // start) must not count as keys read later.
  if (seen) read_target = -1;
  return seen;
}

::testing::AssertionResult session::wait_gone(std::string_view text, std::chrono::milliseconds deadline) {
  return wait_until([&] { return !contains(text); }, "\"" + std::string(text) + "\" to go from the screen", deadline);
}

::testing::AssertionResult session::wait_unread(const std::function<bool()>& pred, std::string_view what,
                                                std::chrono::milliseconds deadline) {
  // Output is deliberately left unread here, so the terminal's buffer can fill and the program can
  // block on it; pump or drain in the loop would undo that.
  const auto end = steady::now() + deadline;
  for (;;) {
    if (pred()) return ::testing::AssertionSuccess();
    if (ms_left(end) == 0) {
      return ::testing::AssertionFailure() << "waited " << deadline.count() << " ms for " << what;
    }
    pollfd fd{pidfd, POLLIN, 0};
    // With no pidfd the count is 0 and the poll is a plain sleep of 1 ms.
    poll(&fd, pidfd >= 0 ? 1 : 0, 1);
  }
}

::testing::AssertionResult session::wait_exit(std::chrono::milliseconds deadline) {
  const auto end = steady::now() + deadline;
  while (!code) {
    if (ms_left(end) == 0) {
      return ::testing::AssertionFailure() << "the program still runs after " << deadline.count() << " ms\n" << dump();
    }
    pump(ms_left(end));
  }
  drain();
  if (!held.empty()) {
    // No more bytes will come to complete the sequence, so the emulator gets the fragment as it
    // stands.
    vterm_input_write(vt, held.data(), held.size());
    held.clear();
  }
  return ::testing::AssertionSuccess();
}

std::string session::row(int r) const {
  std::string out;
  for (int col = 1; col <= width; ++col) {
    const VTermScreenCell c = vterm_glue::cell(*this, col, r);
    if (c.chars[0] == 0xFFFFFFFFu) continue;  // right half of a wide character
    if (c.chars[0] == 0) {
      out += ' ';
      continue;
    }
    // A cell can hold a base character with combining ones after it. The result is UTF-8, so it
    // may have more bytes than the screen has columns.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) out += console::utf8_encode(c.chars[i]);
  }
  return out;
}

std::string session::text() const {
  std::string out;
  // The newline after each row keeps contains from matching text that runs from one row into the
  // next.
  for (int r = 1; r <= height; ++r) out += row(r) + "\n";
  return out;
}

bool session::contains(std::string_view text) const { return this->text().find(text) != std::string::npos; }

char32_t session::glyph(int col, int row) const {
  const VTermScreenCell c = vterm_glue::cell(*this, col, row);
  return c.chars[0] == 0 ? U' ' : static_cast<char32_t>(c.chars[0]);
}

namespace {

// Gives a PC colour from 0 to 15, or -1 for what that palette cannot express here: a direct RGB
// colour, an index above 15 or a bright background.
int colour_of(const VTermColor& colour, bool foreground, bool bold) {
  // The terminal's default colours count as light grey on black, 7 on 0.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return foreground ? 7 : 0;
  if (!VTERM_COLOR_IS_INDEXED(&colour) || colour.indexed.idx > 15) return -1;
  int pc = ansi_to_pc(colour.indexed.idx);
  // Bold ANSI red is 1, then PC 4, then 12; a colour that is bright already stays as it is.
  if (foreground && bold && pc < 8) pc += 8;  // terminals of 8 colours show bright as bold
  if (!foreground && pc > 7) return -1;
  return pc;
}

}  // namespace

int session::fg(int col, int row) const {
  const VTermScreenCell c = vterm_glue::cell(*this, col, row);
  // Reverse video swaps the two colours, so the visible foreground is the cell's background, and
  // bold does not brighten it.
  return c.attrs.reverse ? colour_of(c.bg, false, false) : colour_of(c.fg, true, c.attrs.bold);
}

int session::bg(int col, int row) const {
  const VTermScreenCell c = vterm_glue::cell(*this, col, row);
  if (c.attrs.reverse) {
    // Bold is left out, since it brightens just the text colour; a reversed cell in default
    // colours thus reads as 0 on 7.
    const int pc = colour_of(c.fg, true, false);
    return pc > 7 ? -1 : pc;
  }
  return colour_of(c.bg, false, false);
}

std::string session::fg_row(int r) const {
  std::string out;
  for (int col = 1; col <= width; ++col) {
    const int c = fg(col, r);
    // One character a column, with "?" for a colour that has no PC number, so the position in the
    // string is the column less one.
    out += c < 0 ? '?' : "0123456789abcdef"[c];
  }
  return out;
}

std::string session::bg_row(int r) const {
  std::string out;
  for (int col = 1; col <= width; ++col) {
    const int c = bg(col, r);
    out += c < 0 ? '?' : "0123456789abcdef"[c];
  }
  return out;
}

std::pair<int, int> session::cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt), &pos);
  return {pos.col + 1, pos.row + 1};
}

std::string session::dump() const {
  std::ostringstream out;
  const auto [cx, cy] = cursor();
  out << "screen " << width << "x" << height << ", cursor at column " << cx << " row " << cy << ":\n";
  for (int r = 1; r <= height; ++r) {
    // Single-digit rows get a leading space so that the screen's left edge lines up up to row 99.
    out << (r < 10 ? " " : "") << r << "|" << row(r) << "|\n";
  }
  return out.str();
}

::testing::AssertionResult session::terminal_restored() const {
  if (!code) return ::testing::AssertionFailure() << "the program still runs";
  termios now{};
  if (tcgetattr(slave, &now) != 0) return ::testing::AssertionFailure() << "tcgetattr: " << std::strerror(errno);
  // Differences are gathered rather than returned at the first, so one failure shows everything
  // that was left behind.
  std::ostringstream problems;
  if (now.c_lflag != initial.c_lflag) problems << "local modes " << std::hex << now.c_lflag << " instead of " << initial.c_lflag << "; ";
  if (now.c_iflag != initial.c_iflag) problems << "input modes " << std::hex << now.c_iflag << " instead of " << initial.c_iflag << "; ";
  if (now.c_oflag != initial.c_oflag) problems << "output modes " << std::hex << now.c_oflag << " instead of " << initial.c_oflag << "; ";
  if (alt_screen) problems << "still on the alternate screen; ";
  if (!visible_cursor) problems << "cursor hidden; ";
  // The depth follows pushes and pops just in a session that plays a terminal with the protocol;
  // elsewhere it is not changed by them.
  if (keyboard_depth != 0) problems << "the keyboard protocol's mode still pushed; ";
  if (problems.str().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << problems.str();
}

std::string printable(std::string_view bytes) {
  std::string out;
  // Read as unsigned: as a signed char, byte 0xE9 would be negative and print as more than two hex
  // digits. The bytes ESC, "[", "J" and a newline come out as "ESC [ J \x0A".
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    if (c == 0x1B) {
      out += "ESC";
    } else if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

plain_result run_plain(const std::vector<std::string>& argv_in, const std::string& stdin_path, const std::string& workdir,
                       std::chrono::milliseconds deadline) {
  plain_result result;
  int out[2], err[2];
  // The copies made by dup2 in the child do not inherit close-on-exec, so the program keeps
  // descriptors 1 and 2 and loses the pipes' original ends.
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return result;
  }
  std::vector<std::string> argv_strings = argv_in;
  std::vector<std::string> env_strings = child_environment(options{});
  std::vector<char*> argv = pointers(argv_strings), envp = pointers(env_strings);
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = ::open(stdin_path.c_str(), O_RDONLY);
    if (in < 0 || dup2(in, 0) < 0 || dup2(out[1], 1) < 0 || dup2(err[1], 2) < 0) _exit(125);
    if (!workdir.empty() && chdir(workdir.c_str()) != 0) _exit(126);
    setsid();  // no controlling terminal either
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  const auto end = steady::now() + deadline;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open_pipes = 2;
  // Both pipes are served in one loop: reading one to its end first could leave the program
  // blocked on the other once that was full. The end of a pipe shows once its last writer is gone,
  // which is why the parent's write ends are closed above.
  while (open_pipes > 0 && ms_left(end) > 0) {
    if (poll(fds, 2, ms_left(end)) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        ::close(fds[i].fd);
        // poll skips a negative descriptor and reports nothing for it, so the finished pipe can
        // keep its slot.
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  for (auto& fd : fds) {
    if (fd.fd >= 0) ::close(fd.fd);
  }
  int status = 0;
  // A pipe still open here means that the deadline ran out; the output read so far is returned
  // with the failure.
  if (open_pipes > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ADD_FAILURE() << argv_in[0] << " did not end within " << deadline.count() << " ms";
    return result;
  }
  waitpid(pid, &status, 0);
  result.exit_code = exit_code_of(status);
  return result;
}

temp_dir::temp_dir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quelmar-test-XXXXXX").string();
  // mkdtemp fills in the X's in place, so pattern holds the real name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
  dir = pattern;
}

temp_dir::~temp_dir() {
  std::error_code ignored;
  // A test may have made the directory read-only.
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  // Errors go into a code and are dropped, as a destructor must not throw.
  std::filesystem::remove_all(dir, ignored);
}

std::string temp_dir::file(std::string_view name) const { return dir + "/" + std::string(name); }

void temp_dir::write(std::string_view name, std::string_view content) const {
  std::ofstream f(file(name), std::ios::binary | std::ios::trunc);
  f.write(content.data(), static_cast<std::streamsize>(content.size()));
  if (!f) ADD_FAILURE() << "cannot write " << file(name);
}

std::optional<std::string> temp_dir::read(std::string_view name) const {
  std::ifstream f(file(name), std::ios::binary);
  // No value means that the file could not be opened; an empty file gives an empty string.
  if (!f) return std::nullopt;
  std::ostringstream content;
  content << f.rdbuf();
  return content.str();
}

bool temp_dir::exists(std::string_view name) const { return std::filesystem::exists(file(name)); }

}  // namespace pty
