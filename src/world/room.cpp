// Room records: the item base, rooms with their exits and extra descriptions, the room-flag
// and sector tables, the flag-letter conversions and the world table lookup.
#include "world/room.h"

#include <cstdint>
#include <limits>
#include <utility>

namespace {

// Entry i holds the value 1 << i, and tbamudflags depends on that: it copies these by position and
// carries on with the next bit, so a flag out of order here would shift names against bits there.
constexpr std::array<tbitvitem, roombitv_count> commonflags = {{
    {1, "DARK"},
    {2, "DEATH"},
    {4, "NOMOB"},
    {8, "INDOORS"},
    {16, "PEACEFUL"},
    {32, "SOUNDPROOF"},
    {64, "NOTRACK"},
    {128, "NOMAGIC"},
    {256, "TUNNEL"},
    {512, "PRIVATE"},
    {1024, "GODROOM"},
}};

// A sector's number is its position, so the order must stay as it is; tbamudsectors starts from a
// copy of this table.
constexpr std::array<const char*, sectortype_count> commonsectors = {
    "INSIDE", "CITY",         "FIELD",      "FOREST", "HILLS",
    "MOUNTAIN", "WATER_SWIM", "WATER_NOSWIM", "UNDERWATER", "FLYING",
};

// tbaMUD's flags: the common ones and six more, on the bits after them.
constexpr std::array<tbitvitem, tbamud_roombitv_count> tbamudflags() {
  constexpr const char* more[] = {"HOUSE", "HOUSECRASH", "ATRIUM", "OLC", "BFS_MARK", "WORLDMAP"};
  std::array<tbitvitem, tbamud_roombitv_count> table{};
  // Past the common flags the value is worked out from the position and the name is counted from 0
  // again: with 11 common flags, i = 11 gives 1 << 11 = 2048 and more[0], "HOUSE".
  for (int i = 0; i < tbamud_roombitv_count; ++i)
    table[static_cast<std::size_t>(i)] =
        i < roombitv_count ? commonflags[static_cast<std::size_t>(i)] : tbitvitem{1 << i, more[i - roombitv_count]};
  return table;
}

// tbaMUD's sectors: 8 and 9 the other way round.
constexpr std::array<const char*, sectortype_count> tbamudsectors() {
  std::array<const char*, sectortype_count> table = commonsectors;
  // After the swap 8 is "FLYING" and 9 is "UNDERWATER".
  std::swap(table[8], table[9]);
  return table;
}

// The room flags of Merc 2.x's merc.h, ROM 2.4's (its letters: "A" is 1) and Envy 2.x's.
constexpr tbitvitem mercflags[] = {
    {1, "DARK"},      {4, "NO_MOB"},      {8, "INDOORS"},     {512, "PRIVATE"},
    {1024, "SAFE"},   {2048, "SOLITARY"}, {4096, "PET_SHOP"}, {8192, "NO_RECALL"},
};
// Positions do not follow bits in this table: 2 and 16 to 256 are left out, so the second entry is
// the value 4. An entry has to be found by its value, not by its index.
constexpr tbitvitem romflags[] = {
    {1, "DARK"},           {4, "NO_MOB"},          {8, "INDOORS"},          {512, "PRIVATE"},
    {1024, "SAFE"},        {2048, "SOLITARY"},     {4096, "PET_SHOP"},      {8192, "NO_RECALL"},
    {16384, "IMP_ONLY"},   {32768, "GODS_ONLY"},   {65536, "HEROES_ONLY"},  {131072, "NEWBIES_ONLY"},
    {262144, "LAW"},       {524288, "NOWHERE"},
};
// 16384 and 32768 name other flags here than in romflags, so the two tables cannot be merged.
constexpr tbitvitem envyflags[] = {
    {1, "DARK"},          {4, "NO_MOB"},      {8, "INDOORS"},       {16, "UNDERGROUND"},
    {512, "PRIVATE"},     {1024, "SAFE"},     {2048, "SOLITARY"},   {4096, "PET_SHOP"},
    {8192, "NO_RECALL"},  {16384, "CONE_OF_SILENCE"}, {32768, "ARENA"},
};
// Their sectors: Merc's and ROM's 8 is unused, Envy's under water; 10 is the desert.
constexpr const char* mercsectors[] = {"INSIDE",     "CITY",         "FIELD",  "FOREST", "HILLS", "MOUNTAIN",
                                       "WATER_SWIM", "WATER_NOSWIM", "UNUSED", "AIR",    "DESERT"};
constexpr const char* envysectors[] = {"INSIDE",     "CITY",         "FIELD",      "FOREST", "HILLS", "MOUNTAIN",
                                       "WATER_SWIM", "WATER_NOSWIM", "UNDERWATER", "AIR",    "DESERT"};

}  // namespace

const std::array<tbitvitem, roombitv_count> roombitv = commonflags;
const std::array<const char*, sectortype_count> sectortype = commonsectors;
const std::array<tbitvitem, tbamud_roombitv_count> tbamud_roombitv = tbamudflags();
const std::array<const char*, sectortype_count> tbamud_sectortype = tbamudsectors();

// The result may be negative or beyond the zone's hundred: from zone 30, room 3001 gives 1 and
// room 2999 gives -1. A distance too large for 32 bits is held at the limit, because a plain cast
// would wrap it round, 4294967297 to 1 for instance, and make it look like a near room.
std::int32_t linkslot(std::int64_t roomlinked, std::int64_t zone) {
  std::int64_t slot = roomlinked - 100 * zone;
  if (slot < std::numeric_limits<std::int32_t>::min()) slot = std::numeric_limits<std::int32_t>::min();
  if (slot > std::numeric_limits<std::int32_t>::max()) slot = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(slot);
}

// The family decides first, and the six-field form counts for circle alone. A family without a
// case of its own would fall through to circle's tables. The spans point at tables of static
// lifetime, so they stay valid after the room is gone.
std::span<const tbitvitem> roomflagtable(const troom& room) {
  switch (room.forms.family) {
    case serverfamily::merc: return mercflags;
    case serverfamily::rom: return romflags;
    case serverfamily::envy: return envyflags;
    case serverfamily::circle: break;
  }
  if (tbamudroom(room)) return tbamud_roombitv;
  return roombitv;
}

std::span<const char* const> sectortable(const troom& room) { return sectortable(room.forms.family, tbamudroom(room)); }

std::span<const char* const> sectortable(serverfamily family, bool sixfield) {
  switch (family) {
    case serverfamily::merc:
    case serverfamily::rom: return mercsectors;
    case serverfamily::envy: return envysectors;
    case serverfamily::circle: break;
  }
  if (sixfield) return tbamud_sectortype;
  return sectortype;
}

// Chosen in the same order as the flag and sector tables, so a new family needs its case in all
// three switches.
std::int16_t maxdoorflag(const troom& room) {
  switch (room.forms.family) {
    case serverfamily::rom: return 4;
    case serverfamily::envy: return 8;
    case serverfamily::merc: return 2;
    case serverfamily::circle: break;
  }
  return tbamudroom(room) ? 4 : 2;
}

// In zone 30, vnum 3012 gives slot 12; in zone 31 it gives -88, which is outside and becomes -1.
int roomslot(std::int64_t vnum, std::int64_t zone) {
  if (vnum < 0 || vnum > maxroomnumber) return -1;
  const std::int64_t slot = vnum - 100 * zone;
  if (slot < 0 || slot >= worldsize) return -1;
  return static_cast<int>(slot);
}

int roomslot(const wld_table& wld, std::int64_t vnum, std::int64_t zone) {
  if (vnum < 0 || vnum > maxroomnumber) return -1;
  const std::int64_t slot = vnum - 100 * zone;
  // Both ends of firstslot..lastslot belong to the range. The tests against 0 and the table's size
  // keep the result a valid index whatever those two fields hold; the slot may still be empty.
  if (slot < wld.firstslot || slot > wld.lastslot || slot < 0 || slot >= static_cast<std::int64_t>(wld.size())) return -1;
  return static_cast<int>(slot);
}

titem::titem(std::int32_t vn, std::int16_t znumber, wld_table* world)
    : wld(world), vnum(vn), zonenumber(znumber) {}

// Letters "a".."v" stand for bits 0..21 and are added (a letter given twice counts twice);
// a "0" anywhere makes the whole word 0; every other character is passed over.
std::int32_t titem::bitvtonum(std::string_view bitv) {
  // Summed unsigned, so that repeated letters wrap instead of overflowing a signed number. "ad"
  // gives 1 + 8 = 9, and "aa" gives 2, the same as "b".
  std::uint32_t sum = 0;
  for (char c : bitv) {
    if (c == '0') return 0;
    if (c >= 'a' && c <= 'v') sum += std::uint32_t{1} << (c - 'a');
  }
  return static_cast<std::int32_t>(sum);
}

// One letter per set bit, "a" plus the bit position, lowest bit first; "0" for no bit.
std::string titem::bitvtostr(std::int32_t bitv) {
  if (bitv == 0) return "0";
  std::string letters;
  // Unsigned, so that bit 31 of a negative value is tested like the others; 9 gives "ad".
  const auto bits = static_cast<std::uint32_t>(bitv);
  for (int bit = 0; bit < 32; ++bit)
    if (bits & (std::uint32_t{1} << bit)) letters += static_cast<char>('a' + bit);
  return letters;
}

troom::troom(std::int32_t vn, std::int16_t znumber, wld_table* world) : titem(vn, znumber, world) {}

namespace {

// `to` made a copy of `from`: copied into the record `to` already holds, where it holds one.
template <typename T>
void copyinto(std::unique_ptr<T>& to, const std::unique_ptr<T>& from) {
  // Each side keeps its own record. Where `to` already holds one, it keeps its address, so
  // pointers to it stay good; an empty `from` destroys it.
  if (!from)
    to.reset();
  else if (to)
    *to = *from;
  else
    to = std::make_unique<T>(*from);
}

}  // namespace

troom::troom(const troom& other) : titem(other) { copyfrom(other); }

// The copy constructor relies on this for everything beyond the base, so a member added to troom
// must be copied here too, or copies lose it.
void troom::copyfrom(const troom& other) {
  // Copying a room onto itself has to change nothing; going on would clear its source and read
  // marks below.
  if (&other == this) return;
  // Counted up, not taken from other, whose number could happen to equal the one noted for the old
  // contents and hide the change.
  ++revision;
  wld = other.wld;
  vnum = other.vnum;
  zonenumber = other.zonenumber;
  roomname = other.roomname;
  roomextrasused = other.roomextrasused;
  roombitv = other.roombitv;
  sectortype = other.sectortype;
  roomdescription = other.roomdescription;
  roomdescription_colors = other.roomdescription_colors;
  roomdescription_source = other.roomdescription_source;
  // Shrinking destroys the surplus records; growing adds null pointers, which copyinto then fills.
  roomextra.resize(other.roomextra.size());
  for (std::size_t i = 0; i < other.roomextra.size(); ++i) copyinto(roomextra[i], other.roomextra[i]);
  for (int d = 0; d < direction_count; ++d) copyinto(dirfield[d], other.dirfield[d]);
  morebitv = other.morebitv;
  triggers = other.triggers;
  keptlines = other.keptlines;
  forms = other.forms;
  // How the other room was read is not carried over: these four go back to their plain values
  // whatever other holds.
  source = {};
  readfolded = false;
  readblanksend = false;
  readdialect = colordialect::ampersand;
}

// Goes through room_in, so the same bounds hold and the revision is counted up as well, before the
// room is unfolded.
troom* room_at(wld_table& wld, int slot) {
  troom* room = room_in(wld, slot);
  if (room) room->unfold();
  return room;
}

// Handing out a writable room counts as a change, even if the caller then only reads it; a reader
// should use the const form, which leaves revision alone.
troom* room_in(wld_table& wld, int slot) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= wld.size()) return nullptr;
  // Gives null for an empty slot as well as for an item that is not a troom.
  troom* room = dynamic_cast<troom*>(wld[static_cast<std::size_t>(slot)].get());
  if (room) ++room->revision;
  return room;
}

const troom* room_in(const wld_table& wld, int slot) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= wld.size()) return nullptr;
  return dynamic_cast<const troom*>(wld[static_cast<std::size_t>(slot)].get());
}
