// The command loop of the command screen: reads keys, edits the command line, hands each
// finished line to the interpreter and writes the next prompt. F1 and F3 lend the console to
// the help screen (as the command "help" does) and to the room editor. Cursor
// positions are 1-based and relative to the command screen's window (columns 1-80, rows 1-23).
#include <cstdint>

#include "console/console.h"
#include "walk/display.h"
#include "walk/mudenv.h"
#include "walk/session.h"

namespace {

constexpr std::size_t maxline = 78;  // the prompt ">" is at column 1, so the line ends by column 79

// The characters a line takes besides the blank: the printable ones a name or a text can
// hold, so that find and look take punctuation ("clerics' guild"). A "~" ends a text for the
// servers: no text holds one.
bool typable(std::uint8_t c) { return c > ' ' && c < 0x7F && c != '~'; }

}  // namespace

void tmudenv::fetch(tsession& session) {
  for (;;) {
    // commandstr holds the line up to its terminator; after Backspace it keeps one blank
    // past index, which covers the erased character when the line is redrawn.
    std::size_t index = 0;
    commandstr.clear();
    int oldx = console::wherex();
    int oldy = console::wherey();

    auto redraw = [&] {
      console::gotoxy(oldx, oldy);
      console::cputs(commandstr);
    };
    auto add = [&](char c) {
      commandstr.resize(index);
      commandstr.push_back(c);
      ++index;
      redraw();
    };

    for (;;) {
      const std::uint16_t ch = console::bioskey();
      const auto low = static_cast<std::uint8_t>(ch & 0xFF);

      if (ch == console::key::f1) {
        showhelp();
      } else if (ch == console::key::f3) {
        // A room the editor changed is shown again with its changes, and the line typed so far
        // goes on at a new prompt after it.
        // A zone another run edits is not opened: that is said, and the line goes on after it.
        const bool refused = !session.mayedit();
        if (refused || runroomeditor(session)) {
          if (refused)
            savepos();
          else
            look_at_item(*session.room(), *this, &session);
          prompt();
          oldx = console::wherex();
          oldy = console::wherey();
          redraw();
          // Blanks Backspace left after the line are written too: the cursor goes back to
          // the line's end.
          console::gotoxy(oldx + static_cast<int>(index), oldy);
        }
      } else if (ch == console::key::backspace) {
        if (index > 0) {
          --index;
          commandstr[index] = ' ';
          redraw();
          console::gotoxy(oldx + static_cast<int>(index), oldy);
        }
      } else if (ch == console::key::enter) {
        break;
      } else if (ch == console::key::space) {
        if (index > 0 && index < maxline) add(' ');
      } else if (ch == console::key::ctrl_u) {
        // The line is cleared: blanks over what it showed, the cursor back at its start.
        commandstr.assign(commandstr.size(), ' ');
        redraw();
        commandstr.clear();
        index = 0;
        console::gotoxy(oldx, oldy);
      } else if (typable(low)) {
        if (index < maxline) add(static_cast<char>(low));
      }
    }

    commandstr.resize(index);
    if (commandstr != "!") oldcommandstr = commandstr;
    if (execcmd(commandstr, session) == 0) return;
    // The prompt comes after whatever the command wrote: a message left where it stands would
    // be written over by the prompt's row.
    savepos();
    prompt();
  }
}
