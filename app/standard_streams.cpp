/*
 * Fills closed standard descriptors with /dev/null and remembers whether output or error was among
 * them. The writer consults that record first, since a write to /dev/null would succeed and lose
 * the text unnoticed.
 */
#include "app/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "lifebench/machine/dos.h"
#include "lifebench/machine/runtime.h"

namespace lifebench::app {
namespace {

bool Closed(int fd) { return fcntl(fd, F_GETFD) < 0 && errno == EBADF; }

}  // namespace

const ClosedStreams& HoldClosedStandardStreams() {
  // The static is initialized once, even with several threads calling; a second look would find
  // the held descriptors open.
  static const ClosedStreams closed = [] {
    ClosedStreams found;
    // Ascending order matters: with 0 and 1 closed, 0 is filled first, so the open for 1 cannot
    // land on 0.
    for (int fd = 0; fd <= 2; ++fd) {
      if (!Closed(fd)) continue;
      if (fd == 1) found.Output = true;
      if (fd == 2) found.Error = true;
      // open takes the lowest free number: this one, the lower ones being open.
      int held = open("/dev/null", O_RDWR);
      if (held >= 0 && held != fd) close(held);
    }
    return found;
  }();
  return closed;
}

int WriteStandardOutput(std::string_view text) {
  int failure = HoldClosedStandardStreams().Output ? EBADF : 0;
  while (failure == 0 && !text.empty()) {
    ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
    if (n > 0)
      text.remove_prefix(static_cast<size_t>(n));
    else if (n == 0 || errno != EINTR)
      failure = n == 0 ? EIO : errno;
  }
  if (failure == 0) return 0;
  std::fprintf(stderr, "lifebench: cannot write to standard output: %s\n", std::strerror(failure));
  if (failure == ENOSPC) return machine::runtime_error::kDiskWrite;
  if (failure == EBADF) return machine::dos_error::kInvalidHandle;
  return machine::dos_error::kWriteFault;
}

}  // namespace lifebench::app
