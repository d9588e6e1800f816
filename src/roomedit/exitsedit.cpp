// The exits editor of the room editor: the table of the six exits in the side panel (screen
// columns 53-75, rows 2-10), their values on the field line (row 14) and their descriptions
// in the description editor's view. Positions are 1-based screen columns and rows, in the
// window of screen columns 1-80, rows 1-23.
#include <memory>
#include <string>

#include "console/console.h"
#include "core/number.h"
#include "descedit/descedit.h"
#include "editor/areas.h"
#include "editor/mainbar.h"
#include "roomedit/listkeys.h"
#include "roomedit/panel.h"
#include "roomedit/roomedit.h"
#include "roomedit/scanstr.h"

using namespace roomedit_panel;

namespace {

constexpr int backrow = direction_count;  // "Back to room edit"
constexpr int columncount = 4;            // direction, link, door, key
constexpr int cellx[columncount] = {53, 61, 67, 71};
constexpr int firstrow = 4;               // screen row of North
constexpr int exitsitem = 3;              // "Exits" in the main menu

constexpr const char* directionname[direction_count] = {"North", "East", "South", "West", "Up", "Down"};

// Normal and pick-proof doors; "NH" and "PH" the same hidden (tbaMUD's flags 3 and 4). The
// area families' further locks: ROM's no-pass doors ("NP", "PN" pick-proof too), Envy's bash-
// and pass-proof ones ("BP" bash-proof, "PB" pick- and bash-proof, "SP" pass-proof, "PS",
// "BS", "AP" all three). A lock the family does not know shows its number.
const char* doorname(const troom& room, const tdirfield* exit) {
  if (!exit) return "--";
  static constexpr const char* circle[] = {"--", "ND", "PP", "NH", "PH"};
  static constexpr const char* rom[] = {"--", "ND", "PP", "NP", "PN"};
  static constexpr const char* envy[] = {"--", "ND", "PP", "BP", "PB", "SP", "PS", "BS", "AP"};
  static constexpr const char* digits[] = {"0 ", "1 ", "2 ", "3 ", "4 ", "5 ", "6 ", "7 ", "8 ", "9 "};
  const int flag = exit->doorflag;
  switch (room.forms.family) {
    case serverfamily::circle:
      return flag >= 0 && flag <= 4 ? circle[flag] : "--";
    case serverfamily::rom:
      if (flag >= 0 && flag <= 4) return rom[flag];
      break;
    case serverfamily::envy:
      if (flag >= 0 && flag <= 8) return envy[flag];
      break;
    case serverfamily::merc:
      if (flag >= 0 && flag <= 2) return circle[flag];
      break;
  }
  return flag >= 0 && flag <= 9 ? digits[flag] : "??";
}

// A number left-aligned in its 5 columns. One wider than that (a file may hold any) is cut
// to 4 characters and a "+" that shows it goes on; the field line shows it whole.
std::string numbercell(long value) {
  constexpr std::size_t width = 5;
  std::string text = std::to_string(value);
  if (text.size() > width) text = text.substr(0, width - 1) + "+";
  text.resize(width, ' ');
  return text;
}

std::string celltext(const troom& room, const tdirfield* exit, int row, int column) {
  switch (column) {
    case 0:
      return std::string(exit ? "\xFE " : "  ") + directionname[row];
    case 1:
      return exit ? numbercell(exit->roomlinked) : "--   ";
    case 2:
      return doorname(room, exit);
    default:
      return exit && exit->doorflag != 0 && exit->keynumber >= 0 ? numbercell(exit->keynumber) : "--   ";
  }
}

std::string fieldvalue(const tdirfield* exit, int column) {
  if (!exit) return {};
  switch (column) {
    case 1:
      return std::to_string(exit->roomlinked);
    case 2:
      return exit->keywordlist;
    case 3:
      return std::to_string(exit->keynumber);
    default:
      return {};
  }
}

// A new exit leads nowhere and has no key (tdirfield's defaults) until they are typed.
tdirfield& createexit(troom& room, int row) {
  auto& slot = room.dirfield[static_cast<std::size_t>(row)];
  if (!slot) slot = std::make_unique<tdirfield>();
  return *slot;
}

// Shows on the field line why a typed number was refused; true, for the list to keep it.
bool refusenumber(const std::string& line, const char* what) {
  showfield("'" + line + "' is not " + what + ".");
  return true;
}

// The link typed: an empty line deletes the exit, a whole number is the new target, anything
// else is refused with the exit as it was (none is made for it). True when the field line
// holds the refusal.
bool editlink(troom& room, int row) {
  auto& slot = room.dirfield[static_cast<std::size_t>(row)];
  const std::optional<std::string> line = readnumber();
  if (!line) return false;  // cancelled: as it was
  if (line->empty()) {
    slot.reset();
    return false;
  }
  const std::optional<std::int32_t> number = wholenumber(*line);
  if (!number) return refusenumber(*line, "a room number");
  tdirfield& exit = createexit(room, row);
  exit.roomlinked = *number;
  exit.rroomlinked = linkslot(exit.roomlinked, room.zonenumber);
  return false;
}

// The field line's label while a door's keywords are edited; the field follows it. Keywords
// too long for the field after it are edited in the whole field, what it edits then said on
// the bottom row.
constexpr std::string_view keywordslabel = "Door keywords: ";

// Enter on the door steps through the door kinds of the room's family (tbaMUD's hidden ones
// too) and back to none; a door then asks for its keywords, with the table showing the new
// kind. Cancelling them (Esc twice) puts the exit back as it was before the step.
void editdoor(troomedit& editor, troom& room, int row, tdirfield& exit, std::int16_t maxflag) {
  const std::int16_t before = exit.doorflag;
  exit.doorflag = exit.doorflag >= maxflag ? 0 : static_cast<std::int16_t>(exit.doorflag + 1);
  if (exit.doorflag == 0) return;
  editor.drawexitsmenu(static_cast<std::int16_t>(row), 2, room);
  cursorkeeper keep;
  std::string text = exit.keywordlist;
  const int labelled = fieldlength - static_cast<int>(keywordslabel.size());
  const bool fits = static_cast<int>(text.size()) < labelled;
  blankfield();
  if (fits) {
    console::gotoxy(fieldcol, fieldrow);
    console::cputs(keywordslabel);
  } else {
    showbarmessage("The door's keywords: Enter accepts them, Esc twice puts the door back as it was");
  }
  const int col = fits ? fieldcol + static_cast<int>(keywordslabel.size()) : fieldcol;
  const int result = scanstr(text, fits ? labelled : fieldlength, col, fieldrow);
  if (!fits) showmainbar();
  if (result == 1)
    exit.keywordlist = text;
  else
    exit.doorflag = before;
  setwindow(commandarea);
}

// The key typed: a whole number, or an empty line for no key (-1); anything else is refused
// with the key as it was. True when the field line holds the refusal.
bool editkey(tdirfield& exit) {
  const std::optional<std::string> line = readnumber();
  if (!line) return false;
  if (line->empty()) {
    exit.keynumber = -1;
    return false;
  }
  const std::optional<std::int32_t> number = wholenumber(*line);
  if (!number) return refusenumber(*line, "a key number");
  exit.keynumber = *number;
  return false;
}

}  // namespace

void troomedit::drawexitsmenu(std::int16_t row, std::int16_t column, troom& room) {
  setwindow(commandarea);
  const tdirfield* current = row < backrow ? room.dirfield[static_cast<std::size_t>(row)].get() : nullptr;
  showfield(fieldvalue(current, column));

  normalcolors();
  putlabel(55, 2, "Dir", false);
  putlabel(61, 2, "Link", false);
  putlabel(66, 2, "Door", false);
  putlabel(71, 2, "Key", false);

  int curx = cellx[0], cury = firstrow + backrow;
  for (int r = 0; r < direction_count; ++r) {
    const tdirfield* exit = room.dirfield[static_cast<std::size_t>(r)].get();
    for (int c = 0; c < columncount; ++c) {
      const bool lit = r == row && c == column;
      putlabel(cellx[c], firstrow + r, celltext(room, exit, r, c), lit);
      if (lit) curx = cellx[c], cury = firstrow + r;
    }
  }
  putlabel(cellx[0], firstrow + backrow, "Back to room edit", row == backrow);

  console::gotoxy(curx, cury);
  normalcolors();
}

void troomedit::runexitsedit(troom& room, tdescedit& de) {
  // The list shows no description: each is read in when the view shows it or its editor
  // opens.

  std::int16_t column = 0;
  listkeys list;
  list.count = backrow + 1;
  list.help = showroomeditorkeys;
  list.draw = [&](int row) { drawexitsmenu(static_cast<std::int16_t>(row), column, room); };
  list.enter = [&](int row) {
    auto& slot = room.dirfield[static_cast<std::size_t>(row)];
    bool refused = false;
    if (column == 0) {
      tdirfield& exit = createexit(room, row);
      exit.unfold();
      refused = !de.runedit(exit.description, exit.description_colors, EXTRA_DESCRIPTION_COLOR);
      setwindow(commandarea);
    } else if (column == 1) {
      refused = editlink(room, row);
    } else if (slot && column == 2) {
      editdoor(*this, room, row, *slot, maxdoorflag(room));
    } else if (slot && column == 3) {
      refused = editkey(*slot);
    }
    return refused;
  };
  // Left and Right move along the columns of an exit's row.
  list.other = [&](std::uint16_t key, int row) {
    if (row == backrow || (key != console::key::left && key != console::key::right)) return false;
    column = static_cast<std::int16_t>(stepwrapped(column, key == console::key::left ? -1 : 1, columncount));
    return true;
  };
  // The view shows the exit's description, nothing for a direction without an exit.
  list.preview = [&](int row) {
    static const std::string none;
    tdirfield* exit = room.dirfield[static_cast<std::size_t>(row)].get();
    if (exit) exit->unfold();
    previewinview(*this, de, room, exitsitem, exit ? exit->description : none,
                  exit ? exit->description_colors : colorarray(), EXTRA_DESCRIPTION_COLOR);
  };
  runlist(list);
}
