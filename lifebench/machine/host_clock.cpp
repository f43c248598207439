/*
 * Answers with the fixed time once one is set, else with the host's local time, microseconds cut
 * down to hundredths (999,999 gives 99).
 */
#include "lifebench/machine/host_clock.h"

#include <sys/time.h>

#include <ctime>

namespace lifebench::machine {

TimeOfDay HostClock::Now() const {
  if (fixed_) return *fixed_;
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::tm local{};
  localtime_r(&tv.tv_sec, &local);
  return {static_cast<uint8_t>(local.tm_hour), static_cast<uint8_t>(local.tm_min),
          static_cast<uint8_t>(local.tm_sec), static_cast<uint8_t>(tv.tv_usec / 10000)};
}

}  // namespace lifebench::machine
