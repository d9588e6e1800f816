// The file descriptor helpers: the owned descriptor closes once, whole writes and reads go on
// until everything is through, and a failing descriptor is reported.
#include "core/fd.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <utility>

namespace {

bool isopen(int fd) { return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

// A pipe whose two ends close themselves.
struct pipeends {
  ownedfd read, write;
  pipeends() {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    read = ownedfd(fds[0]);
    write = ownedfd(fds[1]);
  }
};

TEST(ownedfd, closesonceitsownerhasgone) {
  pipeends p;
  const int fd = p.write.get();
  {
    ownedfd moved(std::move(p.write));
    EXPECT_FALSE(p.write.valid());
    EXPECT_EQ(moved.get(), fd);
    EXPECT_TRUE(isopen(fd));
  }
  EXPECT_FALSE(isopen(fd));
  EXPECT_TRUE(p.write.close());  // nothing left to close
}

TEST(writeall, writeseverythingorsaysitdidnot) {
  pipeends p;
  const std::string text(40000, 'q');
  EXPECT_TRUE(writeall(p.write.get(), text));
  p.write.close();
  std::string back;
  EXPECT_TRUE(readall(p.read.get(), back));
  EXPECT_EQ(back, text);
  EXPECT_FALSE(writeall(p.read.get(), "x"));  // the read end takes no write
  EXPECT_TRUE(writeall(p.read.get(), ""));
}

// Whatever the hint, the whole contents come back: a hint too small (the text grows past it),
// exact, or none.
TEST(readall, readstotheendwhatevertheguess) {
  const std::string text = std::string(5000, 'a') + "end";
  for (const std::size_t hint : {std::size_t{0}, std::size_t{10}, text.size(), text.size() * 3}) {
    pipeends p;
    ASSERT_TRUE(writeall(p.write.get(), text));
    p.write.close();
    std::string back = "old";
    EXPECT_TRUE(readall(p.read.get(), back, hint)) << hint;
    EXPECT_EQ(back, text) << hint;
  }
  pipeends p;
  std::string kept = "kept";
  EXPECT_FALSE(readall(p.write.get(), kept));  // the write end gives no read
  EXPECT_EQ(kept, "kept");
}

}  // namespace
