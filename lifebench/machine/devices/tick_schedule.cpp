#include "lifebench/machine/devices/tick_schedule.h"

#include "lifebench/machine/devices/pit.h"

namespace lifebench::machine {
namespace {

constexpr uint64_t kHz = IntervalTimer::kInputHz;
constexpr uint64_t kNsPerSecond = 1'000'000'000;

}  // namespace

void TickSchedule::Restart(uint32_t divisor, Clock::time_point now) {
  epoch_ = now;
  divisor_ = divisor;
  index_ = 0;
}

uint64_t TickSchedule::Collect(Clock::time_point now) {
  if (now < NextDeadline()) return 0;
  // The last deadline at or before now, from the elapsed input cycles.
  auto elapsed = static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(now - epoch_).count());
  uint64_t cycles = elapsed / kNsPerSecond * kHz + elapsed % kNsPerSecond * kHz / kNsPerSecond;
  uint64_t last = cycles / divisor_;
  while (Deadline(last) > now) --last;  // rounding in the division above
  uint64_t due = last - index_;
  index_ = last;
  return due;
}

TickSchedule::Clock::time_point TickSchedule::Deadline(uint64_t k) const {
  // Rounded up to the nanosecond, so a tick is never early.
  uint64_t cycles = k * divisor_;
  uint64_t ns = cycles / kHz * kNsPerSecond + (cycles % kHz * kNsPerSecond + kHz - 1) / kHz;
  return epoch_ + std::chrono::nanoseconds(static_cast<int64_t>(ns));
}

}  // namespace lifebench::machine
