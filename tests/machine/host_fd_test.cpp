#include "lifebench/machine/host_fd.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "lifebench/machine/machine.h"

namespace lifebench {
namespace {

bool Closed(int fd) { return fcntl(fd, F_GETFD) == -1 && errno == EBADF; }

// In a child process each: standard output closed, as `>&-` leaves it.
TEST(HostFdDeathTest, MovesADescriptorOffTheStandardStreams) {
  EXPECT_EXIT(
      {
        close(1);
        int fd = open("/dev/null", O_RDONLY);  // takes 1, the lowest free number
        int moved = machine::AboveStandardStreams(fd);
        _exit(fd == 1 && moved > 2 && Closed(1) && (fcntl(moved, F_GETFD) & FD_CLOEXEC) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(HostFdDeathTest, TheVideoMemoryLeavesAClosedStandardOutputClosed) {
  EXPECT_EXIT(
      {
        close(1);
        machine::Machine pc;
        _exit(Closed(1) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace lifebench
