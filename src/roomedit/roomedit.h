// The room editor: a menu screen for the current room of the place it is given. Positions
// are 1-based screen columns and rows; the screen's window is columns 1-80, rows 1-23 unless a step
// says otherwise.
#pragma once

#include <cstdint>
#include <functional>

#include "editor/editor.h"
#include "world/room.h"

class tdescedit;

// The room editor. Its menu and side-panel lists edit one room, shown in the description
// editor's view below them.
class troomedit : public teditor {
 public:
  std::int16_t activeitem = 0;  // the highlighted item of the menu, kept from one visit to the next

  void activate() override {}
  void savepos() override {}

  void draw(tdescedit& descedit);
  void drawmenu(std::int16_t activeitem, troom& room);
  // Runs the menu on the current room of here until Esc or "Exit room edit". A new room
  // number moves the room into its slot and makes that the current room of here. once_shown,
  // where given, runs when the screen is first drawn and shown, before the first key is read:
  // work the first key needs done that the user need not wait for.
  void runedit(tplace& here, tdescedit& descedit, const std::function<void()>& once_shown = {});

  // The side-panel lists, each on the room being edited.
  void drawexitsmenu(std::int16_t activeitem, std::int16_t subitem, troom& room);
  void runexitsedit(troom& room, tdescedit& descedit);
  void drawsectormenu(std::int16_t activeitem, troom& room);
  void runsectoredit(troom& room);
  void drawroomflagsmenu(std::int16_t activeitem, troom& room);
  void runroomflagedit(troom& room);
  // The extras list shows ten slots from slot top on; it scrolls to keep the highlighted one
  // in view.
  void drawextradescmenu(std::int16_t activeitem, troom& room, int top = 0);
  void runextradescedit(troom& room, tdescedit& descedit);
};

// F1 anywhere in the room editor (the menu, the lists, the field line, the number fields): a
// page of the editor's keys, with the colour dialect of the zone in hand (the last one
// roomeditordialect gave; troomedit::runedit gives its room's), until a key is pressed, the
// screen as it was afterwards.
void showroomeditorkeys();
void roomeditordialect(colordialect dialect);
