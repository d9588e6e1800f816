// The in-memory model of one zone: rooms, their exits and extra descriptions, the 200-slot
// world table, the room-flag and sector tables, and the flag-letter conversions.
//
// A colour array is a std::string of colour bytes (1..15), one per character of its text;
// std::nullopt where a record has none yet (a fresh exit or extra description).
// Slots: a room of number v lives in slot v - 100 * zone of the world table.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class teditor;
class titem;
class linereader;

inline constexpr int worldsize = 200;
inline constexpr int direction_count = 6;
inline constexpr int extra_count = 10;

using wld_table = std::array<std::unique_ptr<titem>, worldsize>;
using colorarray = std::optional<std::string>;

// Abstract base of the items of a world.
class titem {
 public:
  wld_table* wld;
  std::int32_t vnum;
  std::int16_t zonenumber;

  titem(std::int32_t vn, std::int16_t znumber, wld_table* world);
  titem(const titem&) = default;
  titem& operator=(const titem&) = delete;
  virtual ~titem() = default;

  // Reads one record; returns the record's number, or -1 (end marker), -2 (end of file),
  // -3 (malformed).
  virtual std::int32_t load(linereader& in, int& linesparsed) = 0;
  // Appends the record to out, lines ending in "\n"; returns 1.
  virtual std::int32_t save(std::string& out) = 0;
  // Shows the item on a screen (defined with the room display).
  virtual int look_at_item(teditor& mudenv) = 0;
  virtual const char* getitemname() = 0;

  void setzonenumber(std::int16_t znumber) { zonenumber = znumber; }
  static std::int32_t bitvtonum(std::string_view bitv);
  static std::string bitvtostr(std::int32_t bitv);
};

// One exit.
class tdirfield {
 public:
  std::string description;
  colorarray description_colors;
  std::string keywordlist;
  std::int16_t doorflag = 0;      // 0 none, 1 door, 2 pick-proof door
  std::int32_t keynumber = 0;     // kept as typed, never cut to 16 bits
  std::int32_t roomlinked = 0;    // target room number; -1: leads nowhere (window)
  std::int32_t rroomlinked = 0;   // roomlinked - 100 * zone: the target's slot

  tdirfield() = default;
  tdirfield(const tdirfield&) = default;
  tdirfield& operator=(const tdirfield&) = default;
  ~tdirfield() = default;

  void look_at_item(teditor& mudenv);  // defined with the room display
};

// One extra description.
class troomextra {
 public:
  std::string keywordlist;
  std::string description;
  colorarray description_colors;

  troomextra() = default;
  troomextra(const troomextra&) = default;
  troomextra& operator=(const troomextra&) = default;
  ~troomextra() = default;

  void look_at_item(teditor& mudenv);  // defined with the room display
};

class troom : public titem {
 public:
  std::string roomname;
  std::int16_t roomextrasused = -1;   // the reader's fill cursor over roomextra
  std::int32_t roombitv = 0;
  std::int16_t sectortype = 0;
  std::string roomdescription;
  colorarray roomdescription_colors;
  std::array<std::unique_ptr<troomextra>, extra_count> roomextra;
  std::array<std::unique_ptr<tdirfield>, direction_count> dirfield;

  troom(std::int32_t vn, std::int16_t znumber, wld_table* world);
  troom(const troom& other);  // deep copy
  troom& operator=(const troom&) = delete;
  ~troom() override = default;

  std::int32_t load(linereader& in, int& linesparsed) override;
  std::int32_t save(std::string& out) override;
  int look_at_item(teditor& mudenv) override;  // defined with the room display
  const char* getitemname() override { return roomname.c_str(); }

  void setroomname(std::string_view rn) { roomname = rn; }
};

// A row of the room-flag table.
struct tbitvitem {
  std::int16_t offset;
  const char* flag;
};

inline constexpr int roombitv_count = 11;
extern const std::array<tbitvitem, roombitv_count> roombitv;
inline constexpr int sectortype_count = 10;
extern const std::array<const char*, sectortype_count> sectortype;

// The room in a slot, or null when the slot is empty or out of range.
troom* room_at(wld_table& wld, int slot);
