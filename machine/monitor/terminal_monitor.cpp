/*
 * Probes for a controlling terminal by opening /dev/tty, which fails when the process has none;
 * starting the monitor itself throws.
 */
#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

#include "machine/monitor/monitors.h"

namespace machine::monitor {

bool TerminalReachable() {
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

std::unique_ptr<Monitor> StartTerminalMonitor(video::VideoAdapter&) {
  throw std::runtime_error("the terminal monitor is not built yet");
}

}  // namespace machine::monitor
