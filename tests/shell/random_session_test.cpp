// Random whole sessions on the sample zone (see support/randomsession.h): in CI a bounded
// number, by hand as many as asked for through the environment:
//   QUELMAR_RANDOM_SESSIONS=N    sessions in all, over the four shards (default 200); half
//                                as many again in a world (the sample and a zone 29)
//   QUELMAR_RANDOM_KEYS=K        random keys in each (default 300)
//   QUELMAR_RANDOM_SEED=S        seed of the first session (the others follow it)
//   QUELMAR_RANDOM_LONG_KEYS=K   keys of the long session (default 5000)
//   QUELMAR_RANDOM_TRACE=1       every key to stderr (=N: the screen before key N too)
//   QUELMAR_RANDOM_ZONE=FILE     a zone 30 of its own instead of the sample (another form of it)
// A failing session prints its seed and every key it read, for a regression case below.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "shell/scenario.h"
#include "support/randomsession.h"

namespace {

long long fromenv(const char* name, long long fallback) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return fallback;
  return std::atoll(v);
}

class random_sessions : public scenario::zonedir {
 protected:
  void SetUp() override {
    zonedir::SetUp();
    freshzone();
  }
  static void freshzone() {
    const char* other = std::getenv("QUELMAR_RANDOM_ZONE");
    const std::filesystem::path sample = other != nullptr && *other != '\0'
                                             ? std::filesystem::path(other)
                                             : std::filesystem::path(QUELMAR_SOURCE_DIR) / "examples" / "30.wld";
    std::filesystem::copy_file(sample, "30.wld", std::filesystem::copy_options::overwrite_existing);
    std::error_code ec;
    std::filesystem::remove("30.wld.rescue", ec);
  }
};

// The CI's sessions come in shards that ctest runs side by side.
constexpr int shards = 4;

class random_shards : public random_sessions, public ::testing::WithParamInterface<int> {};

TEST_P(random_shards, EverySessionKeepsTheScreensTogetherAndSavesWhatItEdited) {
  const long long all = fromenv("QUELMAR_RANDOM_SESSIONS", 200);
  const long long sessions = all / shards + (GetParam() < all % shards ? 1 : 0);
  const int keys = static_cast<int>(fromenv("QUELMAR_RANDOM_KEYS", 300));
  // Shard k takes the seeds first + k, first + k + shards, ...
  const auto first = static_cast<std::uint64_t>(fromenv("QUELMAR_RANDOM_SEED", 1));
  std::size_t total = 0, saved = 0, early = 0;
  randomsession::outcome sum;
  for (long long i = 0; i < sessions; ++i) {
    freshzone();
    const std::uint64_t seed = first + static_cast<std::uint64_t>(GetParam() + i * shards);
    const randomsession::outcome o = randomsession::run({.seed = seed, .keys = keys, .script = {}});
    ASSERT_EQ(o.fault, "") << "seed " << seed << ", " << o.replay();
    total += o.keys;
    saved += o.saved ? 1 : 0;
    early += o.quitearly ? 1 : 0;
    sum.reads.command += o.reads.command;
    sum.reads.question += o.reads.question;
    sum.reads.menu += o.reads.menu;
    sum.reads.field += o.reads.field;
    sum.reads.desc += o.reads.desc;
  }
  std::cout << "random sessions, shard " << GetParam() << ": " << sessions << ", " << total << " keys read ("
            << sum.reads.command << " command line, " << sum.reads.question << " questions, " << sum.reads.menu
            << " room editor menus, " << sum.reads.field << " fields, " << sum.reads.desc
            << " description editor), " << saved << " saved, " << early << " quit before the way out\n";
  // The sessions reach every part of the program and most of them end by saving.
  if (sessions >= 20 && keys >= 100) {
    EXPECT_GT(sum.reads.menu, total / 20);
    EXPECT_GT(sum.reads.field, total / 50);
    EXPECT_GT(sum.reads.desc, total / 20);
    EXPECT_GT(sum.reads.question, total / 50);
    EXPECT_GT(saved, static_cast<std::size_t>(sessions) / 2);
  }
}

INSTANTIATE_TEST_SUITE_P(ci, random_shards, ::testing::Range(0, shards));

// The sample with a zone 29 beside it holding 2950, where the ferry landing's south exit
// leads: the run edits a world, walks into zone 29 and back, and saves every zone it changed.
TEST_F(random_sessions, SessionsInAWorldSaveEveryZoneAsItWasInMemory) {
  const std::string zone29 =
      "#2950\nFar Shore~\nReeds and black mud run down to the water.\n~\n29 0 2\n"
      "D0\nThe ferry crosses north to Marrowford.\n~\n~\n0 -1 3001\nD1\n~\n~\n0 -1 2951\nS\n"
      "#2951\nEel Traps~\nWicker traps lie stacked on the bank.\n~\n29 0 2\nD3\n~\n~\n0 -1 2950\nS\n$~\n";
  const long long sessions = fromenv("QUELMAR_RANDOM_SESSIONS", 200) / 2;
  const auto first = static_cast<std::uint64_t>(fromenv("QUELMAR_RANDOM_SEED", 1));
  std::size_t bothzones = 0;
  for (long long i = 0; i < sessions; ++i) {
    freshzone();
    write("29.wld", zone29);
    const std::uint64_t seed = first + static_cast<std::uint64_t>(i);
    const randomsession::outcome o = randomsession::run({.seed = seed, .keys = 300, .script = {}});
    ASSERT_EQ(o.fault, "") << "seed " << seed << ", " << o.replay();
    bothzones += o.zonescompared == 2 ? 1 : 0;
  }
  std::cout << "world sessions: " << sessions << ", " << bothzones << " with both zones compared\n";
  // Enough of the runs went into zone 29 for its file to be compared too.
  if (sessions >= 50) {
    EXPECT_GT(bothzones, static_cast<std::size_t>(sessions) / 10);
  }
}

// One long session: under the sanitizers its end is also the leak check's.
TEST_F(random_sessions, ALongSessionEndsCleanly) {
  const int keys = static_cast<int>(fromenv("QUELMAR_RANDOM_LONG_KEYS", 5000));
  const randomsession::outcome o = randomsession::run({.seed = 424242, .keys = keys, .script = {}, .stay = true});
  ASSERT_EQ(o.fault, "") << o.replay();
  EXPECT_TRUE(o.saved);
  EXPECT_GE(o.keys, static_cast<std::size_t>(keys));
}

// Sessions that once failed a check, replayed through the same checks. The keys are given
// first; the driver then leads the run out through "quit" with saving.
TEST_F(random_sessions, FormerFaults) {
  using console::key::enter;
  struct former {
    const char* what;
    std::string startroom;
    std::vector<std::uint16_t> script;
  };
  const former cases[] = {
      // The heap figures disagreed: the room display kept the links into other zones it had
      // logged (3001 leads to 2950) past the cleanup, and the log grew after the first figure.
      {"a link into another zone on the screen", "3001", {}},
      {"the same link shown again after walking away and back",
       "3001",
       {0x1265, enter, 0x1177, enter}},  // "e" to 3010, "w" back
  };
  for (const former& c : cases) {
    SCOPED_TRACE(c.what);
    freshzone();
    const randomsession::outcome o =
        randomsession::run({.seed = 1, .keys = 0, .startroom = c.startroom, .script = c.script});
    EXPECT_EQ(o.fault, "") << o.replay();
    EXPECT_TRUE(o.saved);
  }
}

// A zone 30 whose rooms all lie in its upper hundred (after purging 3001, only 3150 is left)
// must read back as zone 30, not as 31 from 3150 / 100. Found by a long random session
// (seed 424242, QUELMAR_RANDOM_LONG_KEYS=200000).
TEST_F(random_sessions, AZoneWhoseRoomsAllLieInItsUpperHundredReadsBackAsItself) {
  write("30.wld", scenario::record(3001, "Low", "Low.\n", "0", 0) + scenario::record(3150, "High", "High.\n", "0", 0) +
                      "$\n");
  const std::vector<std::uint16_t> purge = {0x1970, 0x1675, 0x1372, 0x2267, 0x1265, console::key::enter, 0x1579};
  const randomsession::outcome o = randomsession::run({.seed = 1, .keys = 0, .script = purge});
  EXPECT_EQ(o.fault, "") << o.replay();
}

}  // namespace
