// Comparing two world tables field by field: the check behind every round trip of a zone
// through its file (load, save, load again). Slots are 0-based indexes of the world table.
#pragma once

#include <string>

#include "world/room.h"

// True when both tables hold rooms in the same slots and every room, exit and extra
// description agrees in every field the zone file stores. Exits are compared direction by
// direction; extra descriptions as the sequence of occupied slots in slot order (the file
// does not keep empty slots between them, so "extra k" in a difference is the k-th one
// present). A missing colour array counts as an empty one; the world table pointer of a
// room and the reader's counter roomextrasused are not compared. On a difference, why
// (when given) receives the first one found.
bool samezone(const wld_table& a, const wld_table& b, std::string* why = nullptr);
// The same for two rooms: every field the zone file stores, and the slot of every exit's
// target.
bool sameroom(const troom& a, const troom& b, std::string* why = nullptr);
