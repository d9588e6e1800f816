// The zone file: reads every room of a ".wld" file into the world table (after copying the
// file to its backup) and writes the table back.
#pragma once

#include <pthread.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/filebytes.h"
#include "world/atomicwrite.h"
#include "world/room.h"

// What an area file (".are": Merc, ROM, Envy) says of itself before its rooms: whether the
// text is one (its first line names a section, "#AREA", "#HELPS", where a zone file's is a
// room's number), where its #ROOMS section's rooms start (after its line), its family as far
// as its header tells (ROM's "#AREA" gives four texts and the numbers of its rooms; Merc's
// and Envy's one text), and ROM's numbers.
struct areaheader {
  bool area = false;
  std::optional<std::size_t> rooms;
  serverfamily family = serverfamily::merc;
  std::optional<std::int32_t> lowest, highest;
  std::string name;  // the area's name: Merc's one text ("{ 5 35} Merc    Midgaard"), ROM's second
};
areaheader readareaheader(std::string_view text);

// A file the editor reads and writes whole: its name and the zone its name gives.
class tfile {
 public:
  std::string filename;
  int linesparsed = 0;
  std::int16_t zonenumber = -1;

  explicit tfile(std::string fname) : filename(std::move(fname)) {}
  virtual ~tfile() = default;
  virtual std::int16_t save() = 0;
  virtual std::int16_t load() = 0;
};

// A file of items: the world table its records are read into.
class titemfile : public tfile {
 public:
  wld_table items;

  explicit titemfile(std::string fname) : tfile(std::move(fname)) {}
  ~titemfile() override = default;  // the table's rooms go with it
};

// Removes a file in a thread of its own, waited for by wait or at the end; made without
// operator new, so that it never moves the free heap figure.
class remover {
 public:
  remover() = default;
  remover(const remover&) = delete;
  remover& operator=(const remover&) = delete;
  ~remover() { wait(); }
  void start(const std::string& path);
  void wait();

 private:
  pthread_t thread{};
  bool running = false;
};

// The ".wld" file of one zone: its rooms, its bytes as read, its backup and its save.
class twldfile : public titemfile {
 public:
  explicit twldfile(std::string fname);
  ~twldfile() override;

  // loadbehind, then backedup.
  std::int16_t load() override;
  // Makes the backup and reads every room, as load does, but leaves the backup's bytes being
  // written in a thread of their own: a backup that cannot be made is fatal here, one whose
  // writing fails is told by backedup. A save, and the end of the object, wait for it. A
  // zone whose reading is fatal leaves the backup that was there as it was (its new bytes are
  // written, to tell a backup that cannot be written first, but not put in its place).
  std::int16_t loadbehind();
  // Waits until the backup is written; one that could not be written is fatal ("Cannot open
  // .bak file!" and the line that says why), told instead of anything the rooms' reading
  // told meanwhile.
  void backedup();
  // The zone file's whole contents, as load reads them; nothing is written. A file that
  // cannot be read, or that is not a regular file, is fatal: "Cannot open .wld file!" and a
  // line that says why ("30.wld: No such file or directory", "30.wld is not a regular file").
  filebytes readtext();
  // What load does once the file has been read and backed up: fills the table from the
  // file's whole contents, with the same checks and messages.
  std::int16_t loadtext(filebytes contents);
  // Writes the zone file: writezone; a file that cannot be written is fatal
  // ("Error saving .wld file.\n" and the line that says why).
  std::int16_t save() override;
  // The one way the zone file is written, by the program's save at the end of a run and by
  // save: the backup is flushed to the disk, then the file is replaced by text as a whole.
  // A symbolic link is followed. When it could not be written, the zone file is as it was.
  writeresult writetext(const std::string& text);
  // The same with the text of savetext, written as it is made.
  writeresult writezone();
  // Flushes the backup to the disk; done before the zone file is replaced.
  void syncbackup();
  // The whole zone file text for the table as it is now. A room read from the file and not
  // changed since (it equals what its lines read to) is written as the lines it was read
  // from; any other room in its file's forms. The text before the first record, between
  // records and from the end marker on is written as it was. Rooms go in slot order.
  // With rewrite, every room is written in its forms (for checking the writer).
  enum class saving { keepunchanged, rewrite };
  std::string savetext(saving how = saving::keepunchanged);
  // The same text in pieces, each handed to put as it is made.
  void savepieces(const std::function<void(std::string_view)>& put, saving how = saving::keepunchanged);
  // The file's bytes as they were read.
  std::string_view readbytes() const { return source; }
  // Whether the room equals what its lines in the file read to: at once where its revision
  // is 0, else by reading its record again and comparing.
  bool unchanged(const troom& room);
  // Whether the table differs from what the file read to: a room built, purged, moved to
  // another number or changed in anything its record holds.
  bool changedsinceread();

  // The zone the file's name gives ("30.wld": 30), or -1 when its name (without the
  // directory and ".wld") is not a whole number of a zone. It is the zone when it can hold
  // the file's first room; otherwise the first room's number decides.
  std::int16_t givenzone = -1;
  // True when the first line end of the file read was "\r\n".
  bool crlf = false;
  // How the zone's texts write colour: the dialect chosen before load (the command line's
  // --colours), or the one the form of most of its rooms gives (zonedialect).
  std::optional<colordialect> chosendialect;
  colordialect dialect = colordialect::ampersand;
  // True when the records came in ascending order of room number.
  bool ascending = true;
  // The file as an area file, when it is one (area.area); its family is told once its rooms
  // are read (an Envy file by its lower-case "s" or its locks 3 to 8).
  areaheader area;
  // Whether the reading stopped at an end marker ("$", "#99999", ...), not at the file's end.
  bool endmarkerread() const { return endmarker; }
  // How many records the reading took into the table.
  int recordsread() const { return roomsread; }

  // Set before the rooms are read: the numbers the file's rooms may have (its zone's range in
  // its world). A room outside them is fatal as one outside the zone is; within them, the
  // table grows past its 200 slots for a room that needs it (a zone of 5400-5699). Without
  // it, a room must lie in the zone's 200 numbers.
  struct numberrange {
    std::int32_t lowest = 0;
    std::int32_t highest = maxroomnumber;
  };
  std::optional<numberrange> numbers;

 private:
  // The slot of a room read, the table made large enough for it; -1 when the file may not
  // hold the number.
  int tableslot(std::int32_t vnum);
  // The rooms of source read into the table.
  std::int16_t readrooms();
  // Whether a room read holds what only Envy's reader takes.
  bool envymarks();
  // What a save writes, piece by piece.
  struct savepiece;
  std::vector<savepiece> saveplan(saving how);

  filebytes source;           // the file's bytes as read; the rooms read know their lines in it
  std::optional<colordialect> readingdialect;  // readrooms reads again in this dialect
  std::size_t prefixend = 0;  // the text before the first record ends here
  std::size_t tailstart = 0;  // the text after the last record starts here
  bool endmarker = false;     // the reading stopped at an end marker, not at the end of the file
  mode_t filemode = 0600;     // the permission bits of the file read
  int roomsread = 0;          // the rooms the table took from the file
  remover removing;           // removes the backup replaced at load
  struct backupjob;
  std::unique_ptr<backupjob> backingup;  // the backup while its bytes are being written
};

// The zone a zone file's name gives, or -1 (see twldfile::givenzone).
std::int16_t zonefromname(const std::string& filename);

// The backup file's name for a zone file name: "30.wld" gives "30.bak".
std::string backupname(const std::string& filename);
