// Random whole sessions of the program: quelmar_run on a zone file in the current working
// directory, driven by a keyboard that makes up keys as a builder at work might press them
// (commands typed letter by letter, walking and building, the room editor with every item
// and sub-editor, the field inputs, the description editor's keys) and checks the program
// between every two keys. At the end it goes back to the command line and quits with
// saving, and checks that the file written loads back equal to the zone as it was in memory
// and that the two free-heap figures of the run agree.
//
// Screen positions are 1-based absolute columns and rows of the console.
//
//   std::filesystem::copy_file(sample, "30.wld");
//   const randomsession::outcome o = randomsession::run({.seed = 7, .keys = 300});
//   EXPECT_EQ(o.fault, "") << o.replay();
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace randomsession {

struct options {
  std::uint64_t seed = 1;
  int keys = 300;                      // random keys after the start, before the way out
  std::string zone = "30";             // the answer to "Edit zone: "
  std::string startroom = "3001";      // the answer to "Start in what room? "
  std::vector<std::uint16_t> script;   // keys given first, before the random ones
  bool stay = false;                   // the random keys never confirm the quit question
};

struct outcome {
  std::string fault;   // empty when every check held; otherwise the first that failed
  std::size_t keys = 0;  // keys read by the program in all
  bool saved = false;    // the run ended with the zone file written
  bool quitearly = false;  // a random key sequence quit before the way out began
  std::size_t zonescompared = 0;  // zone files read back and compared after the save
  std::vector<std::uint16_t> log;  // every key read, in order (start answers included)
  // Keys read by each part of the program (as found when the keys were made up).
  struct {
    std::size_t command = 0, question = 0, menu = 0, field = 0, desc = 0;
  } reads;
  // The keys read as a list of codes for a regression case.
  std::string replay() const;
};

// One session. The zone file must be in the working directory. The console's backend is
// replaced for the run.
outcome run(const options& opts);

}  // namespace randomsession
