// The message log: one text of at most 8191 characters collecting every diagnostic in the
// order it came. Messages that no longer fit are counted instead of stored, and the shown
// log ends with a line saying how many were left out.
#include "core/log.h"

#include "core/fatal.h"
#include "core/vformat.h"

namespace {

struct logstate {
  std::string text;         // the collected messages
  std::size_t dropped = 0;  // messages that did not fit
  int quiet = 0;            // quietlog objects alive
};

// The shown text of a log.
std::string shownlog(const logstate& s);

}  // namespace

struct logcapture::captured {
  logstate state;
};

namespace {

// The capture of the thread while one lives.
thread_local logcapture::captured* capturing = nullptr;

// The log of the thread: its capture, or the process's log.
logstate& state() {
  static logstate s;
  return capturing ? capturing->state : s;
}

}  // namespace

logcapture::logcapture() : mine(new captured), outer(capturing) { capturing = mine; }

logcapture::~logcapture() {
  capturing = outer;
  delete mine;
}

std::string logcapture::text() const { return shownlog(mine->state); }

bool logappend(std::string_view errormsg) {
  logstate& s = state();
  if (errormsg.size() + s.text.size() + 1 > logcapacity) return false;
  s.text.append(errormsg);
  return true;
}

void quelmarlog(int severity, std::string_view errormsg) {
  if (severity == 0) quelmarfatal(errormsg);
  if (state().quiet > 0) return;
  if (!logappend(errormsg)) ++state().dropped;
}

std::string logtext() { return shownlog(state()); }

namespace {

std::string shownlog(const logstate& s) {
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

}  // namespace

std::size_t logdropped() { return state().dropped; }

quietlog::quietlog() { ++state().quiet; }
quietlog::~quietlog() { --state().quiet; }

logmark marklog() { return {state().text.size(), state().dropped}; }

void rewindlog(const logmark& mark) {
  logstate& s = state();
  if (mark.length < s.text.size()) s.text.resize(mark.length);
  if (mark.dropped < s.dropped) s.dropped = mark.dropped;
}

void logreserve() { state().text.reserve(logcapacity); }

void logreset() {
  state().text.clear();
  state().dropped = 0;
}
