#include "lifebench/host/whole_frames.h"

#include <thread>

namespace lifebench::host {

std::optional<machine::video::Frame> TakeWholeFrame(const machine::video::VideoAdapter& adapter) {
  for (int take = 0; take < kWholeFrameTries; ++take) {
    machine::video::Frame frame = adapter.Snapshot();
    if (frame.Whole || !frame.Valid()) return frame;
    // A move is under way on the program's thread; it ends within a copy's time.
    std::this_thread::yield();
  }
  return std::nullopt;
}

}  // namespace lifebench::host
