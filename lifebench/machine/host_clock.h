// The time of day that DOS reports, from the host clock unless a test fixes it.
#pragma once

#include <cstdint>
#include <optional>

namespace machine {

struct TimeOfDay {
  uint8_t Hours = 0, Minutes = 0, Seconds = 0, Hundredths = 0;
};

class HostClock {
 public:
  TimeOfDay Now() const;
  void Fix(TimeOfDay t) { fixed_ = t; }

 private:
  std::optional<TimeOfDay> fixed_;
};

}  // namespace machine
