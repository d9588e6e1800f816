// The scratch directory of the world tests.
#include "world/worldtest.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>

// Gives a test its own uniquely named directory under the test temp root, with helpers to write,
// read and list files in it. The constructor stores the created path in dir, and the other methods
// join names onto it. Failing to create, write or read throws, while removal ignores errors, since
// a destructor must not throw.
scratchdir::scratchdir() {
  std::string tmpl = (std::filesystem::path(::testing::TempDir()) / "quelmar-world-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a scratch directory");
  dir = tmpl;
}

scratchdir::~scratchdir() {
  std::error_code ec;
  // A directory left without write permission would refuse the removal of its entries, so the
  // owner's rights are added back first.
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(dir, ec);
}

void scratchdir::write(const std::string& name, const std::string& contents) const {
  std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
  out << contents;
  if (!out) throw std::runtime_error("cannot write " + name);
}

std::string scratchdir::read(const std::string& name) const {
  std::ifstream in(dir / name, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool scratchdir::exists(const std::string& name) const {
  std::error_code ec;
  return std::filesystem::exists(dir / name, ec);
}

std::vector<std::string> scratchdir::entries() const {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}
