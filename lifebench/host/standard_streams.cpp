#include "lifebench/host/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace lifebench::host {
namespace {

bool Closed(int fd) { return fcntl(fd, F_GETFD) < 0 && errno == EBADF; }

}  // namespace

const ClosedStreams& HoldClosedStandardStreams() {
  static const ClosedStreams closed = [] {
    ClosedStreams found;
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

}  // namespace lifebench::host
