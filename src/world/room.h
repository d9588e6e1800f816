// The in-memory model of one zone: rooms, their exits and extra descriptions, the 200-slot
// world table, the room-flag and sector tables, and the flag-letter conversions.
//
// A colour array is a std::string of colour bytes, one per character of its text: the colour
// (1..15; 0 for tbaMUD's black) in the low four bits, and for texts in tbaMUD's colour codes
// the marks of format.h above them; std::nullopt where a record has none yet (a fresh exit or
// extra description).
// Slots: a room of number v lives in slot v - 100 * zone of the world table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class titem;
class linereader;

inline constexpr int worldsize = 200;
inline constexpr int direction_count = 6;
inline constexpr int extra_count = 10;

// Room numbers run from 0 to maxroomnumber (the servers keep them in 16 bits without sign and
// use 65535 for "no room"); a zone's numbers from 100 * zone to 100 * zone + 199, so zones run
// from 0 to maxzonenumber, the last one with fewer than 200 usable numbers.
inline constexpr std::int32_t maxroomnumber = 65534;
inline constexpr std::int16_t maxzonenumber = maxroomnumber / 100;
// The slot of room number vnum in the zone, or -1 when vnum is no room number or lies outside
// the zone's 200 numbers. Every place that makes or reads a room number checks it here.
int roomslot(std::int64_t vnum, std::int64_t zone);
// An exit's rroomlinked: its target's number less 100 * zone, held at the ends of 32 bits.
std::int32_t linkslot(std::int64_t roomlinked, std::int64_t zone);

// The world table of one zone: a room of number v in slot v - 100 * zone. It has the zone's
// 200 slots, or more for a zone whose numbers run further (CircleMUD's 54.wld: 5400-5699);
// the slots firstslot to lastslot are those whose numbers the zone owns in its world (a zone
// whose .zon file gives 3000-3099 owns slots 0 to 99 of its 200).
class wld_table {
 public:
  using slotptr = std::unique_ptr<titem>;

  wld_table() : slots(worldsize) {}
  wld_table(const wld_table&) = delete;
  wld_table& operator=(const wld_table&) = delete;
  wld_table(wld_table&&) = default;
  wld_table& operator=(wld_table&&) = default;

  slotptr& operator[](std::size_t slot) { return slots[slot]; }
  const slotptr& operator[](std::size_t slot) const { return slots[slot]; }
  std::size_t size() const { return slots.size(); }
  auto begin() { return slots.begin(); }
  auto end() { return slots.end(); }
  auto begin() const { return slots.begin(); }
  auto end() const { return slots.end(); }
  // Makes room for slot (never fewer slots than before); the owned slots stay as they were.
  void reach(std::size_t slot) {
    if (slot >= slots.size()) slots.resize(slot + 1);
  }

  int firstslot = 0;
  int lastslot = worldsize - 1;

 private:
  std::vector<slotptr> slots;
};
// The slot of room number vnum in the zone whose table wld is, or -1 when vnum is no room
// number or lies outside the slots the zone owns (wld.firstslot to wld.lastslot, within its
// table): the slot a number may be built, dug, renumbered or gone to in.
int roomslot(const wld_table& wld, std::int64_t vnum, std::int64_t zone);

using colorarray = std::optional<std::string>;

// Abstract base of the items of a world (titem: an item of the world table).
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
  virtual const char* getitemname() = 0;

  void setzonenumber(std::int16_t znumber) { zonenumber = znumber; }
  static std::int32_t bitvtonum(std::string_view bitv);
  static std::string bitvtostr(std::int32_t bitv);
};

// How a zone's texts write colour: "&" and a code letter ("&R"), or tbaMUD's "@" codes ("@R",
// "@n" back to normal, "@@" for "@").
enum class colordialect : std::uint8_t { ampersand, tbamud };

// How a room's record was written in its file, so that a changed room is written back the
// way its file writes rooms. A room built as a copy takes the forms of its original.
enum class flagwords : std::uint8_t {
  unsaid,   // every flag word was "0": the file's other rooms tell (letters when none does)
  letters,  // "adk"
  numbers,  // "1033"
};
// The server family whose reader the room's file is written for: CircleMUD and tbaMUD zone
// files (".wld"), or the area files (".are") of Merc 2.x, ROM 2.4 and Envy 2.x, whose readers
// take a text as fread_string does (leading blanks passed over, ended by the first "~"),
// numbers as sums ("8|16"), ROM's flags as letters ("AD"), and end the rooms at "#0".
enum class serverfamily : std::uint8_t { circle, merc, rom, envy };
inline bool areafamily(serverfamily f) { return f != serverfamily::circle; }

struct roomforms {
  serverfamily family = serverfamily::circle;
  bool lowercaseend = false;  // an area room ended by "s" (Envy takes it, and says so)
  std::int32_t areafield = 0;  // an area room's first number of its flags line, unused by the servers
  bool keptfirst = false;      // its kept lines (troom::keptlines) came before its exits and extras
  bool sixfield = false;   // flags line "zone w1 w2 w3 w4 sector" (tbaMUD) instead of "zone flags sector"
  flagwords flags = flagwords::unsaid;
  bool crlf = false;       // lines end in "\r\n"
  bool tildelast = false;  // a text without a final line break ends with "~" on its last line
  bool blanksend = false;  // its texts were read as ending at a "~" with blanks after it
  colordialect dialect = colordialect::ampersand;  // how its texts write colour
};

// Where a room's record lies in the text it was read from (offsets into that text); all zero
// for a room that was not read from a file.
struct recordspan {
  std::size_t before = 0;  // the lines between the previous record and this one start here
  std::size_t begin = 0;   // its "#" line
  std::size_t end = 0;     // just after its last line ("S", or its last "T" line)
  // For a record read with its texts ending only at a "~" that ends a line: where the reading
  // that also ends them at a "~" with blanks after it gave up on it. Past end, what followed
  // the record in the file decided how it reads; 0 for a record read the first way.
  std::size_t decidedto = 0;
  bool empty() const { return end == 0; }
  // Whether bytes after the record took part in deciding how it reads.
  bool readwithwhatfollows() const { return decidedto > end; }
};

// A text of a room read from its zone file: where it stands in the file's bytes (its lines up
// to and including the "~" line that ends it; the zone file keeps the bytes for the run), and
// whether it is folded there. A folded text is left out of memory: its string and colour
// array are empty, and its lines stand for them until unfoldtext reads them in. Whatever reads
// or writes a text unfolds it first (troom::unfold and the like); the zone file's compare,
// save and copy read folded texts where they lie. A text written while still folded (its
// string or colours no longer empty) is taken as written.
struct foldedtext {
  std::string_view lines;  // empty for a text not read from a file
  bool folded = false;
  bool blanksend = false;  // its lines are read with a "~" followed by blanks ending it
  colordialect dialect = colordialect::ampersand;  // how its lines write colour
  bool freadstring = false;  // its lines are read as an area file's reader reads a text
};
// The text as it is or as its lines read (plain text and colours); base is its base colour.
std::pair<std::string, colorarray> textof(const std::string& text, const colorarray& colors, const foldedtext& source,
                                          std::uint8_t base);
// The plain text of a text as it is or as its lines read, without colours: the text itself
// where it is read in, else its lines read into buffer, whose storage is kept from one call to
// the next (reading many texts allocates for the longest only). Valid until buffer or text
// changes.
std::string_view plaintextof(const std::string& text, const colorarray& colors, const foldedtext& source,
                             std::string& buffer);
// Reads a folded text in; nothing where it is not folded.
void unfoldtext(std::string& text, colorarray& colors, foldedtext& source, std::uint8_t base);
// Folds a text read from a file: its string and colours are let go.
void foldtext(std::string& text, colorarray& colors, foldedtext& source);

// One exit.
class tdirfield {
 public:
  std::string description;
  colorarray description_colors;
  foldedtext description_source;
  std::string keywordlist;
  std::int16_t doorflag = 0;      // 0 none, 1 door, 2 pick-proof door; 3, 4 the same hidden (tbaMUD)
  // A new exit leads nowhere and has no key until they are given: -1 for both, as the
  // servers write them (a 0 would be room 0 and object 0).
  std::int32_t keynumber = -1;    // kept as typed, never cut to 16 bits; -1: no key
  std::int32_t roomlinked = -1;   // target room number; -1: leads nowhere (window)
  std::int32_t rroomlinked = 0;   // roomlinked - 100 * zone: the target's slot (0 while nowhere, as read)

  tdirfield() = default;
  tdirfield(const tdirfield&) = default;
  tdirfield& operator=(const tdirfield&) = default;
  ~tdirfield() = default;

  void unfold();
};

// One extra description.
class troomextra {
 public:
  std::string keywordlist;
  std::string description;
  colorarray description_colors;
  foldedtext description_source;

  troomextra() = default;
  troomextra(const troomextra&) = default;
  troomextra& operator=(const troomextra&) = default;
  ~troomextra() = default;

  void unfold();
};

// One room.
class troom : public titem {
 public:
  std::string roomname;
  std::int16_t roomextrasused = -1;   // the reader's fill cursor over roomextra
  std::int32_t roombitv = 0;
  std::int16_t sectortype = 0;
  std::string roomdescription;
  colorarray roomdescription_colors;
  foldedtext roomdescription_source;
  // The extra descriptions, as many as the room has: never fewer than extra_count slots (the
  // first of them those the extras editor lists), more for a room read with more.
  std::vector<std::unique_ptr<troomextra>> roomextra = std::vector<std::unique_ptr<troomextra>>(extra_count);
  std::array<std::unique_ptr<tdirfield>, direction_count> dirfield;
  // Flag words 2 to 4 of a six-field flags line (bits 32 to 127 of tbaMUD's 128 flags).
  std::array<std::uint32_t, 3> morebitv{};
  // The numbers of the trigger lines ("T 1200") after the record's "S", in file order.
  std::vector<std::int32_t> triggers;
  // An area room's lines the screens do not edit, as read (line ends "\n"), written after its
  // exits and extras, or after its flags line where they stood there: ROM's heal, mana, clan
  // and owner lines ("H 150", "M 150", "C clan~", "O owner~"), GodWars' room texts ("T", four
  // texts and three numbers).
  std::string keptlines;
  roomforms forms;
  // Not copied: a copy has no record in the file yet.
  recordspan source;
  // How often the room was handed out to be changed since its record was read: room_at and
  // the non-const room_in move it, and so does copyfrom. While it is 0 the room is what its
  // record reads to, and a save copies the record without looking at the room; once it moved,
  // the save compares the room with its record read again and copies the record only where
  // they are the same, so an edit undone still saves byte for byte. Whatever changes a room
  // of the table takes it through those.
  std::uint64_t revision = 0;
  // Set before load: the texts are only passed over, folded (the zone file reads so).
  bool readfolded = false;
  // Set before load: a line whose last character is "~" with blanks after it ends a text, as
  // CircleMUD's reader ends a text at its "~" (tbaMUD's reads on). The zone file reads a
  // record so unless it cannot be read so.
  bool readblanksend = false;
  // Set before load: how the record's texts write colour (the zone file decides it for the
  // whole zone).
  colordialect readdialect = colordialect::ampersand;

  troom(std::int32_t vn, std::int16_t znumber, wld_table* world);
  troom(const troom& other);  // deep copy; texts folded in the original stay folded in the copy
  troom& operator=(const troom&) = delete;
  // Makes this room such a copy of other, in place: its strings, exits and extra
  // descriptions take the copies in the storage they have, so a room kept to be copied into
  // again and again stops allocating once it has held rooms of that size.
  void copyfrom(const troom& other);
  ~troom() override = default;

  std::int32_t load(linereader& in, int& linesparsed) override;
  std::int32_t save(std::string& out) override;
  const char* getitemname() override { return roomname.c_str(); }

  void setroomname(std::string_view rn) { roomname = rn; }
  // Reads in every folded text of the room: its description, its exits' and extras'.
  void unfold();
  // Reads in its description alone (what the room's page and the room editor show).
  void unfolddescription();
  // Folds every text of the room read from its file.
  void fold();
  // Whether every text of the room read from its file is folded and none was written since.
  bool wholly_folded() const;
};

// A row of the room-flag table.
struct tbitvitem {
  std::int32_t offset;  // the flag's bit value (tbaMUD's bit 16 does not fit in 16 bits)
  const char* flag;
};

inline constexpr int roombitv_count = 11;
extern const std::array<tbitvitem, roombitv_count> roombitv;
inline constexpr int sectortype_count = 10;
extern const std::array<const char*, sectortype_count> sectortype;

// tbaMUD's names, for rooms read from files with six-field flags lines: six more flags, and
// sectors 8 and 9 the other way round.
inline constexpr int tbamud_roombitv_count = 17;
extern const std::array<tbitvitem, tbamud_roombitv_count> tbamud_roombitv;
extern const std::array<const char*, sectortype_count> tbamud_sectortype;

// Whether the room comes from a tbaMUD file (a six-field flags line).
inline bool tbamudroom(const troom& room) { return room.forms.sixfield; }
// The flag and sector names of the room's server family: CircleMUD's, tbaMUD's (17 flags),
// Merc's (8), ROM's (14) or Envy's (11); 10 sectors, or 11 for the area families.
std::span<const tbitvitem> roomflagtable(const troom& room);
std::span<const char* const> sectortable(const troom& room);
// The same by family, and for CircleMUD's, whether the flags line has tbaMUD's six fields.
std::span<const char* const> sectortable(serverfamily family, bool sixfield);
// The highest door flag of the room's family: 4 for tbaMUD (hidden doors) and ROM (no-pass
// doors), 8 for Envy (bash- and pass-proof doors), else 2.
std::int16_t maxdoorflag(const troom& room);

// The room in a slot, or null when the slot is empty or out of range; its texts read in
// (troom::unfold). Handed out to be changed: its revision moves.
troom* room_at(wld_table& wld, int slot);
// The same without reading in its texts, for what needs only its number, name or exits.
troom* room_in(wld_table& wld, int slot);
// The same to read only: the revision stays.
const troom* room_in(const wld_table& wld, int slot);
