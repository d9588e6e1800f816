// The builder's commands of the command screen, after the ones the command list began with:
// dig, link and unlink make and remove exits both ways; rooms, find, links and zcheck list
// rooms on a full screen, map draws the zone. Each takes its call (the words after its
// command word in c.arguments),
// writes its messages into the command screen's window (each beginning with "\r\n") and
// returns 1, as every command but quit does. A command that goes to another room makes it
// the session's current room and shows it.
#pragma once

#include <string>
#include <string_view>

struct commandcall;

int digcommand(const commandcall& c);
int linkcommand(const commandcall& c);
int unlinkcommand(const commandcall& c);
int roomscommand(const commandcall& c);
int findroomscommand(const commandcall& c);
int linkscommand(const commandcall& c);
int mapcommand(const commandcall& c);
int zcheckcommand(const commandcall& c);
int zonescommand(const commandcall& c);

// The question purge asks when exits of other rooms lead into the room: "N exits lead here.
// Remove them too [Y/n]? " ("1 exit leads here. Remove it too [Y/n]? "), after "\r\n".
std::string incomingquestion(int count);

// The direction the first word of text abbreviates, tried in the order north, east, south,
// west, up, down (as look tries them); -1 for none.
int parsedirection(std::string_view text);
