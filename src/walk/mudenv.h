// The command screen: window columns 1-80, rows 1-23 of the screen; rows 24 and 25 are
// never written here. Cursor positions x, y are 1-based and relative to that window.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "editor/editor.h"
#include "world/room.h"

class tsession;

// The command screen, the MUD-like environment the builder walks the zone in. What it does
// to the zone it does to the session's (walk/session.h), which it is given.
class tmudenv : public teditor {
 public:
  std::array<std::uint8_t, 80 * 23 * 2> buf{};  // saved image of screen rows 1-23
  std::string commandstr;                       // the line being typed (at most 78 characters)
  std::string oldcommandstr;                    // the line "!" repeats

  static std::int16_t x, y;  // saved cursor of the command screen

  tmudenv();
  void activate() override;
  void savepos() override;
  void savescr();
  void loadscr();

  // Takes the console back and writes the next prompt, "\r\n>" in light grey, from the saved
  // cursor; the cursor after the ">" is saved as the start of the next line.
  void prompt();
  // The command loop; returns when the user has quit.
  void fetch(tsession& session);
  // Runs one command line; 0 when the user confirmed quitting, else 1.
  int execcmd(const std::string& commandstr, tsession& session);
  // 0 when the current room has no exit that way (after the message), else 1.
  int move_to_direction(std::int16_t direction, tsession& session);
  void createroom(std::int16_t direction, tsession& session);
  // Lends the console to the room editor on the current room (which the editor may renumber
  // into another slot: the session's current room follows it). True when the editor changed
  // the room: its number, slot or anything its record holds.
  bool runroomeditor(tsession& session);
  // Lends the console to the help screen (runhelp) until a key is pressed (F1, "help").
  void showhelp();

  // The current room as it was before the room editor ran, with its slot: what the editor
  // can change of it. Every text of the room is read in before it is copied, so the copy
  // holds them as the room does. The copy is taken once the editor is shown, kept from one
  // run of the editor to the next and made again in place.
  struct roomsnapshot {
    std::int32_t slot = -1;
    bool present = false;         // a room was in the slot
    std::unique_ptr<troom> room;  // its copy while present; stale otherwise
  };
  roomsnapshot before;

 private:
  void takesnapshot(const tplace& here);
};
