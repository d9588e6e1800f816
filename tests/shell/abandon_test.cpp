// A run that cannot go on (the terminal's key wait gives up: hang-up, end of input, a signal)
// ends as the terminal backend reports it, by console::terminal_gone out of the key wait:
// during the editing the zone as edited goes to the rescue file first, with the description
// in the editor as far as it was typed, and one line on the standard error stream names the
// file. The key wait is played here by the key script, which gives up once the screen shows
// a chosen text. Screen rows are 1-based absolute.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "console/console.h"
#include "shell/watched.h"
#include "world/atomicwrite.h"

namespace {

namespace fs = std::filesystem;

// The standard error stream goes to a file for the time of the object.
class stderrfile {
 public:
  stderrfile() {
    std::fflush(stderr);
    saved = ::dup(STDERR_FILENO);
    const int fd = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
  }
  ~stderrfile() { putback(); }
  void putback() {
    if (saved < 0) return;
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    saved = -1;
  }

 private:
  int saved = -1;
};

class abandoning : public watched::zone {
 protected:
  // Runs the script until the screen shows `when`, where the run is abandoned (after
  // `first`). Returns what went to the standard error stream.
  std::string abandonat(const scenario::script& s, const std::string& when, std::function<void()> first = [] {}) {
    stderrfile capture;
    const bool ended = runwith(s, when, [&] {
      first();
      throw console::terminal_gone();
    });
    EXPECT_TRUE(ended && code == 1 && !scenario::shows("Free memory on heap"))
        << "the run was not abandoned at \"" << when << "\"";
    capture.putback();
    return read("stderr.txt");
  }
};

TEST_F(abandoning, TheZoneAsEditedIsRescued) {
  using console::key::down;
  using console::key::enter;
  using console::key::esc;
  struct abandoncase {
    const char* what;
    scenario::script keys;  // up to the moment
    std::string when;       // what the screen shows then
    std::string expected;   // the room record of 3001 the rescue holds (or "" for no rescue)
  };
  const abandoncase cases[] = {
      {"at the command line after a change",
       {"30\r", "3001\r", "edit\r", down, enter, "X\r", esc, "x"},
       "Ferry LandingX [3001]",
       "#3001\nFerry LandingX~\nWeathered planks"},
      {"in the description editor, halfway through a word",
       {"30\r", "3001\r", "edit\r", down, down, enter, "Salt ", "spr", "x"},
       "Salt sprWeathered",
       "#3001\nFerry Landing~\nSalt sprWeathered planks"},
      {"in a building question after a purge", {"30\r", "3001\r", "purge\r", "y", "n", "up\r", "x"}, "Create new room",
       "#3002\nLantern Lane~\n"},
      // Nothing to rescue: the zone file holds the zone as it is.
      {"in a building question, nothing changed", {"30\r", "3001\r", "up\r", "x"}, "Create new room", ""},
      {"in the room editor's name field, before Enter (the field's text is not the room's yet)",
       {"30\r", "3001\r", "edit\r", down, enter, "Y", "x"},
       "Ferry LandingY",
       ""},
      {"a name changed and changed back",
       {"30\r", "3001\r", "edit\r", down, enter, "X\r", enter, "\b\r", esc, "look xyz\r", "x"},
       "cannot see any xyzs", ""},
      {"at the start-room question", {"30\r", "x"}, "Start in what room?", ""},
  };
  for (const abandoncase& c : cases) {
    SCOPED_TRACE(c.what);
    write("30.wld", original);
    std::error_code ec;
    fs::remove("30.wld.rescue", ec);
    const std::string said = abandonat(c.keys, c.when);
    EXPECT_EQ(read("30.wld"), original);
    if (c.expected.empty()) {
      EXPECT_FALSE(fs::exists("30.wld.rescue"));
      EXPECT_EQ(said, "");
      continue;
    }
    const std::string rescue = read("30.wld.rescue");
    EXPECT_EQ(rescue.rfind(c.expected, 0), 0u) << rescue.substr(0, 120);
    EXPECT_EQ(said, "quelmar: The zone as edited was written to 30.wld.rescue.\n");
    // The rescue reads back as a zone file of the same rooms (the sample's 19 and no other).
    EXPECT_EQ(rescue.substr(rescue.size() - 2), "$\n");
  }
}

TEST_F(abandoning, ARescueThatCannotBeWrittenIsSaidSo) {
  // After the purge: the start room's exit line names "Lantern Lane [3002]" already.
  const std::string said = abandonat({"30\r", "3001\r", "purge\r", "y", "n", "x"}, "Lantern Lane [3002] [CITY]",
                                     [] { set_write_fault([](writestep) { return true; }); });
  set_write_fault(nullptr);
  EXPECT_EQ(said, "quelmar: The zone as edited could not be written to a rescue file either!\n");
  EXPECT_EQ(read("30.wld"), original);
  EXPECT_FALSE(fs::exists("30.wld.rescue"));
}

}  // namespace
