// The host a run saw, for the report: its processor, the cores this process
// may run on, the caches and the kernel.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lifebench::app {

struct CacheLevel {
  int Level = 0;
  std::string Type;  // Data, Instruction or Unified
  std::string Size;  // as the kernel writes it, e.g. "32K"
};

struct HostContext {
  std::string CpuModel = "unknown";
  std::optional<double> Mhz;       // the first processor's clock as /proc/cpuinfo gives it
  std::vector<int> UsableCores;    // sched_getaffinity's set, in order
  std::vector<CacheLevel> Caches;  // of the first usable core
  std::string Kernel;              // uname's release
};

HostContext ReadHostContext();
// How many cores sched_getaffinity lets this process run on (at least 1).
int UsableCoreCount();
// The cores this process may run on, in order.
std::vector<int> UsableCores();
// A core list written as taskset takes it: "0-3,6".
std::string CoreList(const std::vector<int>& cores);

}  // namespace lifebench::app
