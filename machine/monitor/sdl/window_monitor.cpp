/*
 * Reports the display as unreachable, and throws if a window monitor is started all the same.
 */
#include <stdexcept>

#include "machine/monitor/monitors.h"

namespace machine::monitor {

bool DisplayReachable() { return false; }

std::unique_ptr<Monitor> StartWindowMonitor(video::VideoAdapter&) {
  throw std::runtime_error("the window monitor is not built yet");
}

}  // namespace machine::monitor
