/*
 * Copies a low descriptor to 3 or above, then closes it, keeping fcntl's errno across the close.
 */
#include "lifebench/machine/host_fd.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace lifebench::machine {

int AboveStandardStreams(int fd) {
  if (fd < 0 || fd > 2) return fd;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  const int saved = errno;
  close(fd);
  errno = saved;
  return moved;
}

}  // namespace lifebench::machine
