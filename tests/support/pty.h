// Runs a program under a pseudo-terminal the way a user's terminal would, and reads back
// what the user would see through a terminal emulator (libvterm). Rows and columns are
// 1-based, as on the console. Waiting is always for something expected, with a deadline:
// the master side of the terminal is polled, never slept on.
//
//   pty::temp_dir dir;
//   pty::session s(pty::options().in(dir.path()));
//   ASSERT_TRUE(s.wait_for("Edit zone: "));
//   s.send("30");
//   ASSERT_TRUE(s.wait_idle());          // drawn, waiting for the next key
//   EXPECT_EQ(s.row(1).substr(0, 13), "Edit zone: 30");
//   s.send(pty::keys::enter);
//   ASSERT_TRUE(s.wait_for("Cannot open .wld file!"));
//   s.send("x");
//   ASSERT_TRUE(s.wait_exit());
//   EXPECT_EQ(s.exit_code(), 1);
//   EXPECT_TRUE(s.terminal_restored());
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace pty {

inline constexpr std::chrono::milliseconds default_deadline{10000};

// The bytes an xterm sends for keys (cursor keys in normal mode).
namespace keys {
inline constexpr std::string_view enter = "\r", esc = "\x1b", tab = "\t", backspace = "\x7f";
inline constexpr std::string_view up = "\x1b[A", down = "\x1b[B", right = "\x1b[C", left = "\x1b[D";
inline constexpr std::string_view home = "\x1b[H", end = "\x1b[F", pgup = "\x1b[5~", pgdn = "\x1b[6~";
inline constexpr std::string_view ins = "\x1b[2~", del = "\x1b[3~";
inline constexpr std::string_view f1 = "\x1bOP", f2 = "\x1bOQ", f3 = "\x1bOR", f4 = "\x1bOS";
inline constexpr std::string_view f5 = "\x1b[15~", f6 = "\x1b[17~", f7 = "\x1b[18~", f8 = "\x1b[19~";
inline constexpr std::string_view f9 = "\x1b[20~", f10 = "\x1b[21~";
inline constexpr std::string_view ctrl_left = "\x1b[1;5D", ctrl_right = "\x1b[1;5C", ctrl_y = "\x19";
}  // namespace keys

struct options {
  std::string program = QUELMAR_BINARY;
  std::vector<std::string> args;
  std::string workdir;  // empty: the test's working directory
  int cols = 80, rows = 25;
  std::string term = "xterm-256color";  // empty: TERM is not set
  std::string locale = "C.UTF-8";       // LANG and LC_ALL
  // More changes to the environment: a value sets the variable, nullopt removes it.
  std::vector<std::pair<std::string, std::optional<std::string>>> env;
  // The largest file the program may write, in bytes (as `ulimit -f` sets it, soft and hard).
  std::optional<unsigned long long> file_size_limit;
  // The terminal has the keyboard protocol: it answers its query ("ESC [ ? u") and keeps a
  // stack of the modes pushed ("ESC [ > flags u") and popped ("ESC [ < u").
  bool keyboard_protocol = false;

  // Chained settings: pty::options().in(dir.path()).size(80, 24)
  options& in(std::string dir) { workdir = std::move(dir); return *this; }
  options& size(int c, int r) { cols = c; rows = r; return *this; }
  options& with_term(std::string t) { term = std::move(t); return *this; }
  options& with_locale(std::string l) { locale = std::move(l); return *this; }
  options& with_args(std::vector<std::string> a) { args = std::move(a); return *this; }
  options& with_program(std::string p) { program = std::move(p); return *this; }
  options& set_env(std::string name, std::string value) { env.emplace_back(std::move(name), std::move(value)); return *this; }
  options& unset_env(std::string name) { env.emplace_back(std::move(name), std::nullopt); return *this; }
  options& limit_file_size(unsigned long long bytes) { file_size_limit = bytes; return *this; }
  options& with_keyboard_protocol() { keyboard_protocol = true; return *this; }
};

class session {
 public:
  explicit session(options opts = {});
  ~session();  // kills the program if it still runs
  session(const session&) = delete;
  session& operator=(const session&) = delete;

  // --- what the user does ---
  void send(std::string_view bytes);  // as typed: see keys
  void resize(int cols, int rows);    // the program gets SIGWINCH
  // The terminal says it has that size (the program gets SIGWINCH) but goes on drawing at
  // the size it has, as a terminal that reports a size it cannot have.
  void report_size(int cols, int rows);
  void signal(int sig);
  // Closes the terminal as a closed terminal window does: the program gets SIGHUP and its
  // input ends. The screen stays as it was last seen.
  void hang_up();
  pid_t pid() const { return child; }

  // --- waiting; every wait feeds the program's output to the screen ---
  // Until text appears anywhere on the screen.
  ::testing::AssertionResult wait_for(std::string_view text, std::chrono::milliseconds deadline = default_deadline);
  // Until text is gone from the screen.
  ::testing::AssertionResult wait_gone(std::string_view text, std::chrono::milliseconds deadline = default_deadline);
  // Until pred() holds; `what` names it in the failure message.
  ::testing::AssertionResult wait_until(const std::function<bool()>& pred, std::string_view what,
                                        std::chrono::milliseconds deadline = default_deadline);
  // Until the program waits for a key with everything it drew on the screen: it is blocked
  // in its key wait without a timeout (so not inside the escape delay), has taken every byte
  // sent and woken for the last send, resize or signal, and all it wrote has been read. Call
  // it after sending keys to the program that waited before; the state is sampled every
  // millisecond (through /proc) until then.
  ::testing::AssertionResult wait_idle(std::chrono::milliseconds deadline = default_deadline);
  // Until pred() holds, sampled every millisecond, without reading what the program writes:
  // a program that wrote more than the terminal holds stays blocked in its write meanwhile.
  ::testing::AssertionResult wait_unread(const std::function<bool()>& pred, std::string_view what,
                                         std::chrono::milliseconds deadline = default_deadline);
  // The program is blocked in a write to its terminal (its standard output).
  bool blocked_writing() const;
  // The program waits for a key with every byte sent taken; looks without reading its output.
  bool waiting_for_key() const;
  // Until the program has ended; its output up to the end is on the screen then.
  ::testing::AssertionResult wait_exit(std::chrono::milliseconds deadline = default_deadline);
  // Exit code once ended (a signal that killed it as 128 + its number), nullopt while it runs.
  std::optional<int> exit_code() const { return code; }

  // --- what the user sees ---
  int cols() const { return width; }
  int rows() const { return height; }
  std::string row(int r) const;  // UTF-8, every column, blank cells as spaces
  std::string text() const;      // all rows, each ended by '\n'
  bool contains(std::string_view text) const;
  char32_t glyph(int col, int row) const;  // ' ' for an empty cell
  // One hex digit a cell: the PC foreground (0-f) or background (0-7) colour of each column
  // of a row, '?' where the colour is none of the palette.
  std::string fg_row(int r) const;
  std::string bg_row(int r) const;
  int fg(int col, int row) const;  // PC palette colour 0-15 (default foreground is 7), -1 if not one
  int bg(int col, int row) const;  // PC palette colour 0-7 (default background is 0), -1 if not one
  std::pair<int, int> cursor() const;  // column, row
  bool cursor_visible() const { return visible_cursor; }
  bool alternate_screen() const { return alt_screen; }
  // Every byte the program wrote to the terminal.
  const std::string& received() const { return raw; }
  // The keyboard protocol's modes the program has pushed and not popped, and all it pushed.
  int keyboard_modes() const { return keyboard_depth; }
  int keyboard_pushes() const { return pushes; }
  // The screen with row numbers and the cursor, for failure messages.
  std::string dump() const;

  // After the end: the terminal has the modes it had before the start (echo, line
  // editing, signals, output processing) and the normal screen is back with a cursor.
  ::testing::AssertionResult terminal_restored() const;

 private:
  bool pump(int timeout_ms);  // reads what the program wrote; true if anything came
  void drain();
  void feed(std::string_view bytes);
  void keyboard_mode(std::string_view sequence);
  bool reap(bool block);
  void mark_woken();
  long switches() const;
  long long bytesread() const;
  bool in_key_wait() const;
  friend struct vterm_glue;

  int width, height;
  int master = -1, slave = -1, pidfd = -1;
  pid_t child = -1;
  std::optional<int> code;
  termios initial{};
  VTerm* vt = nullptr;
  VTermScreen* vts = nullptr;
  std::string raw;
  std::string held;        // an escape sequence cut off at the end of a read
  char last_graphic = 0;   // the last printable ASCII character written
  bool alt_screen = false, visible_cursor = true;
  bool keyboard_protocol = false;
  int keyboard_depth = 0, pushes = 0;
  // Voluntary context switches of the program when it was last sent something: it has
  // handled that once the count has grown (it went back to sleep).
  long switches_at_send = -1;
  // What the program's count of bytes read (of any file) must reach before it has taken all
  // it was sent since it was last seen idle; -1 when nothing is outstanding. A key's bytes are
  // still on their way through the terminal for a moment after the write, and the program may
  // look idle meanwhile; an Esc with the next key sent too soon behind it is another key.
  long long read_target = -1;
};

// Bytes as readable text for failure messages ("ESC [ A", "\\x7F").
std::string printable(std::string_view bytes);

// A program run without a terminal, standard input from a file.
struct plain_result {
  int exit_code = -1;  // -1: did not end in time (killed)
  std::string out, err;
};
plain_result run_plain(const std::vector<std::string>& argv, const std::string& stdin_path = "/dev/null",
                       const std::string& workdir = "", std::chrono::milliseconds deadline = default_deadline);

// A directory of its own for one test, removed with everything in it at the end.
class temp_dir {
 public:
  temp_dir();
  ~temp_dir();
  temp_dir(const temp_dir&) = delete;
  temp_dir& operator=(const temp_dir&) = delete;
  const std::string& path() const { return dir; }
  std::string file(std::string_view name) const;
  void write(std::string_view name, std::string_view content) const;
  std::optional<std::string> read(std::string_view name) const;
  bool exists(std::string_view name) const;

 private:
  std::string dir;
};

}  // namespace pty
