// What the host gave one run: processor time of the main flow and of the
// machine's interrupt thread, the main flow's context switches, the host's
// steal time and load. Taken from getrusage, /proc/stat, /proc/loadavg and
// the interrupt thread's /proc/self/task entry.
#pragma once

#include <cstdint>
#include <optional>

namespace lifebench::app {

struct RunUsage {
  double MainCpuSeconds = 0;       // the main flow: set-up, the timed loop, shutdown
  double InterruptCpuSeconds = 0;  // the machine's interrupt thread
  int64_t VoluntarySwitches = 0;   // the main flow's, as getrusage counts them
  int64_t InvoluntarySwitches = 0;
  std::optional<double>
      StealShare;          // of all processors' time over the run; none without /proc/stat
  double LoadAverage = 0;  // the one-minute load when the run began
};

// Measures from its construction to Finish(), on the thread that runs the
// program's main flow. Finish() must come while the machine that ran still
// exists: its interrupt thread ends with it.
class UsageMeter {
 public:
  UsageMeter();
  RunUsage Finish() const;

 private:
  double main_cpu_ = 0;
  int64_t voluntary_ = 0, involuntary_ = 0;
  std::optional<uint64_t> steal_, total_;
  double load_ = 0;
};

}  // namespace lifebench::app
