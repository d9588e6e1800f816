// The program in a real (pseudo-)terminal when things go wrong: the terminal going away or a
// signal in the middle of editing (the zone as edited is rescued), two runs on one zone file
// (the second is refused before it writes anything), and a zone file full of terminal
// control sequences (none of them reaches the terminal). Screen positions are 1-based
// columns and rows of the terminal.
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zonefixture.h"
#include "support/pty.h"

namespace {

using namespace std::string_literals;

std::string sample() {
  std::ifstream in(std::string(QUELMAR_SOURCE_DIR) + "/examples/30.wld", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string enter() { return std::string(pty::keys::enter); }

// Starts on the sample zone in room 3001 and waits for its display.
void start(pty::session& s, std::string_view head = "Ferry Landing [3001]") {
  ASSERT_TRUE(s.wait_for("Edit zone: "));
  s.send("30" + enter());
  ASSERT_TRUE(s.wait_for("Start in what room?"));
  s.send("3001" + enter());
  ASSERT_TRUE(s.wait_for(head));
}

// The run ends while the room's name has been changed and a description is half typed: the
// rescue file holds both, the zone file is as it was, the terminal is restored.
TEST(Rescue, TheTerminalGoingAwayOrASignalWritesTheZoneAsEdited) {
  struct way_out {
    const char* what;
    int sig;  // 0: the terminal is hung up
  };
  const way_out cases[] = {{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP},   {"SIGINT", SIGINT},   {"SIGQUIT", SIGQUIT},
                           {"SIGXCPU", SIGXCPU}, {"SIGALRM", SIGALRM}, {"SIGUSR1", SIGUSR1}, {"SIGUSR2", SIGUSR2},
                           {"hang-up", 0}};
  for (const way_out& c : cases) {
    SCOPED_TRACE(c.what);
    pty::temp_dir dir;
    dir.write("30.wld", sample());
    pty::session s(pty::options().in(dir.path()));
    start(s);
    // The name in the room editor's field, then the description editor, left open.
    s.send("edit" + enter() + std::string(pty::keys::down) + enter());
    ASSERT_TRUE(s.wait_for("Ferry Landing"));
    s.send("X" + enter());
    ASSERT_TRUE(s.wait_for("Ferry LandingX"));
    s.send(std::string(pty::keys::down) + enter());
    s.send("Quelmar was here ");
    ASSERT_TRUE(s.wait_for("Quelmar was here Weathered"));

    if (c.sig != 0) {
      s.signal(c.sig);
    } else {
      s.hang_up();
    }
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.exit_code(), 1);
    EXPECT_EQ(dir.read("30.wld"), sample());
    const std::optional<std::string> rescue = dir.read("30.wld.rescue");
    ASSERT_TRUE(rescue.has_value());
    EXPECT_NE(rescue->find("#3001\nFerry LandingX~\nQuelmar was here Weathered planks"), std::string::npos)
        << rescue->substr(0, 200);
    EXPECT_EQ(rescue->substr(rescue->size() - 2), "$\n");
    if (c.sig != 0) {
      EXPECT_TRUE(s.terminal_restored());
      EXPECT_TRUE(s.contains("quelmar: The zone as edited was written to 30.wld.rescue."));
    }
  }
}

// A terminal that takes no more output (a stalled connection) leaves the program blocked in
// a write; a terminating signal ends that write and the run: the rescue is written while the
// terminal still takes nothing.
TEST(Rescue, ASignalEndsARunBlockedInAWriteToTheTerminal) {
  pty::temp_dir dir;
  dir.write("30.wld", sample());
  pty::session s(pty::options().in(dir.path()));
  start(s);
  // Something to rescue: room 3001 purged.
  s.send("purge" + enter() + "yn");
  ASSERT_TRUE(s.wait_for("Lantern Lane [3002] [CITY]"));
  // The help screen and back, up to forty times, each key typed once the one before is drawn
  // (keys sent together are drawn once): far more output than the terminal holds unread.
  for (int i = 0; i < 80 && !s.blocked_writing(); ++i) {
    s.send(i % 2 == 0 ? std::string(pty::keys::f1) : "x");
    ASSERT_TRUE(s.wait_unread([&] { return s.blocked_writing() || s.waiting_for_key(); }, "the key to be taken"));
  }
  ASSERT_TRUE(s.wait_unread([&] { return s.blocked_writing(); }, "the program to block in its output"));
  s.signal(SIGTERM);
  EXPECT_TRUE(s.wait_unread([&] { return dir.exists("30.wld.rescue"); }, "the rescue file"));
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 1);
  const std::string rescue = dir.read("30.wld.rescue").value_or("");
  EXPECT_EQ(rescue.find("#3001\n"), std::string::npos);
  EXPECT_NE(rescue.find("#3002\nLantern Lane~\n"), std::string::npos);
  EXPECT_EQ(rescue.substr(rescue.size() - 2), "$\n");
  EXPECT_EQ(dir.read("30.wld"), sample());
  EXPECT_TRUE(s.terminal_restored());
}

// Outside the editing (at the start-room question) there is nothing to rescue.
TEST(Rescue, NoRescueBeforeTheEditingBegins) {
  pty::temp_dir dir;
  dir.write("30.wld", sample());
  pty::session s(pty::options().in(dir.path()));
  ASSERT_TRUE(s.wait_for("Edit zone: "));
  s.send("30" + enter());
  ASSERT_TRUE(s.wait_for("Start in what room?"));
  s.signal(SIGTERM);
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 1);
  EXPECT_TRUE(s.terminal_restored());
  EXPECT_FALSE(dir.exists("30.wld.rescue"));
  EXPECT_EQ(dir.read("30.wld"), sample());
}

// A broken pipe and a file passing the size limit are told by the failing write itself: the
// signals that come with them do not end the run.
TEST(Rescue, PipeAndFileSizeSignalsDoNotEndTheRun) {
  pty::temp_dir dir;
  dir.write("30.wld", sample());
  pty::session s(pty::options().in(dir.path()));
  start(s);
  s.signal(SIGPIPE);
  s.signal(SIGXFSZ);
  // Ignored signals do not wake the program: what it does with the next command shows that
  // it still runs.
  s.send("look north" + enter());
  ASSERT_TRUE(s.wait_for("Lantern Lane climbs north"));
  s.send("quit" + enter() + "yn");
  ASSERT_TRUE(s.wait_for("Free memory on heap after memory cleanup is"));
  s.send("x");
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 1);
  EXPECT_FALSE(dir.exists("30.wld.rescue"));
}

// A rescue file is written only when there is something to rescue: not when nothing has
// changed, and not once the save has written the zone (a hang-up at the final screen).
TEST(Rescue, NothingToRescueWritesNoRescueFile) {
  struct moment {
    const char* what;
    std::string keys;      // after the start in room 3001
    const char* shown;     // on the screen when the terminal goes away
    bool saved;            // the zone file holds the edit
  };
  const moment moments[] = {
      {"nothing changed, at the command line", "look" + enter(), "Ferry Landing [3001]", false},
      {"saved, at the final screen", "purge" + enter() + "yn" + "quit" + enter() + "yy",
       "Free memory on heap after memory cleanup is", true},
  };
  for (const moment& m : moments) {
    for (const bool hang_up : {true, false}) {
      SCOPED_TRACE(std::string(m.what) + (hang_up ? ", hang-up" : ", SIGTERM"));
      pty::temp_dir dir;
      dir.write("30.wld", sample());
      pty::session s(pty::options().in(dir.path()));
      start(s);
      s.send(m.keys);
      ASSERT_TRUE(s.wait_for(m.shown));
      ASSERT_TRUE(s.wait_idle());
      if (hang_up) {
        s.hang_up();
      } else {
        s.signal(SIGTERM);
      }
      ASSERT_TRUE(s.wait_exit());
      EXPECT_EQ(s.exit_code(), 1);
      EXPECT_FALSE(dir.exists("30.wld.rescue"));
      const std::optional<std::string> file = dir.read("30.wld");
      ASSERT_TRUE(file.has_value());
      EXPECT_EQ(*file == sample(), !m.saved);
      if (!hang_up) {
        EXPECT_FALSE(s.contains("rescue")) << s.dump();
      }
    }
  }
}

// The two heap figures agree after keys that arrive in bursts, as a fast typist's or a
// paste's do: a description typed into in the middle, a long command line.
TEST(HeapFigures, KeysInBurstsLeaveNothingHeld) {
  pty::temp_dir dir;
  dir.write("30.wld", sample());
  pty::session s(pty::options().in(dir.path()));
  start(s);
  s.send("look at the brass bell by the water" + enter());
  ASSERT_TRUE(s.wait_for(">look at the brass bell by the water"));
  ASSERT_TRUE(s.wait_idle());
  s.send("edit" + enter() + std::string(pty::keys::down) + std::string(pty::keys::down) + enter());
  ASSERT_TRUE(s.wait_for("Exit room edit"));
  std::string burst;
  for (int i = 0; i < 30; ++i) burst += pty::keys::right;
  burst += "and a salt-stained rope ";
  s.send(burst);
  ASSERT_TRUE(s.wait_for("salt-stained"));
  s.send(std::string(pty::keys::esc) + std::string(pty::keys::esc));
  ASSERT_TRUE(s.wait_gone("Exit room edit"));
  s.send("quit" + enter() + "yn");
  ASSERT_TRUE(s.wait_for("Free memory on heap after memory cleanup is"));
  ASSERT_TRUE(s.wait_idle());
  const auto figure = [&](const std::string& head) {
    for (int r = 1; r <= s.rows(); ++r) {
      const std::string row = s.row(r);
      if (row.rfind(head, 0) == 0) return row.substr(head.size(), row.find(" bytes.") - head.size());
    }
    return std::string("(no line)");
  };
  EXPECT_EQ(figure("Free memory on heap after memory cleanup is: "),
            figure("Free memory on heap when program starts is : "));
  s.send("x");
  ASSERT_TRUE(s.wait_exit());
}

// While one run edits a zone file, another on the same file is refused before it writes
// anything, not even the backup; once the first has ended, the file can be edited again.
TEST(OneEditor, ASecondRunOnTheSameZoneFileIsRefused) {
  pty::temp_dir dir;
  dir.write("30.wld", sample());
  pty::session first(pty::options().in(dir.path()));
  start(first);
  dir.write("30.bak", "the first run's backup, as a marker\n");

  pty::session second(pty::options().in(dir.path()));
  ASSERT_TRUE(second.wait_for("Edit zone: "));
  second.send("30" + enter());
  ASSERT_TRUE(second.wait_for("30.wld is already being edited in another run of quelmar!"));
  EXPECT_FALSE(second.contains("Start in what room?"));
  second.send("x");
  ASSERT_TRUE(second.wait_exit());
  EXPECT_EQ(second.exit_code(), 1);
  EXPECT_TRUE(second.terminal_restored());
  EXPECT_EQ(dir.read("30.bak"), "the first run's backup, as a marker\n");
  EXPECT_EQ(dir.read("30.wld"), sample());

  first.send("quit" + enter() + "yn");
  ASSERT_TRUE(first.wait_for("Free memory on heap after memory cleanup is"));
  first.send("x");
  ASSERT_TRUE(first.wait_exit());

  pty::session third(pty::options().in(dir.path()));
  ASSERT_TRUE(third.wait_for("Edit zone: "));
  third.send("30" + enter());
  ASSERT_TRUE(third.wait_for("Start in what room?"));
  EXPECT_FALSE(third.contains("already being edited"));
  third.signal(SIGTERM);
  ASSERT_TRUE(third.wait_exit());
}

// Everything in dir: names, sorted.
std::vector<std::string> listing(const pty::temp_dir& dir, const std::string& under = "") {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(dir.path()) / under))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Under a limit on the size of the files it may write (`ulimit -f`), a write that passes it
// fails as any other failed write does, with its message and the system's reason, instead of
// the program being killed with the terminal left raw: at the start the backup, at the end
// the save (whose rescue cannot be written either, being as large). The backup's bytes are
// written while the start room is asked for: its failure is told at the answer.
TEST(Limits, AFileSizeLimitFailsTheWriteInsteadOfKillingTheRun) {
  struct limitcase {
    const char* what;
    long slack;  // the limit less the zone file's size
    std::vector<std::string> told;
    std::vector<std::string> files;  // in the directory afterwards
  };
  const limitcase cases[] = {
      {"the backup at the start", -1, {"Cannot open .bak file!", "30.bak: File too large"}, {"30.wld", "tmp"}},
      {"the save at the end",
       0,
       {"Error saving .wld file.", "30.wld: File too large",
        "The zone as edited could not be written to a rescue file either!"},
       {"30.bak", "30.wld", "tmp"}},
  };
  for (const limitcase& c : cases) {
    SCOPED_TRACE(c.what);
    pty::temp_dir dir;
    dir.write("30.wld", sample());
    std::filesystem::create_directory(dir.file("tmp"));
    pty::session s(pty::options()
                       .in(dir.path())
                       .set_env("TMPDIR", dir.file("tmp"))
                       .limit_file_size(sample().size() + c.slack));
    if (c.slack < 0) {
      ASSERT_TRUE(s.wait_for("Edit zone: "));
      s.send("30" + enter());
      ASSERT_TRUE(s.wait_for("Start in what room?"));
      s.send(enter());
    } else {
      start(s);
      // The name one character longer: the zone no longer fits under the limit.
      s.send("edit" + enter() + std::string(pty::keys::down) + enter());
      ASSERT_TRUE(s.wait_for("Ferry Landing"));
      s.send("X" + enter() + std::string(pty::keys::esc));
      ASSERT_TRUE(s.wait_for("Ferry LandingX [3001]"));
      s.send("quit" + enter() + "yy");
    }
    ASSERT_TRUE(s.wait_for(c.told.back()));
    for (const std::string& row : c.told) EXPECT_TRUE(s.contains(row)) << row << "\n" << s.dump();
    s.send("x");
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.exit_code(), 1);
    EXPECT_TRUE(s.terminal_restored());
    EXPECT_EQ(dir.read("30.wld"), sample());
    EXPECT_EQ(listing(dir), c.files);
    EXPECT_TRUE(listing(dir, "tmp").empty());
  }
}

// A zone file that is not a regular file (a FIFO, a device, a directory) is refused at once
// with the reason; opening a FIFO does not wait for a writer.
TEST(ZoneFile, ANonRegularZoneFileIsRefusedAtOnce) {
  struct filecase {
    const char* what;
    std::function<void(const pty::temp_dir&)> make;
  };
  const filecase cases[] = {
      {"a FIFO", [](const pty::temp_dir& d) { ASSERT_EQ(::mkfifo(d.file("30.wld").c_str(), 0644), 0); }},
      {"a link to a device", [](const pty::temp_dir& d) { std::filesystem::create_symlink("/dev/zero", d.file("30.wld")); }},
      {"a directory", [](const pty::temp_dir& d) { std::filesystem::create_directory(d.file("30.wld")); }},
  };
  for (const filecase& c : cases) {
    SCOPED_TRACE(c.what);
    pty::temp_dir dir;
    c.make(dir);
    pty::session s(pty::options().in(dir.path()));
    ASSERT_TRUE(s.wait_for("Edit zone: "));
    s.send("30" + enter());
    ASSERT_TRUE(s.wait_for("30.wld is not a regular file"));
    EXPECT_EQ(s.row(1), e2e::row80("Cannot open .wld file!"));
    EXPECT_EQ(s.row(2), e2e::row80("30.wld is not a regular file"));
    s.send("x");
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.exit_code(), 1);
    EXPECT_TRUE(s.terminal_restored());
    EXPECT_EQ(listing(dir), std::vector<std::string>{"30.wld"});
  }
}

// Names, keywords and descriptions holding escape sequences, BEL, backspaces and shift
// characters are shown as the PC glyphs of those bytes, and the terminal never gets them.
TEST(NoInjection, ControlBytesFromTheZoneFileNeverReachTheTerminal) {
  const std::string zone =
      "#3001\n"
      "Evil\x1b]0;pwned\x07Room\x0e~\n"
      "Bell\x07 here\x1b[6n and\x08\x08\x08" "back\x1bPdcs\x1b\\ end\x0f.\n"
      "~\n"
      "30 0 0\n"
      "D0\n"
      "North\x1b[5i lies\x1b]52;c;cHduZWQ=\x07 more.\n"
      "~\n"
      "door\x1b[31m~\n"
      "1 0 3002\n"
      "E\n"
      "sign\x1b[?1049l~\n"
      "A sign\x1b" "c resets\x9b" "6n nothing.\n"
      "~\n"
      "S\n"
      "#3002\n"
      "Plain~\n"
      "Plain.\n"
      "~\n"
      "30 0 0\n"
      "S\n"
      "$\n";
  pty::temp_dir dir;
  dir.write("30.wld", zone);
  pty::session s(pty::options().in(dir.path()));
  ASSERT_TRUE(s.wait_for("Edit zone: "));
  s.send("30" + enter());
  ASSERT_TRUE(s.wait_for("Start in what room?"));
  const std::size_t from = s.received().size();
  s.send("3001" + enter());
  ASSERT_TRUE(s.wait_for("Evil←]0;pwned•Room♫ [3001]"));
  EXPECT_TRUE(s.contains("Bell• here←[6n and◘◘◘back←Pdcs←\\ end☼.")) << s.dump();
  EXPECT_TRUE(s.contains("(SIGN←[?1049L)")) << s.dump();
  s.send("look sign" + enter());
  ASSERT_TRUE(s.wait_for("A sign←c resets¢6n nothing."));
  s.send("look north" + enter());
  ASSERT_TRUE(s.wait_for("North←[5i lies←]52;c;cHduZWQ=• more."));
  // The room editor shows the name on its field line and the description in its view.
  s.send("edit" + enter() + std::string(pty::keys::down));
  ASSERT_TRUE(s.wait_for("Evil←]0;pwned•Room♫"));
  s.send(std::string(pty::keys::down));
  ASSERT_TRUE(s.wait_for("Bell• here←[6n"));
  s.send(std::string(pty::keys::esc));
  ASSERT_TRUE(s.wait_idle());

  const std::string out = s.received().substr(from);
  struct forbidden {
    const char* what;
    std::string bytes;
  };
  const forbidden never[] = {
      {"BEL", "\x07"},          {"an OSC sequence", "\x1b]"},      {"a DCS sequence", "\x1bP"},
      {"a status report request", "\x1b[6n"}, {"a printer switch", "\x1b[5i"}, {"a reset", "\x1b" "c"},
      {"shift out", "\x0e"},    {"shift in", "\x0f"},              {"leaving the alternate screen", "\x1b[?1049l"},
  };
  for (const forbidden& f : never) {
    EXPECT_EQ(out.find(f.bytes), std::string::npos) << f.what << " reached the terminal: " << pty::printable(out);
  }
  s.send("quit" + enter() + "yn");
  ASSERT_TRUE(s.wait_for("Free memory on heap after memory cleanup is"));
  s.send("x");
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(dir.read("30.wld"), zone);
}

// A carriage return in a room's name shows as its glyph: the command screen's head line and
// the exit lines that name the room stay whole, the room editor's field line keeps its frame,
// and a save writes the byte back as it was.
TEST(NoInjection, ACarriageReturnInANameShowsAsItsGlyph) {
  std::string zone = sample();
  const std::size_t at = zone.find("Ferry Landing~");
  ASSERT_NE(at, std::string::npos);
  zone[at + 5] = '\r';
  pty::temp_dir dir;
  dir.write("30.wld", zone);
  pty::session s(pty::options().in(dir.path()));
  start(s, "Ferry\u266aLanding [3001] [CITY]");
  s.send("north" + enter());
  ASSERT_TRUE(s.wait_for("] Ferry\u266aLanding [3001]"));
  s.send("south" + enter() + "edit" + enter() + std::string(pty::keys::down));
  ASSERT_TRUE(s.wait_for("\u2551 Ferry\u266aLanding"));
  s.send(std::string(pty::keys::esc));
  ASSERT_TRUE(s.wait_idle());
  s.send("quit" + enter() + "yy");
  ASSERT_TRUE(s.wait_for("Free memory on heap after memory cleanup is"));
  s.send("x");
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(dir.read("30.wld"), zone);
}

}  // namespace
