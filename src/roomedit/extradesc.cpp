// The extra descriptions editor of the room editor: the room's slots listed in the side panel
// ten at a time (screen column 53, rows 2-11, scrolled to keep the highlighted one in view;
// "Back to room edit" on row 12), the keywords on the field line (row 14), the descriptions
// in the description editor's view. Positions are 1-based screen columns and rows, in the
// window of screen columns 1-80, rows 1-23.
#include <algorithm>
#include <memory>
#include <string>

#include "console/console.h"
#include "descedit/descedit.h"
#include "editor/areas.h"
#include "roomedit/listkeys.h"
#include "roomedit/panel.h"
#include "roomedit/roomedit.h"
#include "roomedit/scanstr.h"

using namespace roomedit_panel;

namespace {

constexpr int shownrows = extra_count;  // slots shown at a time, screen rows 2-11
constexpr int firstrow = 2;
constexpr int backrow = firstrow + shownrows;  // the screen row of "Back to room edit"
constexpr int extrasitem = 6;                  // "Extra descriptions" in the main menu
// The parenthesised word is cut so that it stays inside the 15 cells wiped after a removal.
constexpr std::size_t shownword = 12;
// A row of the list runs from column 53 to the panel's last column, 79: it is written to
// that width, so nothing of a longer row before it (or of another list) stays beside it.
// Its last cell shows whether slots lie above or below the ten in view.
constexpr int rowcol = 53;
constexpr std::size_t rowwidth = 79 - rowcol + 1;
constexpr char moreabove = 0x18, morebelow = 0x19;  // the arrows of code page 437

std::string firstword(const std::string& keywords) {
  const char* const separators = " \t\r\n";
  const std::size_t start = keywords.find_first_not_of(separators);
  if (start == std::string::npos) return {};
  const std::size_t end = keywords.find_first_of(separators, start);
  return keywords.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The slots the list offers: the room's, and one empty slot after them when every one holds
// an extra, where a new one can be made (a room holds any number).
int slotcount(const troom& room) {
  const bool full = std::all_of(room.roomextra.begin(), room.roomextra.end(), [](const auto& e) { return e != nullptr; });
  return static_cast<int>(room.roomextra.size()) + (full ? 1 : 0);
}

troomextra* extraat(troom& room, int slot) {
  return slot >= 0 && static_cast<std::size_t>(slot) < room.roomextra.size() ? room.roomextra[static_cast<std::size_t>(slot)].get()
                                                                               : nullptr;
}

// The first slot in view: top as it was, moved just enough to show the slot row (the rows
// past the slots, "Back to room edit", move nothing).
int scrolledtop(int top, int row, int slots) {
  if (row < slots) top = std::clamp(top, row - shownrows + 1, row);
  return std::clamp(top, 0, std::max(0, slots - shownrows));
}

// Edits the keywords of an extra on the field line; false when the input was cancelled.
bool editkeywords(troomextra& extra) {
  blankfield();
  std::string text = extra.keywordlist;
  if (scanstr(text, fieldlength, fieldcol, fieldrow) != 1) return false;
  extra.keywordlist = text;
  return true;
}

// Asks on the field line before an extra is removed; one key answers, "y" alone removes it.
bool confirmremoval(int slot, const troomextra& extra) {
  const std::string question =
      "Delete Extra #" + std::to_string(slot) + " (" + firstword(extra.keywordlist).substr(0, shownword) + ") [y/N]? ";
  showfield(question);
  console::gotoxy(fieldcol + static_cast<int>(question.size()), fieldrow);
  const auto answer = static_cast<char>(console::bioskey() & 0xFF);
  return answer == 'y' || answer == 'Y';
}

}  // namespace

void troomedit::drawextradescmenu(std::int16_t row, troom& room, int top) {
  setwindow(commandarea);
  const int slots = slotcount(room);
  top = scrolledtop(top, row, slots);
  const troomextra* current = extraat(room, row);
  showfield(current ? current->keywordlist : std::string());

  int cury = backrow;
  for (int line = 0; line < shownrows; ++line) {
    const int i = top + line;
    const troomextra* extra = extraat(room, i);
    const std::string label = (extra ? "\xFE " : "  ") + ("Extra #" + std::to_string(i));
    putlabel(rowcol, firstrow + line, label, i == row);
    std::string rest = extra ? " (" + firstword(extra->keywordlist).substr(0, shownword) + ")" : std::string(15, ' ');
    rest.resize(rowwidth - label.size(), ' ');
    if (line == 0 && top > 0) rest.back() = moreabove;
    if (line == shownrows - 1 && i + 1 < slots) rest.back() = morebelow;
    console::cputglyphs(rest);
    if (i == row) cury = firstrow + line;
  }
  const std::string back = "Back to room edit";
  putlabel(rowcol, backrow, back, row == slots);
  console::cputs(std::string(rowwidth - back.size(), ' '));

  console::gotoxy(rowcol, cury);
  normalcolors();
}

void troomedit::runextradescedit(troom& room, tdescedit& de) {
  // The list shows keywords only: a description is read in when the view shows it or its
  // editor opens. The view shows the highlighted extra's description, nothing for an empty
  // slot.
  auto showextra = [&](int row, bool withmenu) {
    static const std::string none;
    troomextra* extra = extraat(room, row);
    if (extra) extra->unfold();
    const std::string& text = extra ? extra->description : none;
    const colorarray colors = extra ? extra->description_colors : colorarray();
    if (withmenu)
      previewinview(*this, de, room, extrasitem, text, colors, EXTRA_DESCRIPTION_COLOR);
    else
      showinview(de, text, colors, EXTRA_DESCRIPTION_COLOR);
  };
  showextra(0, false);

  int top = 0;
  listkeys list;
  list.count = slotcount(room) + 1;
  list.help = showroomeditorkeys;
  list.draw = [&](int row) {
    top = scrolledtop(top, row, slotcount(room));
    drawextradescmenu(static_cast<std::int16_t>(row), room, top);
  };
  list.enter = [&](int row) {
    const std::size_t slots = room.roomextra.size();
    if (static_cast<std::size_t>(row) >= slots) room.roomextra.resize(static_cast<std::size_t>(row) + 1);
    auto& slot = room.roomextra[static_cast<std::size_t>(row)];
    const bool created = !slot;
    if (created) slot = std::make_unique<troomextra>();
    if (!editkeywords(*slot) && created) {
      slot.reset();
      room.roomextra.resize(slots);  // no slot is added for nothing
      return false;
    }
    slot->unfold();
    const bool refused = !de.runedit(slot->description, slot->description_colors, EXTRA_DESCRIPTION_COLOR);
    setwindow(commandarea);
    list.count = slotcount(room) + 1;
    return refused;
  };
  // Del removes the extra description of the row once the question is answered "y".
  list.other = [&](std::uint16_t key, int row) {
    const troomextra* extra = extraat(room, row);
    if (key != console::key::del || extra == nullptr) return false;
    if (!confirmremoval(row, *extra)) return false;
    room.roomextra[static_cast<std::size_t>(row)].reset();
    list.count = slotcount(room) + 1;
    return true;
  };
  list.preview = [&](int row) { showextra(row, true); };
  runlist(list);
}
