// The terminal backend's object, shared by the files of its jobs: terminal.cpp (opening,
// closing, drawing, the key wait), termevents.cpp (suspend, continue, resize). Only those
// files include this header. Terminal lines and columns are 0-based.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "console/console.h"
#include "console/termglyphs.h"
#include "console/terminput.h"
#include "console/termsignals.h"
#include "console/termwriter.h"

struct screen;  // ncurses' SCREEN

namespace console {

class terminal final : public backend {
 public:
  ~terminal() override;
  // Sets the terminal up; an error message for the standard error stream, "" on success.
  std::string open();
  // Gives the terminal back as it was. Safe to call more than once.
  void close();

  // Throws terminal_gone when the terminal is closed, at the end of its input and when a
  // terminating signal came.
  std::uint16_t wait_key() override;
  void present() override;

 private:
  void show_request();
  // Acts on the signals that came: stop the run, suspend, draw again, follow a resize.
  void handle_events();
  void stop_here();
  void follow_resize();
  // The keyboard protocol's "disambiguate escape codes" pushed on the terminal's stack of
  // modes (where it answered the query) and popped again: at the start and the end, around a
  // stop.
  void push_keyboard_mode();
  void pop_keyboard_mode();

  ::screen* term_screen = nullptr;
  bool is_open = false;
  term_signals signals;
  term_charset charset;
  term_input input;
  input_keys keys;  // the charset's and the terminal's own key strings
  bool keyboard_protocol = false;  // the terminal answered the keyboard protocol's query
  bool keyboard_pushed = false;
  std::unique_ptr<term_writer> writer;
  std::string frame;  // the last frame's bytes; its room is kept
  std::chrono::steady_clock::time_point last_frame{};
  bool request_shown = false;
  int request_lines = 0, request_cols = 0;
};

// Writes all of `bytes` to the terminal; one that went away takes nothing, and the key wait
// finds out. A write cut short by a stopping signal is given up (the terminal may take
// nothing more).
void send(const std::string& bytes);

}  // namespace console
