// Shared fixture of the world tests: an empty log, a headless console, a fatal end checked as
// the program ends on it, and a scratch directory for zone files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/headless.h"
#include "core/fatal.h"
#include "core/log.h"
#include "shell/showlog.h"
#include "world/room.h"

// Colours as one hex digit per character, for readable expectations.
inline std::string hexcolors(const colorarray& colors) {
  if (!colors) return "<none>";
  std::string out;
  for (char c : *colors) out += "0123456789ABCDEF"[static_cast<unsigned char>(c) & 0x0F];
  return out;
}

class worldtest : public ::testing::Test {
 protected:
  void SetUp() override {
    logreset();
    keys = &console::use_headless();
  }
  void TearDown() override { logreset(); }

  // Runs f, which must end the program through a fatal message: the end the program makes of
  // it shows the log, waits for one key and gives exit code 1.
  void expectfatal(const std::function<void()>& f) {
    keys->push(console::key::enter);
    try {
      f();
      ADD_FAILURE() << "expected a fatal end; log:\n" << logtext();
    } catch (const fatalerror& e) {
      EXPECT_EQ(endonfatal(e), 1);
      EXPECT_EQ(keys->remaining(), 0u) << "the fatal end must wait for one key";
    }
  }

  console::headless* keys = nullptr;
};

// A fresh directory, removed with everything in it at the end of the test.
class scratchdir {
 public:
  scratchdir();
  ~scratchdir();
  scratchdir(const scratchdir&) = delete;
  scratchdir& operator=(const scratchdir&) = delete;

  std::string path(const std::string& name) const { return (dir / name).string(); }
  void write(const std::string& name, const std::string& contents) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  // Names of the entries of the directory, sorted.
  std::vector<std::string> entries() const;
  const std::filesystem::path& root() const { return dir; }

 private:
  std::filesystem::path dir;
};
