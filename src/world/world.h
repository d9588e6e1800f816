// A world: the zone files of one directory, as the MUD servers find them (the files its
// "index" names, else every N.wld there), each with the numbers its ".zon" file gives it, read
// together; and the lookups across them: the room of a number anywhere, the zone that owns a
// number, what an exit leads to in another zone, the exits of every zone that lead to a room.
//
// A zone is open when its rooms are records in a world table (twldfile), as the screens edit
// them; a zone not open keeps its file's bytes and, for each room, what the world needs to
// know of it (number, name, exits): a world of 12,700 rooms holds little more than its bytes,
// and a zone nobody goes to is never more than read.
//
// Zones are named by their index in tworld::zones, rooms by their zone and world-table slot
// (vnum - 100 * the zone's number), exits by those and a direction (0 north, 1 east, 2 south,
// 3 west, 4 up, 5 down).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "world/room.h"
#include "world/zonefile.h"
#include "world/zoninfo.h"
#include "world/zonelinks.h"

// Where a text of a room lies in its zone's bytes (tzone::bytes), so that a zone not open can
// be searched without reading it into records.
struct summarytext {
  std::uint32_t at = 0;
  std::uint32_t size : 31 = 0;       // 0: none
  std::uint32_t blanksend : 1 = 0;   // its lines read with a "~" followed by blanks ending it
};

// An extra description of a room of a zone that is not open: its keywords as they stand in
// the bytes and its folded text.
struct summaryextra {
  summarytext keywords;
  summarytext description;
};

// What the world keeps of a room of a zone that is not open.
struct roomsummary {
  static constexpr std::int32_t noexit = -2;
  std::int32_t vnum = 0;
  std::array<std::int32_t, direction_count> exits{};  // each exit's target; -1 a window, noexit none
  std::uint8_t nokeywords = 0;  // the directions whose door has no keywords, a bit each
  bool sixfield = false;        // its flags line has tbaMUD's six fields
  serverfamily family = serverfamily::circle;  // or the area file's family
  std::int16_t sectortype = 0;
  std::uint32_t extracount = 0;  // its extras: tzone::extras from firstextra on
  std::uint32_t firstextra = 0;
  summarytext description;       // what find searches, with the extras
  std::string name;
};

// One zone of a world.
struct tzone {
  std::string path;      // the zone file as it is opened ("lib/world/wld/30.wld")
  std::string filename;  // its name in the directory ("30.wld"): messages name it so
  std::string zonpath;   // its .zon file ("../zon/30.zon", "30.zon"); "" where it has none
  std::optional<zoninfo> zon;
  std::string zonproblem;  // why the .zon file there could not be read, "" when it could
  // The numbers the zone owns in its world: those its .zon file gives; without one, from the
  // first number of its table (after the zone before it) to its last, below the next zone's
  // lowest room.
  std::int32_t bottom = 0;
  std::int32_t top = -1;
  std::string areaname;    // the name its area file's header gives, "" for a zone file
  bool arearange = false;  // bottom and top are those of its ROM area header ("#AREA" ... "3000 3399")
  // Whether its numbers are given (a .zon file, a ROM area header), not found from its rooms.
  bool givesrange() const { return zon.has_value() || arearange; }
  std::string messages;     // what reading the file told, as the log shows it
  bool readfailed = false;  // the file could not be read (messages ends with why)

  // Known once the file was read: its zone number (the slot-0 number is 100 times it) and
  // its table's number of slots.
  std::int16_t zonenumber = -1;
  std::size_t slots = 0;
  // The zone open: its rooms as records. Null while not open.
  std::unique_ptr<twldfile> file;
  // The zone not open: the file's bytes, and its rooms by number.
  filebytes bytes;
  std::vector<roomsummary> summary;
  std::vector<summaryextra> extras;  // the rooms' extra descriptions, room after room

  // A text of a room not open: its bytes, and its lines folded where they lie.
  std::string_view bytesof(const summarytext& text) const { return std::string_view(bytes).substr(text.at, text.size); }
  foldedtext textat(const summarytext& text) const { return {bytesof(text), text.size > 0, text.blanksend != 0}; }
  // Its zone number: its file's, else its .zon file's, else its name's; -1 when none says.
  std::int16_t number() const;
  bool read() const { return !readfailed && zonenumber >= 0; }
  bool isopen() const { return file != nullptr; }
  // The table of an open zone.
  wld_table& items() { return file->items; }
  std::int32_t base() const { return 100 * std::int32_t{zonenumber}; }
  bool owns(std::int32_t vnum) const { return vnum >= bottom && vnum <= top; }
};

// A room of the world: its zone, its slot there, its number, and the room itself when its
// zone is open; nothing when zone is -1.
struct worldroom {
  int zone = -1;
  int slot = -1;
  std::int32_t vnum = -1;
  troom* room = nullptr;
  explicit operator bool() const { return zone >= 0; }
  bool operator==(const worldroom&) const = default;
};

// An exit of the world.
struct worldexit {
  int zone;
  int slot;
  int direction;
  bool operator==(const worldexit&) const = default;
};

class tworld {
 public:
  // The zone files of directory dir, as paths: those its "index" file names, in its order
  // (up to the "$" that ends it), when it has one; else every N.wld there, by N.
  static std::vector<std::string> zonefiles(const std::string& dir);
  // The directory of a zone file's path ("." for a bare name).
  static std::string directoryof(const std::string& path);

  // Reads the world of directory dir, every zone file beside the others (in threads of their
  // own), each with its .zon file ("../zon/N.zon", else "N.zon" beside it). The file at
  // include joins the world when the directory's list does not name it. With allopen every
  // zone is left open, else none. Nothing is written, nothing is logged: what each file's
  // reading told stays with its zone. A zone whose .zon file gives its numbers reads as
  // tbaMUD boots: a room outside them ends its reading with the message of a room outside
  // its zone.
  void open(const std::string& dir, const std::optional<std::string>& include = std::nullopt, bool allopen = false);

  std::string directory;
  std::vector<tzone> zones;  // in the world's order: the index's, or by zone number
  // The colour dialect every zone is read in, where one was chosen before open (--colours).
  std::optional<colordialect> chosendialect;

  // Opens a zone that was read (its rooms made records from its bytes, its table's slots
  // those of its numbers) and returns its table; a zone already open is as it is.
  wld_table& openzone(int zone);

  // The zone whose file is at path (as opened, or its name in the directory); -1 when none.
  int zoneoffile(const std::string& path) const;
  // The zone that owns number vnum; -1 when none does.
  int owner(std::int32_t vnum) const;
  // "Room 2000 belongs to zone 20 (20.wld)." for the zone that owns vnum; "" when none does.
  std::string ownermessage(std::int32_t vnum) const;
  // The room of number vnum anywhere in the world: in the zone that owns the number when it
  // is there, else in the first zone (in the world's order) whose table holds it.
  worldroom room(std::int32_t vnum);
  // Every room of number vnum in the world, in the world's order (more than one: a number
  // used in two files).
  std::vector<worldroom> rooms(std::int32_t vnum);
  // The name of a room of the world ("" for nothing).
  std::string roomname(const worldroom& room) const;
  // What the world keeps of a room of a zone not open; null for a room of an open zone or
  // nothing.
  const roomsummary* summaryof(const worldroom& room) const;
  // The room an exit leads to, wherever it is, a room of its own zone first; nothing for no
  // exit, a window or a room that exists nowhere.
  worldroom exittarget(int zone, int slot, int direction);
  // What an exit leads to: within its own zone as classifyexit tells (twoway, oneway,
  // missing); otherzone for a room of another zone; missing for a number no zone of the
  // world has a room of. A world of one zone knows nothing of the others: there an exit out
  // of its zone's table is otherzone, as for a zone alone.
  exitkind classifyexit(int zone, int slot, int direction);
  // The exits of every zone that lead to number vnum, but those of the room self, in the
  // world's order, slot and direction.
  std::vector<worldexit> exitsinto(std::int32_t vnum, const worldroom& self = {});
  // Deletes the exits of every zone that lead to number vnum, but the room's own (the zones
  // they are in are opened); returns how many.
  int removeexitsinto(std::int32_t vnum);
  // Points every exit of the world that led to oldvnum at newvnum (the zones they are in are
  // opened); returns how many.
  int retargetexits(std::int32_t oldvnum, std::int32_t newvnum);

  // The slots of a zone's rooms, in order.
  std::vector<int> roomslots(int zone);
  // The exits of the room of a zone in slot: each one's target (-1 a window,
  // roomsummary::noexit none), or nothing when no room is there.
  std::optional<std::array<std::int32_t, direction_count>> exitsof(int zone, int slot);
  // The directions of that room whose door has no keywords, a bit each.
  std::uint8_t doorswithoutkeywords(int zone, int slot);

 private:
  // Works out each zone's numbers once the files are read, and the tables' owned slots.
  void settleranges();
  void ownslots(tzone& zone);
  // The room of number vnum in one zone, or nothing.
  worldroom roomin(int zone, std::int32_t vnum);

  // The zones whose tables begin at each number, by that number, and the largest table.
  struct tablestart {
    std::int32_t base;
    int zone;
  };
  std::vector<tablestart> bybase;
  std::size_t widest = worldsize;
  // The zones by their numbers' bottoms, for owner.
  std::vector<int> bybottom;
};
