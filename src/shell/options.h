// The command line: what the arguments ask for (an editing run, perhaps with the zone
// prompt answered; a check of a zone file; the usage or the version), and the texts that
// answer --help, --version and a wrong command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "world/room.h"

struct commandline {
  enum class action { edit, check, help, version, wrong, map, atlas };
  action what = action::edit;
  std::optional<std::string> zone;  // edit: the answer to "Edit zone: " given as ZONE
  std::string file;                 // check, map: the zone file to read; atlas: the world's directory
  std::string output;               // map: the SVG or HTML file to write; atlas: the directory
  std::string error;                // wrong: what is wrong, one line without its line end
  std::optional<colordialect> colours;  // edit, check, map, atlas: --colours, the zone's colour codes
};

// The arguments after the program's name, read left to right: --help and --version act where
// they stand, the first fault makes the command line wrong.
commandline parsecommandline(const std::vector<std::string>& args);

// The whole text --help prints (to the standard output).
std::string usagetext();
// The short usage that follows the error line of a wrong command line (standard error).
std::string shortusage();
// What --version prints.
std::string versiontext();

// Exit code of a wrong command line.
inline constexpr int usageexitcode = 2;
