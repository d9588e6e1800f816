// The room editor: a menu screen for the room in slot char_in_room. Positions are 1-based
// screen columns and rows; the screen's window is columns 1-80, rows 1-23 unless a step
// says otherwise.
#pragma once

#include <cstdint>
#include <functional>

#include "editor/editor.h"
#include "world/room.h"

class tdescedit;

class troomedit : public teditor {
 public:
  wld_table* wld;
  std::int16_t activeitem = 0;

  troomedit(wld_table* world, std::int32_t startroom, std::int16_t znumber);
  void activate() override {}
  void savepos() override {}

  void draw(teditor& descedit);
  void drawmenu(std::int16_t activeitem, troom& room);
  // Runs the menu until Esc or "Exit room edit". once_shown, where given, runs when the
  // screen is first drawn and shown, before the first key is read: work the first key needs
  // done that the user need not wait for.
  void runedit(teditor& descedit, const std::function<void()>& once_shown = {});

  void drawexitsmenu(std::int16_t activeitem, std::int16_t subitem, troom& room);
  void runexitsedit(teditor& descedit);
  void drawsectormenu(std::int16_t activeitem, troom& room);
  void runsectoredit(teditor& descedit);
  void drawroomflagsmenu(std::int16_t activeitem, troom& room);
  void runroomflagedit(teditor& descedit);
  void drawextradescmenu(std::int16_t activeitem, troom& room);
  void runextradescedit(teditor& descedit);
};

// F1 anywhere in the room editor (the menu, the lists, the field line, the number fields): a
// page of the editor's keys until a key is pressed, the screen as it was afterwards.
void showroomeditorkeys();
