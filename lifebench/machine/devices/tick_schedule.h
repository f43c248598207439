/// @file
/// When counter 0's ticks fall due. Deadlines are absolute, counted from the
/// moment the current rate took effect (tick k at epoch + k x divisor /
/// 1,193,180 s), so a late wake-up neither drifts nor loses a tick: every
/// deadline that has passed is collected and owed.
#pragma once

#include <chrono>
#include <cstdint>

namespace lifebench::machine {

/// Counter 0's deadlines from the moment its rate took effect.
class TickSchedule {
 public:
  /// The wall clock the deadlines are on.
  using Clock = std::chrono::steady_clock;

  /// Starts counting ticks of `divisor` input cycles from `now`.
  void Restart(uint32_t divisor, Clock::time_point now);
  /// The number of deadlines at or before `now` not collected before.
  uint64_t Collect(Clock::time_point now);
  /// When the next tick falls due.
  Clock::time_point NextDeadline() const { return Deadline(index_ + 1); }
  /// Input cycles per tick.
  uint32_t Divisor() const { return divisor_; }

 private:
  Clock::time_point Deadline(uint64_t k) const;

  Clock::time_point epoch_{};
  uint32_t divisor_ = 65536;
  uint64_t index_ = 0;  ///< ticks collected since the epoch
};

}  // namespace lifebench::machine
