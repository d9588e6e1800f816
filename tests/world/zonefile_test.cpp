// The zone file: the checks across records, the backup, line ends, and saving that either
// replaces the file completely or leaves it as it was.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "core/log.h"
#include "support/ordinaryuser.h"
#include "world/atomicwrite.h"
#include "world/worldtest.h"
#include "world/zonefile.h"

namespace {

std::string room(int vnum, int zone = 30) {
  return "#" + std::to_string(vnum) + "\nRoom " + std::to_string(vnum) + "~\nPlain.\n~\n" +
         std::to_string(zone) + " 0 0\nS\n";
}

class zonefile : public worldtest {
 protected:
  // Loads text as the zone file "30.wld" of the scratch directory.
  std::unique_ptr<twldfile> load(const std::string& text) {
    dir.write("30.wld", text);
    auto file = std::make_unique<twldfile>(dir.path("30.wld"));
    file->load();
    return file;
  }
  void expectfatalload(const std::string& text, const std::string& log) {
    dir.write("30.wld", text);
    twldfile file(dir.path("30.wld"));
    expectfatal([&] { file.load(); });
    EXPECT_EQ(logtext(), log);
  }
  std::vector<int> vnums(twldfile& file) {
    std::vector<int> out;
    for (int s = 0; s < worldsize; ++s)
      if (troom* r = room_at(file.items, s)) out.push_back(r->vnum);
    return out;
  }
  scratchdir dir;
};

TEST_F(zonefile, readsroomsintotheirslots) {
  auto file = load(room(3000) + "\n\n" + room(3005) + room(3199) + "$\n");
  EXPECT_EQ(logtext(), "");
  EXPECT_EQ(file->zonenumber, 30);
  EXPECT_EQ(file->linesparsed, 21);
  EXPECT_EQ(vnums(*file), (std::vector<int>{3000, 3005, 3199}));
  troom* r = room_at(file->items, 5);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->zonenumber, 30);
  EXPECT_EQ(r->wld, &file->items);
  EXPECT_EQ(r->roomname, "Room 3005");
}

TEST_F(zonefile, firstroomsettlesthezone) {
  auto file = load(room(3050) + room(3150) + "$\n");
  EXPECT_EQ(file->zonenumber, 30);
  EXPECT_EQ(vnums(*file), (std::vector<int>{3050, 3150}));
}

// The zone the file's name gives when it can hold the first room; otherwise the first room's
// number decides. The zone number on a flags line is not used.
TEST_F(zonefile, zonegivenbythenamewhenitholdsthefirstroom) {
  struct testcase {
    const char* name;
    std::string text;
    int zone;
  } cases[] = {
      {"30.wld", room(3150) + room(3199) + "$\n", 30},
      {"30.wld", room(3150, 12) + room(3160) + "$\n", 30},
      {"31.wld", room(3150, 30) + "$\n", 31},
      {"29.wld", room(3150) + "$\n", 31},
      {"030.wld", room(3150) + "$\n", 30},
      {"zone.wld", room(3150, 30) + "$\n", 31},
      {"655.wld", room(65534, 655) + "$\n", 655},
      {"656.wld", room(65534, 655) + "$\n", 655},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    logreset();
    dir.write(c.name, c.text);
    twldfile file(dir.path(c.name));
    file.load();
    EXPECT_EQ(logtext(), "");
    EXPECT_EQ(file.zonenumber, c.zone);
  }
}

TEST_F(zonefile, zonefromname) {
  const std::pair<const char*, int> cases[] = {
      {"30.wld", 30}, {"dir/30.wld", 30}, {"30", 30},     {"0.wld", 0},       {"655.wld", 655}, {"656.wld", -1},
      {".wld", -1},   {"", -1},           {"3a.wld", -1}, {"+30.wld", -1},    {"30.bak", -1},   {"0000030.wld", 30},
      {"99999999999999999999.wld", -1},
  };
  for (const auto& [name, zone] : cases) EXPECT_EQ(zonefromname(name), zone) << name;
}

TEST_F(zonefile, exitsofthefirstroomtakethegivenzone) {
  auto file = load("#3150\nHigh~\nHigh.\n~\n31 0 0\nD0\n~\n~\n0 0 3010\nS\n$\n");
  troom* r = room_at(file->items, 150);
  ASSERT_NE(r, nullptr);
  ASSERT_NE(r->dirfield[0], nullptr);
  EXPECT_EQ(r->dirfield[0]->rroomlinked, 10);
}

TEST_F(zonefile, endswithoutendmarker) {
  auto file = load(room(3001) + room(3002));
  EXPECT_EQ(logtext(), "");
  EXPECT_EQ(vnums(*file), (std::vector<int>{3001, 3002}));
}

TEST_F(zonefile, nothingafterendmarkerisread) {
  auto file = load(room(3001) + "$\n" + room(3002) + "garbage\n");
  EXPECT_EQ(logtext(), "");
  EXPECT_EQ(vnums(*file), (std::vector<int>{3001}));
}

// Saved in the order of their numbers; a record that had no line end as the file's last
// line gets one where a record follows it now.
TEST_F(zonefile, outoforderroomgoesintoitsslot) {
  const std::string last = room(3002);
  const struct {
    const char* what;
    std::string text, saved;
  } cases[] = {
      {"with an end marker", room(3001) + room(3003) + room(3002) + "$\n", room(3001) + room(3002) + room(3003) + "$\n"},
      {"the last record without a line end", room(3001) + room(3003) + last.substr(0, last.size() - 1),
       room(3001) + room(3002) + room(3003) + "$\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    logreset();
    auto file = load(c.text);
    EXPECT_EQ(logtext(), "Incorrect order of room vnums in .wld file.\n");
    EXPECT_EQ(vnums(*file), (std::vector<int>{3001, 3002, 3003}));
    EXPECT_EQ(file->savetext(), c.saved);
  }
}

// A room handed out to be changed is saved as its lines where it is what they read to, also
// after an edit undone; changed, it is written anew. The record is not as the writer writes
// it (two blanks between the flags line's fields), so a room written anew shows.
TEST_F(zonefile, aroomsavedasitslinesunlessitchanged) {
  const std::string text = "#3001\nHall~\nA hall.\n~\n30  0  0\nS\n$\n";
  const struct {
    const char* what;
    std::function<void(troom&)> edit;  // given the room as the table hands it out
    std::string saved;
  } cases[] = {
      {"handed out, nothing changed", [](troom&) {}, text},
      {"renamed and named back", [](troom& r) { r.roomname = "Foyer"; r.roomname = "Hall"; }, text},
      {"a flag set and cleared", [](troom& r) { r.roombitv ^= 4; r.roombitv ^= 4; }, text},
      {"renamed", [](troom& r) { r.roomname = "Foyer"; }, "#3001\nFoyer~\nA hall.\n~\n30 0 0\nS\n$\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto file = load(text);
    troom* room = room_at(file->items, 1);
    ASSERT_NE(room, nullptr);
    c.edit(*room);
    EXPECT_EQ(file->savetext(), c.saved);
    EXPECT_EQ(file->changedsinceread(), c.saved != text);
  }
  // Read only, as the zone's checks and lists read it: nothing to compare at the save.
  auto file = load(text);
  const wld_table& rooms = file->items;
  ASSERT_NE(room_in(rooms, 1), nullptr);
  EXPECT_EQ(room_in(rooms, 1)->revision, 0u);
  EXPECT_FALSE(file->changedsinceread());
  EXPECT_EQ(room_in(rooms, 1)->revision, 0u);
}

TEST_F(zonefile, emptyzone) {
  for (const std::string text : {"$\n", "", "\n\n", "$"}) {
    logreset();
    auto file = load(text);
    EXPECT_EQ(logtext(), "Empty .wld file.\n") << '"' << text << '"';
    EXPECT_EQ(file->zonenumber, -1);
    EXPECT_TRUE(vnums(*file).empty());
    EXPECT_EQ(file->savetext(), "$\n");
  }
}

struct fatalcase {
  const char* label;
  std::string text;
  std::string log;
};

TEST_F(zonefile, fatalchecks) {
  const fatalcase cases[] = {
      {"duplicate", room(3001) + room(3002) + room(3001),
       "Incorrect order of room vnums in .wld file.\nDuplicite room vnums in .wld file!, line 18.\n"},
      {"duplicate right after it", room(3001) + room(3001) + room(3002),
       "Incorrect order of room vnums in .wld file.\nDuplicite room vnums in .wld file!, line 12.\n"},
      {"above the zone", room(3050) + room(3250), "Room vnum out of range of zone 30, line 12.\n"},
      {"below the zone", room(3050) + room(2999), "Room vnum out of range of zone 30, line 12.\n"},
      {"malformed", room(3001) + room(3002) + "#3003\nName~\nText.\n~\nQQ 0 0\nS\n",
       "Bad format of room in .wld file, line 17."},
      // Every line of a text passed over is counted: a blank one, one with a "~" inside it.
      {"malformed after a longer text",
       room(3001) + "#3002\nName~\nOne\n\nTwo a~b\nThree\n~\n30 0 0\nS\n" + "#3003\nName~\nText.\n~\nQQ 0 0\nS\n",
       "Bad format of room in .wld file, line 20."},
      {"record numbered -1", room(3001) + "#-1\nX~\n~\n30 0 0\nS\n", "Bad format of room in .wld file, line 7."},
      {"record numbered -2", "#-2\nX~\n~\n30 0 0\nS\n", "Bad format of room in .wld file, line 1."},
      {"record cut short", room(3001) + "#3002\nX~\n", "Bad format of room in .wld file, line 8."},
      {"number beyond 16 bits", room(3001) + "#68537\nX~\n~\n30 0 0\nS\n",
       "Bad format of room in .wld file, line 7."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    logreset();
    expectfatalload(c.text, c.log);
  }
}

TEST_F(zonefile, missingfileisfatalandmakesnobackup) {
  twldfile file(dir.path("30.wld"));
  expectfatal([&] { file.load(); });
  EXPECT_EQ(logtext(), "Cannot open .wld file!\n" + dir.path("30.wld") + ": No such file or directory\n");
  EXPECT_TRUE(dir.entries().empty());
}

TEST_F(zonefile, backupholdsthefileasitwas) {
  const std::string text = room(3001) + "\r\n$\nwhatever follows\n\x01\xff";
  dir.write("30.bak", "an older backup that is longer than the new one ........................\n");
  auto file = load(text);
  EXPECT_EQ(dir.read("30.bak"), text);
  EXPECT_EQ(dir.read("30.wld"), text);
  // The older backup goes while the zone is edited, leaving nothing of it behind.
  file.reset();
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"30.bak", "30.wld"}));
}

// A zone that cannot be read leaves the backup there as it was: it may be the last good copy
// of the zone (another program cut the zone file short). Without one, the zone gets its
// backup. Nothing else is left in the directory either way.
TEST_F(zonefile, backupofazonethatcannotbereadleavesnothingelse) {
  const std::string good = room(3001) + room(3002) + "$\n";
  const std::string cut = good.substr(0, good.size() - 12);
  const struct {
    const char* what;
    std::optional<std::string> earlier;  // the backup before the run, if any
    std::string zone;
    std::string fatal;
    std::string backup;  // afterwards
  } cases[] = {
      {"a good backup and a zone cut short", good, cut, "Bad format of room in .wld file, line 10.", good},
      {"an older backup and a bad record", "an older backup\n", "#3001\nHall\n", "Bad format of room in .wld file, line 2.",
       "an older backup\n"},
      {"no backup before", std::nullopt, "#3001\nHall\n", "Bad format of room in .wld file, line 2.", "#3001\nHall\n"},
      {"a duplicate room number", "an older backup\n", room(3001) + room(3001),
       "Incorrect order of room vnums in .wld file.\nDuplicite room vnums in .wld file!, line 12.\n", "an older backup\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    logreset();
    std::filesystem::remove(dir.path("30.bak"));
    if (c.earlier) dir.write("30.bak", *c.earlier);
    expectfatalload(c.zone, c.fatal);
    EXPECT_EQ(dir.read("30.bak"), c.backup);
    EXPECT_EQ(dir.read("30.wld"), c.zone);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"30.bak", "30.wld"}));
  }
}

// A run killed before it removed its old backup's second name leaves ".30.bak.old<pid>-<n>":
// the next start of the zone removes it. A second name of a process that still runs stays, as
// do names of another zone's backup and names of no such form.
TEST_F(zonefile, secondnamesofoldbackupsthatakilledrunleftareremoved) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const std::string dead = std::to_string(child), alive = std::to_string(::getppid());
  const struct {
    std::string name;
    bool stays;
  } names[] = {
      {".30.bak.old" + dead + "-0", false}, {".30.bak.old" + dead + "-7", false},
      {".30.bak.old" + alive + "-0", true}, {".31.bak.old" + dead + "-0", true},
      {".30.bak.old" + dead + "-0x", true}, {".30.bak.oldx-0", true},
      {".30.bak.old-0", true},
  };
  dir.write("30.bak", "an older backup\n");
  std::vector<std::string> staying = {"30.bak", "30.wld"};
  for (const auto& n : names) {
    ASSERT_EQ(::link(dir.path("30.bak").c_str(), dir.path(n.name).c_str()), 0) << n.name;
    if (n.stays) staying.push_back(n.name);
  }
  std::sort(staying.begin(), staying.end());
  load(room(3001) + "$\n").reset();
  EXPECT_EQ(dir.entries(), staying);
  EXPECT_EQ(dir.read("30.bak"), room(3001) + "$\n");
}

// The backup is flushed to the disk by the save, not at start: a disk that cannot flush does
// not stop the run at its start, and the save that cannot flush leaves the zone file as it was.
TEST_F(zonefile, backupisflushedbythesavenotatstart) {
  const std::string text = room(3001) + "$\n";
  auto old = set_write_fault([](writestep step) { return step == writestep::sync; });
  auto file = load(text);
  EXPECT_EQ(logtext(), "");
  EXPECT_EQ(dir.read("30.bak"), text);
  file->items[1] = std::make_unique<troom>(3002, 30, &file->items);
  expectfatal([&] { file->save(); });
  set_write_fault(old);
  EXPECT_EQ(dir.read("30.wld"), text);
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"30.bak", "30.wld"}));
}

TEST_F(zonefile, backupthatcannotbewrittenisfatal) {
  // A directory in the way of the backup cannot be replaced, whoever runs the test.
  std::filesystem::create_directory(dir.root() / "30.bak");
  dir.write("30.bak/keep", "x");
  expectfatalload(room(3001) + "$\n", "Cannot open .bak file!\n" + dir.path("30.bak") + ": Is a directory\n");
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"30.bak", "30.wld"}));
}

// Read while the backup's bytes are still being written (a zone of megabytes, so that the
// writing outlasts the reading): a save, and the end of the object, come only after the
// backup is whole; a write that fails is told when it is waited for.
TEST_F(zonefile, backupwrittenbehindthereadingiswholebeforeanythingelse) {
  std::string text;
  for (int r = 3000; r < 3100; ++r) text += "#" + std::to_string(r) + "\nRoom~\n" + std::string(50000, 'x') + "\n~\n30 0 0\nS\n";
  text += "$\n";
  dir.write("30.wld", text);
  {
    twldfile file(dir.path("30.wld"));
    file.loadbehind();
    file.items[0].reset();
    ASSERT_EQ(file.save(), 1);
    EXPECT_EQ(dir.read("30.bak"), text);
    EXPECT_NE(dir.read("30.wld"), text);
  }
  dir.write("30.wld", text);
  {
    twldfile file(dir.path("30.wld"));
    file.loadbehind();
  }
  EXPECT_EQ(dir.read("30.bak"), text);
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"30.bak", "30.wld"}));

  auto old = set_write_fault([](writestep step) { return step == writestep::write; });
  twldfile file(dir.path("30.wld"));
  file.loadbehind();
  EXPECT_EQ(logtext(), "");
  expectfatal([&] { file.backedup(); });
  set_write_fault(old);
  EXPECT_EQ(logtext(), "Cannot open .bak file!\n" + dir.path("30.bak") + ": Input/output error\n");
  EXPECT_EQ(dir.read("30.bak"), text) << "the backup before stays when the new one fails";
}

// The backup holds the zone's text: it gets the zone file's permission bits, not those of an
// earlier backup that someone else may have made readable or writable to all.
TEST_F(zonefile, backuptakesthezonefilespermissions) {
  dir.write("30.bak", "an earlier backup\n");
  ASSERT_EQ(::chmod(dir.path("30.bak").c_str(), 0666), 0);
  dir.write("30.wld", room(3001) + "$\n");
  ASSERT_EQ(::chmod(dir.path("30.wld").c_str(), 0640), 0);
  twldfile file(dir.path("30.wld"));
  file.load();
  struct stat st {};
  ASSERT_EQ(::stat(dir.path("30.bak").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(dir.read("30.bak"), room(3001) + "$\n");
}

TEST_F(zonefile, backupname) {
  const std::pair<const char*, const char*> cases[] = {
      {"30.wld", "30.bak"}, {".wld", "wld.bak"}, {"", "wld.bak"}, {"a.wld", "a.bak"},
      {"abcd", "wld.bak"},  {"zone", "wld.bak"}, {"zones", "zobak"}, {"dir/30.wld", "dir/30.bak"},
  };
  for (const auto& [name, backup] : cases) EXPECT_EQ(backupname(name), backup) << name;
}

TEST_F(zonefile, crlffileiswrittenbackwithcrlf) {
  std::string lf = room(3001) + room(3002) + "$\n";
  std::string dos;
  for (char c : lf) dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
  auto file = load(dos);
  EXPECT_TRUE(file->crlf);
  EXPECT_EQ(vnums(*file), (std::vector<int>{3001, 3002}));
  file->save();
  EXPECT_EQ(dir.read("30.wld"), dos);

  auto plain = load(lf);
  EXPECT_FALSE(plain->crlf);
  plain->save();
  EXPECT_EQ(dir.read("30.wld"), lf);
}

TEST_F(zonefile, savewritesaddedroomsandkeepspermissions) {
  std::string text;
  for (int v = 3000; v <= 3010; ++v) text += room(v);
  auto file = load(text + "$\n");
  ASSERT_EQ(::chmod(dir.path("30.wld").c_str(), 0640), 0);
  file->items[11] = std::make_unique<troom>(3011, 30, &file->items);
  EXPECT_EQ(file->save(), 1);
  const std::string saved = dir.read("30.wld");
  EXPECT_EQ(saved, text + "#3011\n~\n~\n30 0 0\nS\n$\n");
  struct stat st {};
  ASSERT_EQ(::stat(dir.path("30.wld").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"30.bak", "30.wld"}));
}

TEST_F(zonefile, savefollowsasymboliclink) {
  dir.write("real.wld", room(3001) + "$\n");
  std::filesystem::create_symlink("real.wld", dir.root() / "30.wld");
  twldfile file(dir.path("30.wld"));
  file.load();
  file.items[2] = std::make_unique<troom>(3002, 30, &file.items);
  file.save();
  EXPECT_TRUE(std::filesystem::is_symlink(dir.root() / "30.wld"));
  EXPECT_EQ(dir.read("real.wld"), room(3001) + "#3002\n~\n~\n30 0 0\nS\n$\n");
}

// Every step of the write failing in turn: the zone file stays byte for byte as it was and no
// temporary file is left.
TEST_F(zonefile, failedsaveleavestheoriginal) {
  const std::string original = room(3001) + "$\n";
  for (writestep failing : {writestep::create, writestep::write, writestep::sync, writestep::close,
                            writestep::rename}) {
    SCOPED_TRACE(static_cast<int>(failing));
    logreset();
    auto file = load(original);
    file->items[2] = std::make_unique<troom>(3002, 30, &file->items);
    auto old = set_write_fault([failing](writestep step) { return step == failing; });
    expectfatal([&] { file->save(); });
    set_write_fault(std::move(old));
    EXPECT_EQ(logtext(), "Error saving .wld file.\n" + dir.path("30.wld") + ": Input/output error\n");
    EXPECT_EQ(dir.read("30.wld"), original);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"30.bak", "30.wld"}));
  }
}

// The directory refuses the new file, as it refuses it to a builder: the reason names it.
TEST_F(zonefile, saveinreadonlydirectoryleavestheoriginal) {
  const std::string original = room(3001) + "$\n";
  auto file = load(original);
  file->items[2] = std::make_unique<troom>(3002, 30, &file->items);
  {
    const ordinaryuser user({dir.root()});
    if (!user.ok()) GTEST_SKIP() << "root cannot take an ordinary user's ids here";
    ASSERT_EQ(::chmod(dir.root().c_str(), 0555), 0);
    expectfatal([&] { file->save(); });
    ::chmod(dir.root().c_str(), 0755);
  }
  EXPECT_EQ(logtext(), "Error saving .wld file.\n" + dir.path("30.wld") + ": cannot make a file in " +
                           dir.root().string() + ": Permission denied\n");
  EXPECT_EQ(dir.read("30.wld"), original);
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"30.bak", "30.wld"}));
}

TEST_F(zonefile, saveintoamissingdirectoryfails) {
  twldfile file(dir.path("gone/30.wld"));
  file.items[1] = std::make_unique<troom>(3001, 30, &file.items);
  expectfatal([&] { file.save(); });
  EXPECT_EQ(logtext(), "Error saving .wld file.\n" + dir.path("gone/30.wld") + ": No such file or directory\n");
  EXPECT_TRUE(dir.entries().empty());
}

TEST(writefile_atomic, replacesorcreates) {
  scratchdir dir;
  EXPECT_TRUE(writefile_atomic(dir.path("new"), "fresh\n"));
  EXPECT_EQ(dir.read("new"), "fresh\n");
  EXPECT_TRUE(writefile_atomic(dir.path("new"), ""));
  EXPECT_EQ(dir.read("new"), "");
  const std::string big(3 << 20, 'x');
  EXPECT_TRUE(writefile_atomic(dir.path("new"), big));
  EXPECT_EQ(dir.read("new"), big);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"new"});
}

TEST(writefile_atomic, directoryinthewayfailswiththereason) {
  scratchdir dir;
  std::filesystem::create_directory(dir.root() / "x");
  dir.write("x/inside", "keep");
  const writeresult written = writefile_atomic(dir.path("x"), "data");
  EXPECT_FALSE(written);
  EXPECT_EQ(written.reason("x"), "x: Is a directory");
  EXPECT_EQ(dir.read("x/inside"), "keep");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"x"});
}

// Unless told to follow it, a symbolic link at the path is refused: nothing is written
// through it, whether its target is there or not, and the link stays as it was.
TEST(writefile_atomic, alinkisrefusedunlessfollowed) {
  struct linkcase {
    const char* what;
    bool targetthere;
    bool follow;
  };
  const linkcase cases[] = {
      {"to a file", true, false}, {"to no file", false, false}, {"to a file, followed", true, true}};
  for (const linkcase& c : cases) {
    SCOPED_TRACE(c.what);
    scratchdir dir;
    if (c.targetthere) dir.write("theirs", "their text\n");
    std::filesystem::create_symlink("theirs", dir.root() / "30.bak");
    writeoptions options;
    options.followlink = c.follow;
    const writeresult written = writefile_atomic(dir.path("30.bak"), "zone text\n", options);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.root() / "30.bak"));
    if (c.follow) {
      EXPECT_TRUE(written);
      EXPECT_EQ(dir.read("theirs"), "zone text\n");
      continue;
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(written.reason("30.bak"), "30.bak is a symbolic link");
    EXPECT_EQ(dir.entries(), c.targetthere ? (std::vector<std::string>{"30.bak", "theirs"})
                                           : std::vector<std::string>{"30.bak"});
    if (c.targetthere) {
      EXPECT_EQ(dir.read("theirs"), "their text\n");
    }
  }
}

// The sample zone is written exactly as the program writes it, so reading and writing it
// gives the same bytes.
TEST_F(zonefile, samplezoneroundtrips) {
  std::ifstream in(std::string(QUELMAR_SOURCE_DIR) + "/examples/30.wld", std::ios::binary);
  ASSERT_TRUE(in) << "examples/30.wld is missing";
  const std::string sample((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto file = load(sample);
  EXPECT_EQ(logtext(), "");
  EXPECT_EQ(file->zonenumber, 30);
  EXPECT_GE(vnums(*file).size(), 15u);
  EXPECT_EQ(file->savetext(), sample);

  // What the sample is there to show.
  bool door = false, pickproof = false, window = false, otherzone = false, unbuilt = false, extra = false,
       colours = false;
  for (int s = 0; s < worldsize; ++s) {
    troom* r = room_at(file->items, s);
    if (!r) continue;
    for (const auto& e : r->dirfield) {
      if (!e) continue;
      door |= e->doorflag == 1 && !e->keywordlist.empty();
      pickproof |= e->doorflag == 2 && e->keynumber > 0;
      window |= e->roomlinked == -1;
      otherzone |= e->roomlinked != -1 && (e->rroomlinked < 0 || e->rroomlinked >= worldsize);
      unbuilt |= e->roomlinked != -1 && e->rroomlinked >= 0 && e->rroomlinked < worldsize &&
                 !room_at(file->items, e->rroomlinked);
    }
    for (const auto& x : r->roomextra) extra |= x != nullptr;
    colours |= r->roomdescription_colors &&
               r->roomdescription_colors->find_first_not_of('\x0B') != std::string::npos;
  }
  EXPECT_TRUE(door && pickproof && window && otherzone && unbuilt && extra && colours);
}

}  // namespace

namespace {

// Whether the table still is what the file read to, after each kind of change the screens
// make: a change in a record, one taken back, a room built, purged or moved to another
// number. Rooms out of order count as read, whatever slots they went to.
TEST_F(zonefile, changedsincereadseeseverykindofchange) {
  const struct {
    const char* what;
    std::function<void(twldfile&)> change;
    bool changed;
  } cases[] = {
      {"nothing", [](twldfile&) {}, false},
      {"a name", [](twldfile& f) { room_at(f.items, 5)->roomname += "X"; }, true},
      {"a name changed and changed back",
       [](twldfile& f) {
         troom* r = room_at(f.items, 5);
         r->roomname += "X";
         r->roomname.pop_back();
       },
       false},
      {"a flag", [](twldfile& f) { room_at(f.items, 0)->roombitv ^= 8; }, true},
      {"a room built", [](twldfile& f) { f.items[7] = std::make_unique<troom>(*room_at(f.items, 5)); }, true},
      {"a room purged", [](twldfile& f) { f.items[5].reset(); }, true},
      {"a room moved to another number",
       [](twldfile& f) {
         f.items[9] = std::move(f.items[5]);
         room_at(f.items, 9)->vnum = 3009;
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto file = load(room(3005) + room(3000) + "$\n");
    c.change(*file);
    EXPECT_EQ(file->changedsinceread(), c.changed);
  }
}

}  // namespace
