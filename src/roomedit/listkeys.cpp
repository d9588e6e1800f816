// The key loop of the room editor's side-panel lists. Rows are 0-based list rows.
#include "roomedit/listkeys.h"

#include <optional>

#include "console/console.h"
#include "editor/areas.h"
#include "roomedit/panel.h"

using namespace roomedit_panel;

void runlist(const listkeys& list) {
  const int last = list.count - 1;
  int row = 0;
  setwindow(commandarea);
  list.draw(row);
  for (bool done = false; !done;) {
    bool change = false;
    std::optional<fieldkeeper> message;
    const std::uint16_t key = console::bioskey();
    switch (key) {
      case console::key::up:
      case console::key::down:
        change = moverow(key, row, list.count);
        break;
      case console::key::esc:
        done = true;
        break;
      case console::key::enter:
        if (row == last)
          done = true;
        else if (list.enter(row))
          message.emplace();
        break;
      default:
        change = list.other && list.other(key, row);
        break;
    }
    list.draw(row);
    if (message) message->restore();
    if (!done && change && row != last && list.preview) list.preview(row);
  }
}
