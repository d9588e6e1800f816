// The message log: every diagnostic of the program goes here. Warnings are collected and
// shown at the end of the run; a fatal message (severity 0) shows the log at once, waits for
// a key and ends the program with exit code 1.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

inline constexpr std::size_t logcapacity = 8192;  // characters, terminator included

void quelmarlog(int severity, std::string_view errormsg);
void printquelmarlog();

// printf-style formatting for messages with numbers (no fixed buffer).
std::string logformat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The collected text as it would be shown (including the line about messages left out).
std::string logtext();
// The fatal message that ended the run when it no longer fitted in the log (it was shown
// after the log then); empty otherwise.
std::string logfatalleftout();
// Number of messages that did not fit and were left out.
std::size_t logdropped();
void logreset();
// Takes the log's whole capacity at once, so that collecting messages later allocates
// nothing: the heap figure taken at the start of a run then compares with the one at its end.
void logreserve();

// While one lives, warnings are not collected: for reading again a text whose warnings were
// collected when it was read first. Fatal messages still end the program.
class quietlog {
 public:
  quietlog();
  ~quietlog();
  quietlog(const quietlog&) = delete;
  quietlog& operator=(const quietlog&) = delete;
};

// Every end of the program goes through here. The default ends the process after the
// installed cleanup (terminal restore); tests install a handler that throws instead.
[[noreturn]] void quelmar_exit(int code);
// The handler must not return normally (it exits or throws). Returns the old handler.
std::function<void(int)> set_exit_handler(std::function<void(int)> handler);
// Runs before the process ends through quelmar_exit (restores the terminal).
void set_exit_cleanup(std::function<void()> cleanup);

// What the test exit handler throws.
struct program_exit {
  int code;
};
