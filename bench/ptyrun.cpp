// A program run under a pseudo-terminal, its output counted and shown through libvterm.
// Rows and columns are 1-based in the interface, 0-based inside libvterm.
#include "ptyrun.h"

#include "console/cp437.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace bench {

namespace {

using steady = std::chrono::steady_clock;

// Packs a colour into one number for comparing. Plain RGB stays below 0x1000000, and the tags
// above it keep defaults and palette entries apart: index 5 gives 0x3000005, RGB 1,2,3 gives
// 0x010203. The defaults are tested first because libvterm flags them on top of a concrete colour.
std::uint32_t colourkey(const VTermColor& c) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&c)) return 0x1000000;
  if (VTERM_COLOR_IS_DEFAULT_BG(&c)) return 0x2000000;
  if (VTERM_COLOR_IS_INDEXED(&c)) return 0x3000000u | c.indexed.idx;
  return (static_cast<std::uint32_t>(c.rgb.red) << 16) | (c.rgb.green << 8) | c.rgb.blue;
}

}  // namespace

ptyrun::ptyrun(const std::vector<std::string>& argv, const std::string& workdir, int cols, int rows,
               bool keyboardprotocol)
    : width(cols), height(rows), keyboardprotocol(keyboardprotocol) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(cols);
  size.ws_row = static_cast<unsigned short>(rows);
  // The size goes in with the fork, so the program finds the right dimensions at its first query.
  child = forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (child == 0) {
    // _exit ends the child without running the parent's exit handlers or flushing its copied stdio
    // buffers.
    if (chdir(workdir.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("HOME", workdir.c_str(), 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // No PATH search is made, and a relative path is resolved from workdir, since chdir came
    // first. execv returns only on failure.
    execv(args[0], args.data());
    _exit(127);
  }
  // Non-blocking reads let pump empty the terminal and stop at EAGAIN instead of hanging.
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  vt = vterm_new(rows, cols);
  vterm_set_utf8(vt, 1);
  // libvterm keeps this pointer for its replies, so the object must stay at its address.
  vterm_output_set_callback(vt, &ptyrun::answer, this);
  vts = vterm_obtain_screen(vt);
  vterm_screen_reset(vts, 1);
}

ptyrun::~ptyrun() {
  kill();
  if (master >= 0) close(master);
  if (vt) vterm_free(vt);
}

void ptyrun::kill() {
  // After the program is reaped child is -1, and kill(-1) would signal every process the user may
  // signal; this guard also makes a second call harmless.
  if (child <= 0) return;
  ::kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  child = -1;
}

// Reached from libvterm while feed hands it output, and from feed itself for the keyboard
// protocol's query.
void ptyrun::answer(const char* s, std::size_t len, void* user) {
  auto* self = static_cast<ptyrun*>(user);
  if (self->master < 0) return;
  [[maybe_unused]] const ssize_t n = write(self->master, s, len);
}

void ptyrun::send(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(master, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EAGAIN || errno == EINTR) {
        // The terminal's input is full: reading the program's output meanwhile lets a program that
        // is itself blocked on writing go on and take its input.
        pump(10);
        continue;
      }
      return;
    }
    done += static_cast<std::size_t>(n);
  }
}

std::string ptyrun::cursorkey(char which) const { return std::string(appcursor ? "\x1bO" : "\x1b[") + which; }

void ptyrun::feed(const char* bytes, std::size_t n) {
  // The mode sequences are 5 bytes long, so one split between two reads starts at most 4 bytes
  // back; the 8 bytes of overlap cover it. With 100 bytes held, a match from offset 92 on counts,
  // and the later of set and reset wins.
  const std::size_t from = raw.size() > 8 ? raw.size() - 8 : 0;
  raw.append(bytes, n);
  const std::size_t set = raw.rfind("\x1b[?1h");
  const std::size_t reset = raw.rfind("\x1b[?1l");
  if ((set != std::string::npos && set >= from) || (reset != std::string::npos && reset >= from))
    appcursor = set != std::string::npos && (reset == std::string::npos || set > reset);
  // The keyboard protocol's query, push and pop, as a terminal with the protocol takes them;
  // a sequence cut off at the end is looked at again with the bytes that follow.
  std::size_t at = keyboardscan;
  while (keyboardprotocol && (at = raw.find("\x1b[", at)) != std::string::npos) {
    const std::string_view here = std::string_view(raw).substr(at);
    if (here.starts_with("\x1b[?u")) {
      // Flag 1 is reported while at least one push is outstanding, otherwise 0.
      const std::string flags = keyboarddepth > 0 ? "\x1b[?1u" : "\x1b[?0u";
      answer(flags.data(), flags.size(), this);
    } else if (here.starts_with("\x1b[>1u")) {
      ++keyboarddepth;
    } else if (here.starts_with("\x1b[<u")) {
      // A pop without a push leaves the depth at 0, so the next push still counts.
      keyboarddepth = std::max(0, keyboarddepth - 1);
    } else if (here.size() < 5 && (std::string_view("\x1b[>1u").starts_with(here) || std::string_view("\x1b[?u").starts_with(here) ||
                                   std::string_view("\x1b[<u").starts_with(here))) {
      // Leaves at on the unfinished sequence, so keyboardscan resumes there once more bytes
      // arrive.
      break;
    }
    at += 2;
  }
  keyboardscan = at == std::string::npos ? raw.size() : at;
  vterm_input_write(vt, bytes, n);
}

// Waits up to timeout_ms for the first bytes, then takes all that is ready without waiting again.
// True only if something was read; false covers a timeout, a failed poll and a closed terminal.
bool ptyrun::pump(int timeout_ms) {
  if (hungup) return false;
  pollfd fd{master, POLLIN, 0};
  if (poll(&fd, 1, timeout_ms) <= 0) return false;
  char buffer[65536];
  bool any = false;
  for (;;) {
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n > 0) {
      // Stamped before feed, so the emulator's own work does not count as the program's delay.
      lastread = steady::now();
      feed(buffer, static_cast<std::size_t>(n));
      any = true;
      continue;
    }
    // The program has closed the terminal (it ended): nothing more will come.
    if (n == 0 || (errno != EAGAIN && errno != EINTR)) hungup = true;
    break;
  }
  return any;
}

bool ptyrun::waituntil(const std::function<bool()>& pred, milliseconds deadline) {
  const auto end = steady::now() + deadline;
  // The predicate is tested before hungup, so what a program shows in its last output before
  // ending is still found.
  while (!pred()) {
    if (hungup) return false;
    const auto left = std::chrono::duration_cast<milliseconds>(end - steady::now()).count();
    if (left <= 0) return false;
    pump(static_cast<int>(left));
  }
  return true;
}

bool ptyrun::waitfor(std::string_view text, milliseconds deadline) {
  return waituntil([&] { return contains(text); }, deadline);
}

// Each read restarts the quiet period: with quiet at 150 ms and output at 0 and 100 ms, it returns
// at about 250 ms. The deadline bounds a program that never falls silent.
std::size_t ptyrun::settle(milliseconds quiet, milliseconds deadline) {
  const std::size_t start = raw.size();
  const auto end = steady::now() + deadline;
  auto last = steady::now();
  for (;;) {
    const auto now = steady::now();
    if (now >= end || hungup) break;
    const auto wait = std::min(std::chrono::duration_cast<milliseconds>(last + quiet - now),
                               std::chrono::duration_cast<milliseconds>(end - now));
    if (wait.count() <= 0) break;
    if (pump(static_cast<int>(wait.count()))) last = steady::now();
  }
  return raw.size() - start;
}

std::string ptyrun::row(int r) const {
  std::string out;
  for (int c = 0; c < width; ++c) {
    VTermScreenCell cell;
    vterm_screen_get_cell(vts, VTermPos{r - 1, c}, &cell);
    out += console::utf8_encode(cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]));
  }
  return out;
}

std::uint32_t ptyrun::glyph(int col, int r) const {
  VTermScreenCell cell;
  vterm_screen_get_cell(vts, VTermPos{r - 1, col - 1}, &cell);
  return cell.chars[0] == 0 ? ' ' : cell.chars[0];
}

// Searches row by row, so text that wraps onto the next row is not found.
bool ptyrun::contains(std::string_view text) const {
  for (int r = 1; r <= height; ++r)
    if (row(r).find(text) != std::string::npos) return true;
  return false;
}

// Cells go row by row, cell (r, c) at index r * width + c, which lets changedcells compare two
// snapshots by index.
std::vector<shown> ptyrun::snapshot() const {
  std::vector<shown> cells;
  cells.reserve(static_cast<std::size_t>(width * height));
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) {
      VTermScreenCell cell;
      vterm_screen_get_cell(vts, VTermPos{r, c}, &cell);
      shown s;
      s.ch = cell.chars[0] == 0 ? ' ' : cell.chars[0];
      // Only colours, bold and reverse enter: default colours give 0x2D000000, and bold makes it
      // 0x2D000002. A change of underline alone leaves the cell equal.
      s.look = colourkey(cell.fg) * 31u + colourkey(cell.bg) * 7u + cell.attrs.bold * 2u + cell.attrs.reverse;
      cells.push_back(s);
    }
  return cells;
}

std::pair<int, int> ptyrun::cursor() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt), &pos);
  return {pos.col + 1, pos.row + 1};
}

namespace {

// A figure of /proc/<pid>/status in KiB, -1 when there is none.
long statusfigure(pid_t pid, const char* name) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  const std::string prefix = std::string(name) + ":";
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(prefix, 0) == 0) return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
  return -1;
}

}  // namespace

// Ask while the program runs: once it is reaped child is -1, no such status file opens, and the
// result is -1.
long ptyrun::peakresident() const { return statusfigure(child, "VmHWM"); }

long ptyrun::resident() const { return statusfigure(child, "VmRSS"); }

bool ptyrun::waitexit(milliseconds deadline) {
  const auto end = steady::now() + deadline;
  while (!hungup) {
    const auto left = std::chrono::duration_cast<milliseconds>(end - steady::now()).count();
    if (left <= 0) return false;
    // Output must still be read here, as a program blocked on a full terminal could not end.
    pump(static_cast<int>(left));
  }
  int status = 0;
  // Clearing child keeps the destructor from signalling a process id the system may have given to
  // another process.
  if (child > 0 && waitpid(child, &status, 0) == child) child = -1;
  return true;
}

// The time includes fork, exec and the wait; a signal or a non-zero exit status gives -1.
double runtoend(const std::vector<std::string>& argv, const std::string& workdir) {
  const auto t0 = steady::now();
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    if (null < 0 || chdir(workdir.c_str()) != 0) _exit(126);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  const auto t1 = steady::now();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? std::chrono::duration<double>(t1 - t0).count() : -1;
}

int changedcells(const std::vector<shown>& before, const std::vector<shown>& after) {
  int n = 0;
  // Cells beyond the shorter snapshot are not counted.
  for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) n += !(before[i] == after[i]);
  return n;
}

bool erasesdisplay(std::string_view bytes) {
  // Erasing to the end clears everything only from the top left corner, so that form counts only
  // directly after a cursor home.
  return bytes.find("\x1b[2J") != std::string_view::npos || bytes.find("\x1b[H\x1b[J") != std::string_view::npos ||
         bytes.find("\x1b[1;1H\x1b[J") != std::string_view::npos;
}

}  // namespace bench
