// A file's bytes read whole: small files and large ones (their own storage, grown when the
// file is longer than the size it was read at) come back byte for byte, a failing read
// leaves the bytes as they were, and copies and moves keep them.
#include "core/filebytes.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

#include "core/fd.h"

namespace {

// A file of its own in the temporary directory, holding text, removed when it goes.
struct tempfile {
  std::string path;
  explicit tempfile(const std::string& text) {
    char name[] = "/tmp/filebytes_testXXXXXX";
    const int fd = ::mkstemp(name);
    EXPECT_GE(fd, 0);
    path = name;
    const ownedfd owned(fd);
    EXPECT_TRUE(writeall(owned.get(), text));
  }
  ~tempfile() { ::unlink(path.c_str()); }
};

// Bytes that differ from place to place, so that a piece read twice or left out shows.
std::string varied(std::size_t size) {
  std::string text(size, '\0');
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + (i * 7 + i / 4093) % 26);
  return text;
}

TEST(filebytes, readsthewholefilewhateverthesizeitwastold) {
  const std::size_t mb = std::size_t{1} << 20;
  struct readcase {
    std::size_t size, hint;
  };
  // Small files on the heap; large ones told their size, told too little (the storage grows,
  // once or more) and told more than there is.
  for (const readcase c : {readcase{0, 0}, readcase{5000, 5000}, readcase{5000, 10}, readcase{6 * mb + 17, 6 * mb + 17},
                           readcase{4 * mb + 1, 2 * mb}, readcase{9 * mb + 5, 2 * mb + 1}, readcase{3 * mb, 8 * mb},
                           readcase{2 * mb, 2 * mb}}) {
    const std::string text = varied(c.size);
    const tempfile file(text);
    const ownedfd fd(::open(file.path.c_str(), O_RDONLY | O_CLOEXEC));
    filebytes bytes("old");
    ASSERT_TRUE(bytes.read(fd.get(), c.hint)) << c.size << " " << c.hint;
    EXPECT_EQ(bytes.size(), text.size()) << c.size << " " << c.hint;
    EXPECT_TRUE(bytes == text) << c.size << " " << c.hint;
  }
}

TEST(filebytes, afailingreadleavesthebytesastheywere) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const ownedfd readend(fds[0]), writeend(fds[1]);
  for (const std::size_t hint : {std::size_t{10}, std::size_t{3} << 20}) {
    filebytes bytes("kept");
    EXPECT_FALSE(bytes.read(writeend.get(), hint)) << hint;  // the write end gives no read
    EXPECT_TRUE(bytes == "kept") << hint;
  }
}

TEST(filebytes, copiesandmoveskeepthebytes) {
  const std::string text = varied((std::size_t{5} << 20) + 3);
  const tempfile file(text);
  const ownedfd fd(::open(file.path.c_str(), O_RDONLY | O_CLOEXEC));
  filebytes bytes;
  ASSERT_TRUE(bytes.read(fd.get(), text.size()));
  const char* const where = bytes.data();
  filebytes copy = bytes;
  EXPECT_TRUE(copy == text);
  EXPECT_NE(copy.data(), where);
  filebytes moved = std::move(bytes);
  EXPECT_EQ(moved.data(), where);  // what pointed into the bytes still does
  EXPECT_TRUE(moved == text);
  EXPECT_TRUE(bytes.empty());  // NOLINT: the moved-from bytes are empty
  copy = std::move(moved);
  EXPECT_EQ(copy.data(), where);
  EXPECT_TRUE(copy == text);
  moved = copy;
  EXPECT_TRUE(moved == text);
  moved = filebytes("given");
  EXPECT_TRUE(moved == "given");
  EXPECT_TRUE(copy == text);
}

}  // namespace
