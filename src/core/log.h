// The message log: every diagnostic of the program goes here. Warnings are collected and
// shown at the end of the run; a fatal message (severity 0) is collected too and unwinds the
// program through quelmarfatal (core/fatal.h). The log keeps text only: showing it is the
// shell's.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t logcapacity = 8192;  // characters, terminator included

// Severity 0 is fatal and does not return (quelmarfatal); any other severity records the
// message, or counts it as left out when it no longer fits.
void quelmarlog(int severity, std::string_view errormsg);

// Appends a message when it fits in the log's capacity and returns true; false, storing and
// counting nothing, when it does not.
bool logappend(std::string_view errormsg);

// The collected text as it is shown (including the line about messages left out).
std::string logtext();
// Number of messages that did not fit and were left out.
std::size_t logdropped();
void logreset();
// Takes the log's whole capacity at once, so that collecting messages later allocates
// nothing: the heap figure taken at the start of a run then compares with the one at its end.
void logreserve();

// Where the log stands now, and going back there: the messages collected since are taken
// out again (for work whose messages must not be seen when a step that came before it, in
// the order the user knows, turns out to have failed).
struct logmark {
  std::size_t length = 0;
  std::size_t dropped = 0;
};
logmark marklog();
void rewindlog(const logmark& mark);

// While one lives, warnings are not collected: for reading again a text whose warnings were
// collected when it was read first. Fatal messages still unwind.
class quietlog {
 public:
  quietlog();
  ~quietlog();
  quietlog(const quietlog&) = delete;
  quietlog& operator=(const quietlog&) = delete;
};

// While one lives, the messages of its thread go to it instead of the log, with a capacity and
// a count of messages left out of their own: for work done in a thread beside others (reading
// one zone file of a world), whose messages the caller puts in order afterwards. Fatal
// messages unwind as always, collected in it.
class logcapture {
 public:
  logcapture();
  ~logcapture();
  logcapture(const logcapture&) = delete;
  logcapture& operator=(const logcapture&) = delete;
  // What was collected, as logtext shows the log.
  std::string text() const;

  struct captured;  // its messages (defined with the log)

 private:
  captured* mine;
  captured* outer;  // the capture this one stands in for, if any
};
