// The fatal path: a fatal message goes into the log and unwinds the program to its entry
// point as a fatalerror, which decides how the run ends (the editor shows the log, waits for
// a key and ends with exit code 1; --check prints the messages). Nothing below the entry
// point ends the process.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

class fatalerror : public std::runtime_error {
 public:
  fatalerror(std::string_view message, bool inlog) : std::runtime_error(std::string(message)), kept(inlog) {}
  // The message itself, as it was given (what() holds the same).
  std::string message() const { return what(); }
  // True when the message is the log's last one; false when it did not fit there, so that
  // whoever shows the log shows it after the log.
  bool inlog() const { return kept; }

 private:
  bool kept;
};

// Adds errormsg to the log where it fits and throws the fatalerror that carries it.
[[noreturn]] void quelmarfatal(std::string_view errormsg);
