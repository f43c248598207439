/// @file
/// The time of day that DOS reports, from the host clock unless a test fixes it.
#pragma once

#include <cstdint>
#include <optional>

namespace lifebench::machine {

/// A time of day as DOS 2Ch reports it.
struct TimeOfDay {
  /// Hours 0-23, minutes and seconds 0-59, hundredths 0-99.
  /// @{
  uint8_t Hours = 0, Minutes = 0, Seconds = 0, Hundredths = 0;
  /// @}
};

/// The clock behind DOS's time of day.
class HostClock {
 public:
  /// The fixed time, or the host's local time.
  TimeOfDay Now() const;
  /// Makes Now() return `t` from now on.
  void Fix(TimeOfDay t) { fixed_ = t; }

 private:
  std::optional<TimeOfDay> fixed_;
};

}  // namespace lifebench::machine
