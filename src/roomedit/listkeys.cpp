// The key loop of the room editor's side-panel lists. Rows are 0-based list rows.
#include "roomedit/listkeys.h"

#include <algorithm>
#include <optional>

#include "console/console.h"
#include "editor/areas.h"
#include "roomedit/panel.h"

using namespace roomedit_panel;

namespace {

// PgUp, PgDn, Home and End in a list that chooses; true when the key is one of them.
bool movepage(std::uint16_t key, int& row, const listkeys& list) {
  const int last = list.count - 1;
  switch (key) {
    case console::key::pgup: row = std::max(0, row - list.page); return true;
    case console::key::pgdn: row = std::min(last, row + list.page); return true;
    case console::key::home: row = 0; return true;
    case console::key::end: row = last; return true;
    default: return false;
  }
}

}  // namespace

int runlist(const listkeys& list) {
  if (list.count <= 0) return -1;
  const bool chooses = static_cast<bool>(list.choose);
  int row = 0;
  setwindow(commandarea);
  list.draw(row);
  for (bool done = false; !done;) {
    // The row that leaves, taken anew for every key: a list may grow or shrink by what its
    // own keys do (a new extra description makes room for one more).
    const int last = chooses ? -1 : list.leave >= 0 ? list.leave : list.count - 1;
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
      case console::key::f1:
        if (list.help) list.help();
        break;
      case console::key::enter:
        if (chooses) {
          if (list.choose(row)) return row;
        } else if (row == last) {
          done = true;
        } else if (list.enter(row)) {
          message.emplace();
        }
        break;
      default:
        change = (chooses && movepage(key, row, list)) || (list.other && list.other(key, row));
        break;
    }
    list.draw(row);
    if (message) message->restore();
    if (!done && change && row != last && list.preview) list.preview(row);
  }
  return -1;
}
