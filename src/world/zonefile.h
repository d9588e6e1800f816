// The zone file: reads every room of a ".wld" file into the world table (after copying the
// file to its backup) and writes the table back.
#pragma once

#include <cstdint>
#include <string>

#include "world/room.h"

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

class titemfile : public tfile {
 public:
  wld_table items;

  explicit titemfile(std::string fname) : tfile(std::move(fname)) {}
  ~titemfile() override = default;  // the table's rooms go with it
};

class twldfile : public titemfile {
 public:
  explicit twldfile(std::string fname) : titemfile(std::move(fname)) {}

  std::int16_t load() override;
  // The zone file's whole contents, as load reads them (a file that cannot be read is fatal:
  // "Cannot open .wld file!"); nothing is written.
  std::string readtext();
  // What load does once the file has been read and backed up: fills the table from the
  // file's whole contents, with the same checks and messages.
  std::int16_t loadtext(std::string contents);
  std::int16_t save() override;
  // Flushes the backup to the disk; done before the zone file is replaced.
  void syncbackup();
  // The whole zone file text for the table as it is now ("\n" line ends, or "\r\n" when the
  // file read used them).
  std::string savetext();
  bool crlf = false;
};

// The backup file's name for a zone file name: "30.wld" gives "30.bak".
std::string backupname(const std::string& filename);
