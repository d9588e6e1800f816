// The extra descriptions editor of the room editor: the ten slots listed in the side panel
// (screen column 53, rows 2-11, "Back to room edit" on row 12), the keywords on the field
// line (row 14), the descriptions in the description editor's view. Positions are 1-based
// screen columns and rows, in the window of screen columns 1-80, rows 1-23.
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

constexpr int backrow = extra_count;  // "Back to room edit"
constexpr int extrasitem = 6;         // "Extra descriptions" in the main menu
// The parenthesised word is cut so that it stays inside the 15 cells wiped after a removal.
constexpr std::size_t shownword = 12;
// A row of the list runs from column 53 to the panel's last column, 79: it is written to
// that width, so nothing of a longer row before it (or of another list) stays beside it.
constexpr int rowcol = 53;
constexpr std::size_t rowwidth = 79 - rowcol + 1;

std::string firstword(const std::string& keywords) {
  const char* const separators = " \t\r\n";
  const std::size_t start = keywords.find_first_not_of(separators);
  if (start == std::string::npos) return {};
  const std::size_t end = keywords.find_first_of(separators, start);
  return keywords.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Edits the keywords of an extra on the field line; false when the input was cancelled.
bool editkeywords(troomextra& extra) {
  blankfield();
  std::string text = extra.keywordlist;
  if (scanstr(text, fieldlength, fieldcol, fieldrow) != 1) return false;
  extra.keywordlist = text;
  return true;
}

}  // namespace

void troomedit::drawextradescmenu(std::int16_t row, troom& room) {
  setwindow(commandarea);
  const troomextra* current = row >= 0 && row < backrow ? room.roomextra[static_cast<std::size_t>(row)].get() : nullptr;
  showfield(current ? current->keywordlist : std::string());

  int cury = 2 + backrow;
  for (int i = 0; i < backrow; ++i) {
    const troomextra* extra = room.roomextra[static_cast<std::size_t>(i)].get();
    const std::string label = (extra ? "\xFE " : "  ") + ("Extra #" + std::to_string(i));
    putlabel(rowcol, 2 + i, label, i == row);
    std::string rest = extra ? " (" + firstword(extra->keywordlist).substr(0, shownword) + ")" : std::string(15, ' ');
    rest.resize(rowwidth - label.size(), ' ');
    console::cputglyphs(rest);
    if (i == row) cury = 2 + i;
  }
  const std::string back = "Back to room edit";
  putlabel(rowcol, 2 + backrow, back, row == backrow);
  console::cputs(std::string(rowwidth - back.size(), ' '));

  console::gotoxy(rowcol, cury);
  normalcolors();
}

void troomedit::runextradescedit(troom& room, tdescedit& de) {
  // The list shows keywords only: a description is read in when the view shows it or its
  // editor opens.

  if (troomextra* first = room.roomextra[0].get()) {
    first->unfold();
    showinview(de, first->description, first->description_colors, EXTRA_DESCRIPTION_COLOR);
  }
  listkeys list;
  list.count = backrow + 1;
  list.help = showroomeditorkeys;
  list.draw = [&](int row) { drawextradescmenu(static_cast<std::int16_t>(row), room); };
  list.enter = [&](int row) {
    auto& slot = room.roomextra[static_cast<std::size_t>(row)];
    const bool created = !slot;
    if (created) slot = std::make_unique<troomextra>();
    if (!editkeywords(*slot) && created) {
      slot.reset();
      return false;
    }
    slot->unfold();
    const bool refused = !de.runedit(slot->description, slot->description_colors, EXTRA_DESCRIPTION_COLOR);
    setwindow(commandarea);
    return refused;
  };
  // Del removes the extra description of the row.
  list.other = [&](std::uint16_t key, int row) {
    if (key != console::key::del || row == backrow) return false;
    room.roomextra[static_cast<std::size_t>(row)].reset();
    return true;
  };
  list.preview = [&](int row) {
    if (troomextra* extra = room.roomextra[static_cast<std::size_t>(row)].get()) {
      extra->unfold();
      previewinview(*this, de, room, extrasitem, extra->description, extra->description_colors,
                    EXTRA_DESCRIPTION_COLOR);
    }
  };
  runlist(list);
}
