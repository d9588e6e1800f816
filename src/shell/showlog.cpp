// Showing the message log through the console's standard output stream, and the end of a
// run on a fatal message.
#include "shell/showlog.h"

#include <string>

#include "console/console.h"
#include "core/fatal.h"
#include "core/log.h"
#include "editor/areas.h"

void printquelmarlog() {
  console::clrscr();
  console::textcolor(7);
  // From here on the standard output shows what the run ends with: it is written again on
  // the ordinary terminal once the full screen has ended.
  console::stdout_record();
  console::stdout_write(logtext());
}

void showlogatend() {
  // The whole screen: the log scrolls it, and nothing of the screens before it (the bottom
  // bar, a half-drawn editor) may stand beside it or go up with it.
  setwindow(wholescreen);
  console::textattr(0x07);
  console::clrscr();
  printquelmarlog();
}

int endonfatal(const fatalerror& fatal) {
  showlogatend();
  if (!fatal.inlog()) {
    const std::string shown = logtext();
    if (!shown.empty() && shown.back() != '\n') console::stdout_write("\n");
    console::stdout_write(fatal.message());
  }
  console::bioskey();  // one key, shown nowhere
  return 1;
}
