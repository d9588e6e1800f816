// A program run under a pseudo-terminal for the benchmarks: every byte it writes is counted
// and fed to a terminal emulator (libvterm), whose answers to the program's queries go back
// as a real terminal's would. Rows and columns are 1-based. Waits are for something expected
// or for the output to settle, always with a deadline.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace bench {

using std::chrono::milliseconds;

// What one cell shows: its character and how it is drawn.
struct shown {
  std::uint32_t ch = 0;
  std::uint32_t look = 0;
  bool operator==(const shown&) const = default;
};

class ptyrun {
 public:
  // Starts argv[0] (a path) with the arguments, in workdir, with TERM=xterm-256color and a
  // UTF-8 locale, HOME set to workdir. With keyboardprotocol the terminal answers the kitty
  // keyboard protocol's query and keeps the program's pushes and pops of its modes.
  ptyrun(const std::vector<std::string>& argv, const std::string& workdir, int cols = 80, int rows = 25,
         bool keyboardprotocol = false);
  ~ptyrun();  // kills the program if it still runs
  ptyrun(const ptyrun&) = delete;
  ptyrun& operator=(const ptyrun&) = delete;

  void send(std::string_view bytes);
  // The bytes a terminal sends for a cursor key ('A' up, 'B' down, 'C' right, 'D' left),
  // following the cursor-key mode the program has set.
  std::string cursorkey(char which) const;
  // The bytes for Esc: the keyboard protocol's "ESC [ 27 u" once the program has pushed its
  // "disambiguate escape codes", else ESC.
  std::string esckey() const { return keyboarddepth > 0 ? "\x1b[27u" : "\x1b"; }
  // When the last bytes of the program's output were read.
  std::chrono::steady_clock::time_point lastoutput() const { return lastread; }

  // Until text is on the screen; false at the deadline.
  bool waitfor(std::string_view text, milliseconds deadline = milliseconds(10000));
  bool waituntil(const std::function<bool()>& pred, milliseconds deadline = milliseconds(10000));
  // Reads until nothing has come for `quiet`; returns the number of bytes that came.
  std::size_t settle(milliseconds quiet = milliseconds(150), milliseconds deadline = milliseconds(5000));

  const std::string& received() const { return raw; }
  std::string row(int r) const;  // UTF-8 text of a row
  std::uint32_t glyph(int col, int row) const;  // the character of one cell, ' ' when empty
  bool contains(std::string_view text) const;
  std::vector<shown> snapshot() const;
  std::pair<int, int> cursor() const;  // column, row

  pid_t pid() const { return child; }
  // Peak resident memory of the program so far, in KiB (VmHWM), and what it holds now
  // (VmRSS); -1 when unknown.
  long peakresident() const;
  long resident() const;
  // Until the program has ended (it closed the terminal); false at the deadline.
  bool waitexit(milliseconds deadline = milliseconds(30000));
  void kill();

 private:
  bool pump(int timeout_ms);
  void feed(const char* bytes, std::size_t n);
  static void answer(const char* s, std::size_t len, void* user);

  int master = -1;
  pid_t child = -1;
  int width, height;
  VTerm* vt = nullptr;
  VTermScreen* vts = nullptr;
  std::string raw;
  bool appcursor = false;  // DECCKM as last set by the program
  bool hungup = false;     // the program closed the terminal
  bool keyboardprotocol = false;
  int keyboarddepth = 0;  // the keyboard protocol's modes pushed and not popped
  std::size_t keyboardscan = 0;  // where its sequences not yet looked at begin
  std::chrono::steady_clock::time_point lastread{};
};

// Runs argv[0] (a path) with the arguments in workdir, its standard streams on /dev/null, and
// returns the seconds from its start to its end, -1 when it failed.
double runtoend(const std::vector<std::string>& argv, const std::string& workdir);

// Cells that differ between two snapshots.
int changedcells(const std::vector<shown>& before, const std::vector<shown>& after);

// True when the bytes erase the whole display (a full redraw).
bool erasesdisplay(std::string_view bytes);

}  // namespace bench
