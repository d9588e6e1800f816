// Faults on the files of a run: the final save failing at every step of the write, the zone
// file deleted, replaced or made read-only while it is edited, rescue files in the way, and
// the backup that cannot be written at the start. In every case the zone file keeps its
// bytes unless a save completed, the zone as edited is not lost (it is in the zone file or
// in a rescue file) and the log says what happened. Screen rows are 1-based absolute.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/log.h"
#include "shell/watched.h"
#include "support/ordinaryuser.h"
#include "world/atomicwrite.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The write fault seam failing the first `count` files written (every step of them).
std::function<void()> failwrites(int count) {
  return [count] {
    auto files = std::make_shared<int>(0);
    set_write_fault([count, files](writestep step) {
      if (step == writestep::create) ++*files;
      return *files <= count;
    });
  };
}

class saving : public watched::zone {
 protected:
  void SetUp() override {
    zone::SetUp();
    // What the edits of the script give when nothing fails: the bytes a rescue must hold.
    ASSERT_TRUE(runwith(watched::editandsave(), watched::savequestion, [] {}));
    edited = read("30.wld");
    ASSERT_NE(edited, original);
    ASSERT_NE(edited.find("Lantern LaneX~\n"), std::string::npos);
    write("30.wld", original);
    logreset();
    tmp = dir / "tmp";
    fs::create_directory(tmp);
    oldtmpdir = std::getenv("TMPDIR") ? std::optional<std::string>(std::getenv("TMPDIR")) : std::nullopt;
    setenv("TMPDIR", tmp.c_str(), 1);
  }
  void TearDown() override {
    if (oldtmpdir) {
      setenv("TMPDIR", oldtmpdir->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
    zone::TearDown();
  }

  // The rescue files left in the temporary directory.
  std::vector<fs::path> temprescues() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(tmp)) out.push_back(e.path());
    return out;
  }

  // Nothing of a half-done write is left beside the zone file.
  void expectnoleftovers() const {
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      EXPECT_NE(name.front(), '.') << "a temporary file was left: " << name;
    }
  }

  std::string edited;
  fs::path tmp;
  std::optional<std::string> oldtmpdir;
};

TEST_F(saving, AFailedSaveLeavesTheZoneFileAndWritesTheRescueBesideIt) {
  for (const writestep failing : {writestep::create, writestep::write, writestep::sync, writestep::close,
                                  writestep::rename}) {
    SCOPED_TRACE("failing step " + std::to_string(static_cast<int>(failing)));
    write("30.wld", original);
    std::error_code ec;
    fs::remove("30.wld.rescue", ec);
    logreset();
    bool once = true;
    ASSERT_TRUE(runwith(watched::editandsave(), watched::savequestion, [&] {
      set_write_fault([&](writestep step) {
        if (step != failing || !once) return false;
        once = false;  // the zone file's write only: the rescue goes through
        return true;
      });
    }));
    EXPECT_EQ(code, 1);
    EXPECT_EQ(left_over, 0u);
    EXPECT_EQ(read("30.wld"), original);
    EXPECT_EQ(read("30.wld.rescue"), edited);
    const std::vector<std::string> log = logrows();
    ASSERT_GE(log.size(), 2u);
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
              (std::vector<std::string>{"Error saving .wld file.", "30.wld: Input/output error",
                                        "The zone as edited was written to 30.wld.rescue."}));
    EXPECT_TRUE(scenario::shows("Free memory on heap after memory cleanup is: "));  // shutdown went on
    expectnoleftovers();
    set_write_fault(nullptr);
  }
}

// Where the rescue goes, and what the log says, when more than the zone file's write fails or
// something is in the way.
TEST_F(saving, TheRescueTakesTheFirstPlaceThatWorks) {
  struct rescuecase {
    const char* what;
    std::function<void()> before;  // before the run
    std::function<void()> atsave;  // at the save question
    const char* beside;            // the rescue file beside the zone file, or nullptr: in $TMPDIR
    bool lost;                     // nowhere would take it
  };
  const rescuecase cases[] = {
      {"the rescue beside fails too", [] {}, failwrites(2), nullptr, false},
      {"every write fails", [] {}, failwrites(1000), nullptr, true},
      {"an earlier rescue of other contents stays", [] { write("30.wld.rescue", "earlier work\n"); }, failwrites(1),
       "30.wld.rescue.1", false},
      {"a rescue of the same contents already there is taken as it is", [this] { write("30.wld.rescue", edited); },
       failwrites(1), "30.wld.rescue", false},
      {"a link in the rescue's place is not written through",
       [] { fs::create_symlink("30.wld", "30.wld.rescue"); }, failwrites(1), "30.wld.rescue.1", false},
      {"a directory in the rescue's place", [] { fs::create_directory("30.wld.rescue"); }, failwrites(1),
       "30.wld.rescue.1", false},
      {"a link put in the claimed name's place while it is filled is replaced, not written through",
       [] { write("theirs", "their text\n"); },
       [] {
         auto files = std::make_shared<int>(0);
         set_write_fault([files](writestep step) {
           if (step != writestep::create) return false;
           if (++*files == 2) {  // the rescue beside, claimed already
             fs::remove("30.wld.rescue");
             fs::create_symlink("theirs", "30.wld.rescue");
           }
           return *files == 1;  // the zone file's write fails
         });
       },
       "30.wld.rescue", false},
  };
  for (const rescuecase& c : cases) {
    SCOPED_TRACE(c.what);
    write("30.wld", original);
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.path().filename().string().rfind("30.wld.rescue", 0) == 0) fs::remove_all(e.path());
    }
    for (const auto& e : fs::directory_iterator(tmp)) fs::remove(e.path());
    std::error_code ec;
    fs::remove("theirs", ec);
    logreset();
    c.before();
    ASSERT_TRUE(runwith(watched::editandsave(), watched::savequestion, c.atsave));
    set_write_fault(nullptr);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(read("30.wld"), original);
    // The log's text: a path in the temporary directory may be longer than a row.
    const std::string log = logtext();
    const std::vector<fs::path> intemp = temprescues();
    std::string told;
    if (c.lost) {
      told = "The zone as edited could not be written to a rescue file either!\n";
      EXPECT_TRUE(intemp.empty());
      EXPECT_FALSE(fs::exists("30.wld.rescue"));
    } else if (c.beside != nullptr) {
      told = "The zone as edited was written to "s + c.beside + ".\n";
      EXPECT_EQ(read(c.beside), edited);
      EXPECT_TRUE(intemp.empty());
    } else {
      ASSERT_EQ(intemp.size(), 1u);
      const std::string path = intemp.front().string();
      EXPECT_EQ(intemp.front().filename().string().rfind("30.wld.rescue.", 0), 0u) << path;
      EXPECT_EQ(read(path), edited);
      struct stat st {};
      ASSERT_EQ(::stat(path.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0600u);  // private in a shared directory
      told = "The zone as edited was written to " + path + ".\n";
      EXPECT_FALSE(fs::exists("30.wld.rescue"));  // the name claimed beside is given up again
    }
    const std::string tail = "Error saving .wld file.\n30.wld: Input/output error\n" + told;
    ASSERT_GE(log.size(), tail.size());
    EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
    // An earlier file in the rescue's place is left as it was.
    if (fs::is_symlink("30.wld.rescue")) {
      EXPECT_EQ(fs::read_symlink("30.wld.rescue"), "30.wld");
    }
    if (std::string(c.what).find("earlier") != std::string::npos) {
      EXPECT_EQ(read("30.wld.rescue"), "earlier work\n");
    }
    if (fs::exists("theirs")) {
      EXPECT_EQ(read("theirs"), "their text\n");
    }
    expectnoleftovers();
  }
}

// The zone file as others may leave it while it is edited.
TEST_F(saving, TheZoneFileChangedDuringEditing) {
  const std::string other = scenario::record(3001, "Somebody else's", "Their work.\n", "0", 0) + "$\n";
  std::string samesize = original;
  samesize[samesize.find("Ferry Landing")] = 'f';
  struct changecase {
    const char* what;
    std::function<void()> atsave;
    std::function<std::string()> zonefile;  // its bytes afterwards
    std::vector<std::string> told;          // the last rows of the log
    bool rescued;
  };
  const changecase cases[] = {
      {"deleted", [] { fs::remove("30.wld"); }, [&] { return edited; },
       {"30.wld was deleted during editing; it was written anew.", "30.wld was saved."}, false},
      {"deleted, and the save then fails",
       [] {
         fs::remove("30.wld");
         failwrites(1)();
       },
       [] { return std::string(); },
       {"30.wld was deleted during editing.", "Error saving .wld file.", "30.wld: Input/output error",
        "The zone as edited was written to 30.wld.rescue."},
       true},
      {"rewritten in place with as many bytes and its time put back",
       [&] {
         const auto time = fs::last_write_time("30.wld");
         write("30.wld", samesize);
         fs::last_write_time("30.wld", time);
       },
       [&] { return samesize; },
       {"30.wld was changed by another program during editing; it was left as it is.",
        "The zone as edited was written to 30.wld.rescue."},
       true},
      {"replaced by other contents", [&] { write("30.wld", other); }, [&] { return other; },
       {"30.wld was changed by another program during editing; it was left as it is.",
        "The zone as edited was written to 30.wld.rescue."},
       true},
      {"rewritten with the same contents",
       [&] {
         fs::remove("30.wld");
         write("30.wld", original);
       },
       [&] { return edited; }, {"30.wld was saved."}, false},
      {"made read-only", [] { fs::permissions("30.wld", fs::perms(0444)); }, [&] { return original; },
       {"30.wld is read-only; it was left as it is.", "The zone as edited was written to 30.wld.rescue."}, true},
      // Its contents are as they were: it was not changed by another program.
      {"made unreadable", [] { fs::permissions("30.wld", fs::perms::none); }, [&] { return original; },
       {"30.wld can no longer be read (Permission denied); it was left as it is.",
        "The zone as edited was written to 30.wld.rescue."},
       true},
  };
  // As the builder: an unreadable file is unreadable to them. Root that cannot take a
  // builder's ids reads everything, and leaves that case out.
  const ordinaryuser user({dir});
  for (const changecase& c : cases) {
    if (!user.ok() && std::string(c.what) == "made unreadable") continue;
    SCOPED_TRACE(c.what);
    std::error_code ec;
    fs::permissions("30.wld", fs::perms(0644), ec);
    write("30.wld", original);
    fs::remove("30.wld.rescue", ec);
    logreset();
    ASSERT_TRUE(runwith(watched::editandsave(), watched::savequestion, c.atsave));
    set_write_fault(nullptr);
    EXPECT_EQ(code, 1);
    struct stat zonestat {};
    const bool there = ::stat("30.wld", &zonestat) == 0;
    if (std::string(c.what) == "made unreadable") {
      ASSERT_TRUE(there);
      EXPECT_EQ(zonestat.st_mode & 0777, 0u);
      fs::permissions("30.wld", fs::perms::owner_read, fs::perm_options::add);
    }
    EXPECT_EQ(read("30.wld"), c.zonefile());
    EXPECT_EQ(fs::exists("30.wld.rescue"), c.rescued);
    if (c.rescued) {
      // Readable and writable by its owner, whatever became of the zone file's bits.
      struct stat st {};
      ASSERT_EQ(::stat("30.wld.rescue", &st), 0);
      EXPECT_EQ(st.st_mode & 0600, 0600u);
      EXPECT_EQ(read("30.wld.rescue"), edited);
    }
    const std::vector<std::string> log = logrows();
    ASSERT_GE(log.size(), c.told.size());
    EXPECT_EQ(std::vector<std::string>(log.end() - static_cast<long>(c.told.size()), log.end()), c.told);
    // The sample zone's own warning comes first and is all that is left when nothing was told.
    EXPECT_EQ(log.size(), 3 + c.told.size());
    if (std::string(c.what) == "made read-only") {
      struct stat st {};
      ASSERT_EQ(::stat("30.wld", &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0444u);
    }
  }
}

// A run that changed nothing has nothing to rescue when its save cannot be done: the zone file
// holds the zone as it is. The save's trouble is still told.
TEST_F(saving, NothingChangedIsNotRescued) {
  const scenario::script looking = {"30\r", "3001\r", "look\r", "quit\r", "y", "y", "x"};
  const struct {
    const char* what;
    std::function<void()> atsave;
    const char* told;
  } cases[] = {
      {"made read-only", [] { fs::permissions("30.wld", fs::perms(0444)); }, "30.wld is read-only; it was left as it is."},
      {"the write fails", failwrites(1), "Error saving .wld file."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write("30.wld", original);
    fs::permissions("30.wld", fs::perms(0644));
    logreset();
    ASSERT_TRUE(runwith(looking, watched::savequestion, c.atsave));
    set_write_fault(nullptr);
    EXPECT_EQ(read("30.wld"), original);
    EXPECT_FALSE(fs::exists("30.wld.rescue"));
    EXPECT_TRUE(temprescues().empty());
    const std::vector<std::string> log = logrows();
    EXPECT_NE(std::find(log.begin(), log.end(), c.told), log.end());
    for (const std::string& row : log) EXPECT_EQ(row.find("rescue"), std::string::npos) << row;
    expectnoleftovers();
  }
}

// A log already full still shows where the zone went: after the log.
TEST_F(saving, AFullLogStillShowsWhereTheZoneWent) {
  ASSERT_TRUE(runwith(watched::editandsave(), watched::savequestion, [] {
    while (logdropped() == 0) quelmarlog(1, std::string(70, 'w') + "\n");
    failwrites(1)();
  }));
  EXPECT_EQ(read("30.wld"), original);
  EXPECT_EQ(read("30.wld.rescue"), edited);
  EXPECT_TRUE(scenario::shows_row("Error saving .wld file."));
  EXPECT_TRUE(scenario::shows_row("The zone as edited was written to 30.wld.rescue."));
  EXPECT_TRUE(scenario::shows("Free memory on heap after memory cleanup is: "));
}

// The backup is made at the start, before any room is read: when it cannot be made, the run
// ends there and the zone file stays as it was. Its bytes are written while the start room is
// asked for: when they cannot be, the run ends at the answer, before anything is edited.
TEST_F(saving, ABackupThatCannotBeWrittenEndsTheRunBeforeAnyEditing) {
  struct backupcase {
    const char* what;
    std::function<void()> before;
    const char* reason;  // the log's row after "Cannot open .bak file!"
    bool asked;          // whether the start room was asked for first
  };
  const char* const others = "someone else's file\n";
  const backupcase cases[] = {
      {"a directory named as the backup", [] { fs::create_directory("30.bak"); }, "30.bak: Is a directory", false},
      {"the file cannot be made", [] { set_write_fault([](writestep s) { return s == writestep::create; }); },
       "30.bak: Input/output error", false},
      {"the write fails", [] { set_write_fault([](writestep s) { return s == writestep::write; }); },
       "30.bak: Input/output error", true},
      {"the write fails at the rename", [] { set_write_fault([](writestep s) { return s == writestep::rename; }); },
       "30.bak: Input/output error", true},
      {"a link named as the backup, to someone else's file",
       [&] {
         write("theirs", others);
         fs::create_symlink("theirs", "30.bak");
       },
       "30.bak is a symbolic link", false},
      {"a link named as the backup, to a file not there", [] { fs::create_symlink("theirs", "30.bak"); },
       "30.bak is a symbolic link", false},
  };
  for (const backupcase& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    fs::remove_all("30.bak", ec);
    fs::remove("theirs", ec);
    logreset();
    c.before();
    // Every key taken, the last by the log: the start room was asked for exactly when the
    // script answers it.
    const scenario::script answers = c.asked ? scenario::script{"30\r", "\r", "x"} : scenario::script{"30\r", "x"};
    EXPECT_TRUE(runwith(answers, c.asked ? "Start in what room?" : "", [] {}) && endedonfatal())
        << "the run went on without its backup";
    set_write_fault(nullptr);
    EXPECT_EQ(logrows(), (std::vector<std::string>{"Cannot open .bak file!", c.reason}));
    EXPECT_EQ(left_over, 0u);
    EXPECT_FALSE(scenario::shows("Exits:")) << "the start room was shown";
    EXPECT_EQ(read("30.wld"), original);
    EXPECT_NE(fs::symlink_status("30.bak").type(), fs::file_type::regular);
    if (fs::is_symlink("30.bak")) {
      EXPECT_EQ(fs::read_symlink("30.bak"), "theirs");  // the link left as it was, and what it names
      EXPECT_EQ(fs::exists("theirs") ? read("theirs") : "not there", fs::exists("theirs") ? others : "not there");
    }
    expectnoleftovers();
  }
}

// The backup's write failing is told as the first thing that went wrong: whatever reading the
// rooms (done meanwhile) found is not in the log, not even a bad record.
TEST_F(saving, ABackupThatFailsIsToldBeforeAnythingTheReadingFound) {
  const struct {
    const char* what;
    std::string zone;
    scenario::script answers;
    const char* earlier;  // the backup there before, or nullptr
  } cases[] = {
      {"a warning", "#3002\nTwo~\n~\n30 0 0\nS\n#3001\nOne~\n~\n30 0 0\nS\n$\n", {"30\r", "\r", "x"}, nullptr},
      {"a bad record", "#3001\nOne~\n~\n30 0 0\nX\n", {"30\r", "x"}, nullptr},
      {"a bad record, a backup there before", "#3001\nOne~\n~\n30 0 0\nX\n", {"30\r", "x"}, "the last good copy\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    fs::remove("30.bak", ec);
    if (c.earlier != nullptr) write("30.bak", c.earlier);
    write("30.wld", c.zone);
    logreset();
    set_write_fault([](writestep s) { return s == writestep::write; });
    EXPECT_TRUE(runwith(c.answers, "", [] {}) && endedonfatal()) << "the run went on without its backup";
    set_write_fault(nullptr);
    EXPECT_EQ(logrows(), (std::vector<std::string>{"Cannot open .bak file!", "30.bak: Input/output error"}));
    EXPECT_EQ(left_over, 0u);
    EXPECT_EQ(read("30.wld"), c.zone);
    if (c.earlier != nullptr) {
      EXPECT_EQ(read("30.bak"), c.earlier);
    }
    expectnoleftovers();
  }
}

// A zone file another tool damaged (cut short) beside a good backup: the run ends with the
// reader's message, as ever, and the backup is still the good copy. A zone read without a
// fatal message replaces it.
TEST_F(saving, AZoneFileThatCannotBeReadLeavesTheBackupThere) {
  const struct {
    const char* what;
    std::string zone;
    scenario::script answers;
    bool replaced;
  } cases[] = {
      {"cut to 3,000 bytes", original.substr(0, 3000), {"30\r", "x"}, false},
      {"read", original, {"30\r", "\r", "quit\r", "y", "n", "x"}, true},
  };
  const std::string earlier = original + "* as it was the week before\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write("30.bak", earlier);
    write("30.wld", c.zone);
    logreset();
    ASSERT_TRUE(runwith(c.answers, "", [] {}));
    EXPECT_EQ(endedonfatal(), !c.replaced);
    EXPECT_EQ(left_over, 0u);
    if (!c.replaced) {
      const std::vector<std::string> log = logrows();
      ASSERT_EQ(log.size(), 1u);
      EXPECT_EQ(log[0].rfind("Bad format of room in .wld file, line ", 0), 0u) << log[0];
    }
    EXPECT_EQ(read("30.bak"), c.replaced ? c.zone : earlier);
    EXPECT_EQ(read("30.wld"), c.zone);
    expectnoleftovers();
  }
}

// Where the permission bits stop the writer, as they stop a builder (root runs as an ordinary
// user for it): the reason names the directory that takes no new file, not the file.
TEST_F(saving, AReadOnlyDirectoryStopsTheRunAtTheBackup) {
  const ordinaryuser user({dir});
  if (!user.ok()) GTEST_SKIP() << "root cannot take an ordinary user's ids here";
  fs::permissions(dir, fs::perms(0555));
  EXPECT_TRUE(runwith({"30\r", "x"}, "", [] {}) && endedonfatal()) << "the run went on without its backup";
  fs::permissions(dir, fs::perms(0755));
  EXPECT_EQ(logtext(), "Cannot open .bak file!\n30.bak: cannot make a file in " + fs::current_path().string() +
                           ": Permission denied\n");
  EXPECT_EQ(read("30.wld"), original);
}

// A directory made read-only during editing: the save cannot make its new file there, the
// log names the directory, and the rescue goes to the temporary directory.
TEST_F(saving, AReadOnlyDirectoryAtTheSaveIsNamed) {
  const ordinaryuser user({dir});
  if (!user.ok()) GTEST_SKIP() << "root cannot take an ordinary user's ids here";
  ASSERT_TRUE(runwith(watched::editandsave(), watched::savequestion, [this] { fs::permissions(dir, fs::perms(0555)); }));
  fs::permissions(dir, fs::perms(0755));
  const std::vector<fs::path> intemp = temprescues();
  ASSERT_EQ(intemp.size(), 1u);
  EXPECT_EQ(read(intemp.front().string()), edited);
  const std::string tail = "Error saving .wld file.\n30.wld: cannot make a file in " + fs::current_path().string() +
                           ": Permission denied\nThe zone as edited was written to " + intemp.front().string() + ".\n";
  const std::string log = logtext();
  ASSERT_GE(log.size(), tail.size());
  EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
  EXPECT_EQ(read("30.wld"), original);
}

// A zone file that is a symbolic link: when the file it leads to is gone at the save, the log
// says which file the save wrote (or could not write), and the link stays as it was.
TEST_F(saving, AZoneFileThatIsALinkToAFileDeletedDuringEditing) {
  const fs::path real = fs::current_path() / "real";
  const std::string target = (real / "30.wld").string();
  const struct {
    const char* what;
    std::function<void()> atsave;
    std::string told;  // the end of the log (a path may be longer than a row)
    bool written;      // the link's target holds the zone as edited
  } cases[] = {
      {"its file deleted", [&] { fs::remove(real / "30.wld"); },
       "30.wld leads to " + target + ", which was deleted during editing; it was written anew.\n30.wld was saved.\n",
       true},
      {"its directory deleted", [&] { fs::remove_all(real); },
       "30.wld leads to " + target + ", which was deleted during editing.\nError saving .wld file.\n30.wld (a link to " +
           target + "): No such file or directory\nThe zone as edited was written to 30.wld.rescue.\n",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    fs::remove("30.wld", ec);
    fs::remove("30.wld.rescue", ec);
    fs::remove_all(real, ec);
    fs::create_directory(real);
    write(target, original);
    fs::create_symlink(target, "30.wld");
    logreset();
    ASSERT_TRUE(runwith(watched::editandsave(), watched::savequestion, c.atsave));
    const std::string log = logtext();
    ASSERT_GE(log.size(), c.told.size());
    EXPECT_EQ(log.substr(log.size() - c.told.size()), c.told);
    EXPECT_TRUE(fs::is_symlink("30.wld"));
    EXPECT_EQ(fs::read_symlink("30.wld"), target);
    if (c.written) {
      EXPECT_EQ(read(target), edited);
    } else {
      EXPECT_EQ(read("30.wld.rescue"), edited);
    }
  }
}

// The save renamed its file into place but the directory could not be flushed to the disk:
// the zone file holds the zone, and the log says the save may not last.
TEST_F(saving, ASaveWhoseDirectoryCannotBeFlushedIsTold) {
  ASSERT_TRUE(runwith(watched::editandsave(), watched::savequestion,
                      [] { set_write_fault([](writestep step) { return step == writestep::dirsync; }); }));
  set_write_fault(nullptr);
  EXPECT_EQ(read("30.wld"), edited);
  EXPECT_FALSE(fs::exists("30.wld.rescue"));
  const std::vector<std::string> log = logrows();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
            (std::vector<std::string>{"30.wld was saved, but its directory could not be flushed to the disk:",
                                      fs::current_path().string() + ": Input/output error"}));
  expectnoleftovers();
}

}  // namespace

namespace {

// A file system of its own, small enough to fill up; unmounted with the object.
class smallfs {
 public:
  explicit smallfs(const fs::path& where) : path(where) {
    fs::create_directory(path);
    mounted = ::mount("quelmar-test", path.c_str(), "tmpfs", 0, "size=256k") == 0;
  }
  ~smallfs() {
    if (mounted) ::umount2(path.c_str(), MNT_DETACH);
  }
  smallfs(const smallfs&) = delete;
  smallfs& operator=(const smallfs&) = delete;
  bool ok() const { return mounted; }

  // Writes a filler file until the file system takes no more.
  void fill() const {
    std::ofstream out(path / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
    }
  }

 private:
  fs::path path;
  bool mounted = false;
};

TEST_F(saving, AFullDiskLeavesTheZoneFileAndRescuesIntoTheTemporaryDirectory) {
  smallfs disk(dir / "fs");
  if (!disk.ok()) GTEST_SKIP() << "no small file system can be mounted here (needs the right to mount)";
  fs::copy_file(sample(), "fs/30.wld");
  ASSERT_TRUE(runwith(watched::editandsave("fs/30"), watched::savequestion, [&] { disk.fill(); }));
  EXPECT_EQ(code, 1);
  EXPECT_EQ(read("fs/30.wld"), original);
  const std::vector<fs::path> intemp = temprescues();
  ASSERT_EQ(intemp.size(), 1u);
  EXPECT_EQ(read(intemp.front().string()), edited);
  const std::string tail = "Error saving .wld file.\nfs/30.wld: No space left on device\nThe zone as edited was written to " +
                           intemp.front().string() + ".\n";
  const std::string log = logtext();
  ASSERT_GE(log.size(), tail.size());
  EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
  for (const auto& e : fs::directory_iterator(dir / "fs")) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(name == "30.wld" || name == "30.bak" || name == "filler") << "left on the full disk: " << name;
  }
}

}  // namespace
