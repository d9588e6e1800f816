// Room records: the item base, rooms with their exits and extra descriptions, the room-flag
// and sector tables, the flag-letter conversions and the world table lookup.
#include "world/room.h"

#include <cstdint>

const std::array<tbitvitem, roombitv_count> roombitv = {{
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

const std::array<const char*, sectortype_count> sectortype = {
    "INSIDE", "CITY",         "FIELD",      "FOREST", "HILLS",
    "MOUNTAIN", "WATER_SWIM", "WATER_NOSWIM", "UNDERWATER", "FLYING",
};

titem::titem(std::int32_t vn, std::int16_t znumber, wld_table* world)
    : wld(world), vnum(vn), zonenumber(znumber) {}

// Letters "a".."v" stand for bits 0..21 and are added (a letter given twice counts twice);
// a "0" anywhere makes the whole word 0; every other character is passed over.
std::int32_t titem::bitvtonum(std::string_view bitv) {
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
  const auto bits = static_cast<std::uint32_t>(bitv);
  for (int bit = 0; bit < 32; ++bit)
    if (bits & (std::uint32_t{1} << bit)) letters += static_cast<char>('a' + bit);
  return letters;
}

troom::troom(std::int32_t vn, std::int16_t znumber, wld_table* world) : titem(vn, znumber, world) {}

troom::troom(const troom& other)
    : titem(other),
      roomname(other.roomname),
      roomextrasused(other.roomextrasused),
      roombitv(other.roombitv),
      sectortype(other.sectortype),
      roomdescription(other.roomdescription),
      roomdescription_colors(other.roomdescription_colors) {
  for (int i = 0; i < extra_count; ++i)
    if (other.roomextra[i]) roomextra[i] = std::make_unique<troomextra>(*other.roomextra[i]);
  for (int d = 0; d < direction_count; ++d)
    if (other.dirfield[d]) dirfield[d] = std::make_unique<tdirfield>(*other.dirfield[d]);
}

troom* room_at(wld_table& wld, int slot) {
  if (slot < 0 || slot >= worldsize) return nullptr;
  return dynamic_cast<troom*>(wld[static_cast<std::size_t>(slot)].get());
}
