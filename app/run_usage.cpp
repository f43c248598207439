#include "app/run_usage.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "lifebench/machine/devices/interrupts.h"

namespace lifebench::app {
namespace {

struct ThreadUsage {
  double CpuSeconds = 0;
  int64_t Voluntary = 0, Involuntary = 0;
};

ThreadUsage MainFlowUsage() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  ThreadUsage u;
  u.CpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  u.Voluntary = usage.ru_nvcsw;
  u.Involuntary = usage.ru_nivcsw;
  return u;
}

// The steal and total jiffies of all processors, from /proc/stat's "cpu" line.
bool ReadStealAndTotal(uint64_t& steal, uint64_t& total) {
  std::ifstream stat("/proc/stat");
  std::string label;
  if (!(stat >> label) || label != "cpu") return false;
  // user nice system idle iowait irq softirq steal (guest times are in user)
  uint64_t fields[8];
  for (uint64_t& f : fields)
    if (!(stat >> f)) return false;
  steal = fields[7];
  total = 0;
  for (uint64_t f : fields) total += f;
  return true;
}

// The processor seconds of the machine's interrupt thread so far, by its
// name under /proc/self/task (nanoseconds from schedstat where the kernel
// keeps it, clock ticks from stat otherwise); 0 when no such thread runs.
double InterruptThreadSeconds() {
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (!std::getline(comm, name) || name != machine::kInterruptThreadName) continue;
    std::ifstream schedstat(task.path() / "schedstat");
    uint64_t nanoseconds = 0;
    if (schedstat >> nanoseconds) return static_cast<double>(nanoseconds) * 1e-9;
    std::ifstream stat(task.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // Fields 14 and 15 (utime, stime) follow the name, which ends at the last ')'.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string skip;
    for (int field = 3; field < 14; ++field) rest >> skip;
    uint64_t user = 0, system = 0;
    rest >> user >> system;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  return 0;
}

}  // namespace

UsageMeter::UsageMeter() {
  const ThreadUsage u = MainFlowUsage();
  main_cpu_ = u.CpuSeconds;
  voluntary_ = u.Voluntary;
  involuntary_ = u.Involuntary;
  uint64_t steal = 0, total = 0;
  if (ReadStealAndTotal(steal, total)) {
    steal_ = steal;
    total_ = total;
  }
  double load[1];
  if (getloadavg(load, 1) == 1) load_ = load[0];
}

RunUsage UsageMeter::Finish() const {
  const ThreadUsage u = MainFlowUsage();
  RunUsage usage;
  usage.MainCpuSeconds = u.CpuSeconds - main_cpu_;
  usage.InterruptCpuSeconds = InterruptThreadSeconds();
  usage.VoluntarySwitches = u.Voluntary - voluntary_;
  usage.InvoluntarySwitches = u.Involuntary - involuntary_;
  uint64_t steal = 0, total = 0;
  if (steal_ && ReadStealAndTotal(steal, total) && total > *total_)
    usage.StealShare = static_cast<double>(steal - *steal_) / static_cast<double>(total - *total_);
  usage.LoadAverage = load_;
  return usage;
}

}  // namespace lifebench::app
