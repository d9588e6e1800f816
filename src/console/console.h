// The PC text console the whole program draws on: an 80 x 25 grid of cells, each a
// code page 437 character byte and an attribute byte (foreground in the low four bits,
// background in the next three), a text window with clipping and scrolling, a cursor,
// colours, rectangle copies, 16-bit key codes and the standard output stream.
//
// Coordinates: the window is given in 1-based absolute screen columns and rows, inclusive.
// gotoxy/wherex/wherey are 1-based and relative to the current window. gettext/puttext
// use 1-based absolute screen coordinates. Cells in a buffer are 2 bytes each (character,
// then attribute), row by row from the top left.
//
// Only this directory knows about terminals. The grid is one model; a backend supplies keys
// and shows the model (headless for tests, ncurses for the real terminal).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace console {

inline constexpr int width = 80;
inline constexpr int height = 25;

struct cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const cell&) const = default;
};

// Thrown by a backend's key wait when no key will ever come: the terminal went away (hang-up,
// end of input) or the program was told to stop (SIGTERM, SIGHUP, SIGINT). How the run ends
// is for the program to decide.
struct terminal_gone : std::runtime_error {
  terminal_gone() : std::runtime_error("the terminal is gone") {}
};

// Where keys come from and where the model is shown.
class backend {
 public:
  virtual ~backend() = default;
  // Blocks until a key is there and returns its 16-bit code (scan code high, character low).
  // The screen is brought up to date before the wait. Throws terminal_gone when no key will
  // come.
  virtual std::uint16_t wait_key() = 0;
  // Bring the visible screen up to date with the model (no-op for the headless backend).
  virtual void present() {}
};

// The screen model: cells, window, cursor, colours.
struct screen {
  std::array<std::array<cell, width>, height> cells{};  // [row 0..24][col 0..79]
  int win_left = 1, win_top = 1, win_right = width, win_bottom = height;  // absolute, 1-based
  int cur_x = 1, cur_y = 1;  // absolute, 1-based
  std::uint8_t attr = 0x07;  // attribute for later output
  int pending_scan = -1;     // getch: scan code still to deliver after a 0
  bool fresh_rows = false;   // window output blanks each row it moves onto (freshrows)
  bool word_wrap = false;    // a word that runs past the window's right edge moves on whole (wordwrap)
  int wrap_row = 0;          // the row window output went on to past the right edge; 0 for none
};

screen& model();
// Installs the backend keys come from and the screen is shown on; returns the old one.
std::unique_ptr<backend> set_backend(std::unique_ptr<backend> b);
backend* current_backend();
// Puts the model back to its start: blank light grey screen, whole-screen window, cursor (1,1).
void reset();

// --- window, cursor, colours ---
void window(int left, int top, int right, int bottom);
// While on, window output that moves the cursor onto another row (a line feed, or writing
// past the window's right edge) first blanks that row from the cursor to the window's right
// edge (light grey blanks on the current background), so that what is written on a row never
// stands beside the tail of something older. Setting a window turns it off.
void freshrows(bool on);
// While on, a word that window output runs past the window's right edge goes on to the next
// row whole: when the row it began on holds a blank before it, the part written there moves
// down with it (colours kept), and the row ends in blanks. A word as wide as the row is cut
// as before. Setting a window turns it off.
void wordwrap(bool on);
void clrscr();                 // blank the window in the current attribute, cursor to (1,1)
void gotoxy(int x, int y);     // window-relative; ignored when outside the window
int wherex();                  // window-relative column
int wherey();                  // window-relative row
void textcolor(int fg);        // 0..15
void textbackground(int bg);   // 0..7
void textattr(std::uint8_t attr);

// --- output at the cursor, clipped to the window ---
// "\r" returns to column 1 of the window, "\n" moves one row down without returning;
// every other byte is put as its glyph. Writing past the right edge wraps to the next row;
// passing the last row (also by writing the last cell of the last row) scrolls the window.
void cputs(std::string_view text);
void cprintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void putch(int c);
// Every byte as its glyph, "\r" and "\n" included: for stored texts (names, keywords,
// descriptions), whose control bytes must show, never act.
void cputglyphs(std::string_view text);
// The same with a colour for each byte (its low four bits, set as textcolor sets them; bytes
// past the end of colors keep the colour in force), except "\n", which goes on at the start
// of the next row as "\r\n" does: a stored text in its colours.
void cputcolored(std::string_view text, std::string_view colors);
void putglyph(int c);

// --- rectangles, absolute coordinates, 2 bytes a cell ---
void gettext(int left, int top, int right, int bottom, std::uint8_t* dest);
void puttext(int left, int top, int right, int bottom, const std::uint8_t* src);

// --- keys ---
std::uint16_t bioskey();  // waits for a key and returns its 16-bit code
// Brings the terminal up to date with the model now (the wait for a key does so anyway): for
// a screen that has work to do before its first key that changes nothing shown, so that the
// screen is seen before that work is done.
void show();
int getch();              // character without echo; an extended key gives 0, then its scan code
// Line input with echo at the cursor in the current colours: at most capacity - 1
// characters; Backspace and Left erase the last one; Enter ends; every other key with a
// printable character is taken; extended keys and control characters, Esc among them, type
// nothing.
std::string cgets(int capacity);
// The same with a hook that sees every key first: when it returns true the input ends at
// once without a text (nullopt). A hook that acts on a key itself (a help page) returns
// false, and the key then counts as cgets would count it.
std::optional<std::string> cgets(int capacity, const std::function<bool(std::uint16_t)>& ends);

// --- the standard output stream ---
// Writes at the cursor, not clipped to the window, in light grey, wrapping at column 80 and
// scrolling the whole screen; "\n" ends the line (carriage return and line feed), "\r"
// returns to column 1. The cursor is shared with the window functions: afterwards it stands
// where the output ended, possibly outside the window (wherex/wherey then report it relative
// to the window), and the next window output starts at the nearest cell inside the window.
void stdout_write(std::string_view text);
void stdout_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// A record of the standard output stream, so that what it showed last (the message log and
// the lines after it at the end of a run) can be written again on the ordinary terminal once
// the full screen has ended. stdout_record starts a new record, dropping the old one; from
// then on everything stdout_write writes is added to it. The record is held outside operator
// new, like the C library's stream buffers, so it never moves the free heap figure.
void stdout_record();
// The record's text ("" when none was started); stdout_forget drops it and stops recording.
std::string stdout_recorded();
void stdout_forget();

// Key codes (scan code high byte, character low byte).
namespace key {
inline constexpr std::uint16_t up = 0x4800, down = 0x5000, left = 0x4B00, right = 0x4D00;
inline constexpr std::uint16_t home = 0x4700, end = 0x4F00, pgup = 0x4900, pgdn = 0x5100;
inline constexpr std::uint16_t ins = 0x5200, del = 0x5300;
inline constexpr std::uint16_t f1 = 0x3B00, f3 = 0x3D00;
inline constexpr std::uint16_t enter = 0x1C0D, esc = 0x011B, tab = 0x0F09, backspace = 0x0E08;
inline constexpr std::uint16_t space = 0x3920, ctrl_y = 0x1519, ctrl_c = 0x2E03, ctrl_u = 0x1615;
inline constexpr std::uint16_t ctrl_left = 0x7300, ctrl_right = 0x7400;
}  // namespace key

// The key code a US PC keyboard gives for a printable ASCII character (0 when none).
std::uint16_t ascii_keycode(unsigned char c);

}  // namespace console
