// The message log: one text of at most 8191 characters collecting every diagnostic in the
// order it came, shown through the standard output stream at the end of the run or at once
// for a fatal message. Messages that no longer fit are counted instead of stored, and the
// shown log ends with a line saying how many were left out.
#include "core/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "console/console.h"

namespace {

struct logstate {
  std::string text;          // the collected messages
  std::size_t dropped = 0;   // messages that did not fit
  std::string fatalleftout;  // a fatal message that did not fit
  int quiet = 0;             // quietlog objects alive
  std::function<void(int)> exithandler;
  std::function<void()> exitcleanup;
};

logstate& state() {
  static logstate s;
  return s;
}

// Waits for one key press, shows nothing.
void waitkey() { console::bioskey(); }

}  // namespace

std::string logformat(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  va_list ap2;
  va_copy(ap2, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  std::string out;
  if (n > 0) {
    out.resize(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), fmt, ap2);
    out.resize(static_cast<std::size_t>(n));
  }
  va_end(ap2);
  return out;
}

std::string logtext() {
  const logstate& s = state();
  std::string shown = s.text;
  if (s.dropped > 0) {
    if (!shown.empty() && shown.back() != '\n') shown += '\n';
    if (s.dropped == 1)
      shown += "1 more message did not fit in the log.\n";
    else
      shown += logformat("%zu more messages did not fit in the log.\n", s.dropped);
  }
  return shown;
}

std::size_t logdropped() { return state().dropped; }

std::string logfatalleftout() { return state().fatalleftout; }

quietlog::quietlog() { ++state().quiet; }
quietlog::~quietlog() { --state().quiet; }

void logreserve() { state().text.reserve(logcapacity); }

void logreset() {
  state().text.clear();
  state().dropped = 0;
  state().fatalleftout.clear();
}

void printquelmarlog() {
  console::clrscr();
  console::textcolor(7);
  // From here on the standard output shows what the run ends with: it is written again on
  // the ordinary terminal once the full screen has ended.
  console::stdout_record();
  console::stdout_write(logtext());
}

void quelmarlog(int severity, std::string_view errormsg) {
  logstate& s = state();
  if (severity != 0 && s.quiet > 0) return;
  if (errormsg.size() + s.text.size() + 1 > logcapacity) {
    if (severity != 0) {
      ++s.dropped;
      return;
    }
    // A fatal message that does not fit is shown right after the log.
    s.fatalleftout = errormsg;
    printquelmarlog();
    std::string shown = logtext();
    if (!shown.empty() && shown.back() != '\n') console::stdout_write("\n");
    console::stdout_write(errormsg);
    waitkey();
    quelmar_exit(1);
  }
  s.text.append(errormsg);
  if (severity == 0) {
    printquelmarlog();
    waitkey();
    quelmar_exit(1);
  }
}

[[noreturn]] void quelmar_exit(int code) {
  logstate& s = state();
  if (s.exitcleanup) s.exitcleanup();
  if (s.exithandler) s.exithandler(code);
  std::exit(code);
}

std::function<void(int)> set_exit_handler(std::function<void(int)> handler) {
  return std::exchange(state().exithandler, std::move(handler));
}

void set_exit_cleanup(std::function<void()> cleanup) { state().exitcleanup = std::move(cleanup); }
