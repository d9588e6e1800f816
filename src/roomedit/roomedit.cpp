// The room editor's screen and main menu: the frame, the header, the eight menu items with
// their previews, the room number and room name fields. Positions are 1-based screen
// columns and rows; the menu works in the window of screen columns 1-80, rows 1-23.
#include "roomedit/roomedit.h"

#include <array>
#include <string>
#include <string_view>

#include "console/console.h"
#include "core/fatal.h"
#include "core/number.h"
#include "core/vformat.h"
#include "descedit/descedit.h"
#include "editor/areas.h"
#include "editor/mainbar.h"
#include "roomedit/panel.h"
#include "roomedit/scanstr.h"
#include "world/world.h"
#include "world/zonelinks.h"

using namespace roomedit_panel;

namespace {

constexpr int itemcount = 8;

struct menuitem {
  const char* label;
  int x, y;
};

constexpr menuitem menu[itemcount] = {
    {"Room number", 3, 4}, {"Room name", 3, 5},          {"Description", 3, 6},
    {"Exits", 3, 7},       {"Sector type", 3, 8},        {"Room flags", 3, 9},
    {"Extra descriptions", 3, 10}, {"Exit room edit", 3, 12},
};

enum : std::int16_t { item_number, item_name, item_description, item_exits, item_sector,
                      item_flags, item_extras, item_exit };

// A row of the frame: its corners or joints at columns 1, 50 and 80, filled between them.
std::array<char, 80> framerow(unsigned char left, unsigned char middle, unsigned char right, unsigned char fill) {
  std::array<char, 80> line;
  line.fill(static_cast<char>(fill));
  line[0] = static_cast<char>(left);
  line[49] = static_cast<char>(middle);
  line[79] = static_cast<char>(right);
  return line;
}

void putframerow(int row, const std::array<char, 80>& line) {
  console::gotoxy(1, row);
  console::cputs(std::string_view(line.data(), line.size()));
}

void putvertical(int x, int y) {
  console::gotoxy(x, y);
  console::putch(186);
}

void blanksidepanel() {
  normalcolors();
  const std::string blanks(27, ' ');
  for (int row = 2; row <= 12; ++row) {
    console::gotoxy(52, row);
    console::cputs(blanks);
  }
}

// What the field line says after a renumbering moved exits: "3 exits that led to 3001 now
// lead to 3050."
std::string renumberedtext(int moved, long oldnumber, long newnumber) {
  return moved == 1 ? logformat("1 exit that led to %ld now leads to %ld.", oldnumber, newnumber)
                    : logformat("%d exits that led to %ld now lead to %ld.", moved, oldnumber, newnumber);
}

// The number input of "Room number". What is not a whole number, a number outside the zone
// and one taken by another room are refused on the field line; a free number of the zone
// moves the room into its slot. An empty line keeps the number, as Esc does.
void enterroomnumber(tplace& here, troom& room) {
  cursorkeeper keep;
  const std::optional<std::string> line = readnumber();
  if (!line || line->empty()) {
    showfield({});  // cancelled: the room keeps its number
    return;
  }
  const std::optional<std::int32_t> typed = wholenumber(*line);
  if (!typed) {
    showfield("'" + *line + "' is not a room number.");
    return;
  }
  const long number = *typed;
  std::string why;
  const int slot = here.world != nullptr ? here.ownslot(number, why) : roomslot(*here.wld, number, room.zonenumber);
  if (slot < 0) {
    showfield(here.world != nullptr ? why
                                    : logformat("Room %ld is outside zone %d.", number, static_cast<int>(room.zonenumber)));
    return;
  }
  // In a world the exits of other zones that lead to the room follow it: their zones must be
  // free to change.
  if (here.world != nullptr && here.guard != nullptr && number != room.vnum) {
    for (const worldexit& e : here.world->exitsinto(room.vnum)) {
      if (e.zone == here.zone) continue;
      if (const std::string refused = here.guard->claim(e.zone); !refused.empty()) {
        showfield(refused);
        return;
      }
    }
  }
  if (slot != here.char_in_room) {
    auto& target = (*here.wld)[static_cast<std::size_t>(slot)];
    if (target) {
      showfield(logformat("Room %ld already exists.", number));
      return;
    }
    target = std::move((*here.wld)[static_cast<std::size_t>(here.char_in_room)]);
    here.char_in_room = static_cast<std::int32_t>(slot);
  }
  const std::int32_t oldnumber = room.vnum;
  room.vnum = static_cast<std::int32_t>(number);
  const int moved = here.world != nullptr ? here.world->retargetexits(oldnumber, room.vnum)
                                          : retargetexits(*here.wld, room.zonenumber, oldnumber, room.vnum);
  if (moved > 0)
    showfield(renumberedtext(moved, oldnumber, room.vnum));
}

// An empty name is no name to the servers: Enter on one keeps the name the room had.
void enterroomname(troom& room) {
  cursorkeeper keep;
  blankfield();
  std::string text = room.getitemname();
  if (scanstr(text, fieldlength, fieldcol, fieldrow) == 1 && !text.empty()) room.setroomname(text);
}

// What the highlighted item shows in the side panel, the field line and the view.
void preview(troomedit& editor, tdescedit& descedit, troom& room) {
  cursorkeeper keep;
  const std::int16_t item = editor.activeitem;
  if (item != item_extras) blanksidepanel();
  switch (item) {
    case item_number:
      showfield(std::to_string(room.vnum));
      break;
    case item_name:
      showfield(room.getitemname());
      break;
    case item_description:
      showinview(descedit, room.roomdescription, room.roomdescription_colors);
      editor.drawmenu(item, room);
      break;
    case item_exits:
      editor.drawexitsmenu(0, 0, room);
      break;
    case item_sector:
      editor.drawsectormenu(0, room);
      break;
    case item_flags:
      editor.drawroomflagsmenu(0, room);
      break;
    case item_extras:
      editor.drawextradescmenu(0, room);
      break;
    default:
      break;
  }
}

}  // namespace

void troomedit::draw(tdescedit& descedit) {
  setwindow(roomeditorframe);
  normalcolors();
  static const std::array<char, 80> top = framerow(201, 203, 187, 205), middle = framerow(204, 202, 185, 205);
  static const std::array<char, 48> rule = [] {
    std::array<char, 48> line;
    line.fill(static_cast<char>(196));
    return line;
  }();
  putframerow(1, top);
  console::gotoxy(2, 3);
  console::cputs(std::string_view(rule.data(), rule.size()));
  for (int row = 2; row <= 12; ++row) {
    putvertical(1, row);
    putvertical(50, row);
    putvertical(80, row);
  }
  putframerow(13, middle);
  putvertical(1, 14);
  putvertical(80, 14);
  descedit.draw();
}

void troomedit::drawmenu(std::int16_t item, troom& room) {
  normalcolors();
  setwindow(commandarea);
  console::gotoxy(3, 2);
  console::cputs("Room number:       ");  // the label and 6 blanks
  console::textcolor(15);
  console::gotoxy(16, 2);
  console::cputs(std::to_string(room.vnum));
  console::textcolor(7);
  console::gotoxy(28, 2);
  console::cputs("Zone number:      ");  // the label and 5 blanks
  console::textcolor(15);
  console::gotoxy(41, 2);
  console::cputs(std::to_string(room.zonenumber));

  for (int i = 0; i < itemcount; ++i) putlabel(menu[i].x, menu[i].y, menu[i].label, i == item);

  showmainbar();
  setwindow(commandarea);

  if (item >= 0 && item < itemcount) console::gotoxy(menu[item].x, menu[item].y);
  normalcolors();
}

void troomedit::runedit(tplace& here, tdescedit& de, const std::function<void()>& once_shown) {
  troom* found = here.room();
  if (!found) {
    quelmarfatal("Attempt to edit desc of invalid room\n");
    return;
  }
  troom& room = *found;
  // The editor shows and edits the description; the exits' and extras' texts are read in by
  // their own editors.
  room.unfolddescription();
  // CircleMUD's reader ends a text at any "~", tbaMUD's only at one that ends a line.
  de.refusetilde = !tbamudroom(room);
  // The F1 pages name the colour codes of the room's zone.
  roomeditordialect(room.forms.dialect);
  de.dialect = room.forms.dialect;

  setwindow(commandarea);
  normalcolors();
  console::clrscr();
  draw(de);
  showinview(de, room.roomdescription, room.roomdescription_colors);
  drawmenu(activeitem, room);
  {
    cursorkeeper keep;
    console::gotoxy(fieldcol, fieldrow);
    console::cputs(std::to_string(room.vnum));
  }
  if (once_shown) {
    console::show();
    once_shown();
  }

  bool change = false;
  bool done = false;
  for (;;) {
    const std::uint16_t key = console::bioskey();
    if (int item = activeitem; moverow(key, item, itemcount)) {
      activeitem = static_cast<std::int16_t>(item);
      change = true;
    }
    switch (key) {
      case console::key::esc:
        done = true;
        break;
      case console::key::f1:
        showroomeditorkeys();
        break;
      case console::key::enter:
        switch (activeitem) {
          case item_number: enterroomnumber(here, room); break;
          case item_name:
            enterroomname(room);
            change = true;
            break;
          case item_description: de.runedit(room.roomdescription, room.roomdescription_colors); break;
          case item_exits: runexitsedit(room, de); break;
          case item_sector: runsectoredit(room); break;
          case item_flags: runroomflagedit(room); break;
          case item_extras: runextradescedit(room, de); break;
          default: done = true; break;
        }
        // The description editor and the side-panel editors leave their own window behind.
        if (activeitem >= item_description && activeitem <= item_extras) setwindow(commandarea);
        break;
      default:
        break;
    }
    drawmenu(activeitem, room);
    if (done) {
      activeitem = 0;
      return;
    }
    if (change) {
      preview(*this, de, room);
      change = false;
    }
  }
}
