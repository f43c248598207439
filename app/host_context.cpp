/*
 * Gathers facts about the host from /proc, /sys and system calls. ReadHostContext puts them
 * together; what cannot be read keeps its default or stays empty, so a report can be written on a
 * host that lacks some of it. The affinity set comes before the caches, because its first core
 * decides whose caches are read.
 */
#include "app/host_context.h"

#include <sched.h>
#include <sys/utsname.h>

#include <fstream>
#include <string_view>

namespace lifebench::app {
namespace {

// The value of /proc/cpuinfo's first line whose key is `key`, or none.
std::optional<std::string> CpuInfoValue(std::string_view key) {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    // True only when the line begins with `key`, so a longer key with the same start matches too.
    if (line.rfind(key, 0) != 0) continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const std::size_t start = line.find_first_not_of(" \t", colon + 1);
    if (start == std::string::npos) return std::nullopt;
    return line.substr(start);
  }
  return std::nullopt;
}

// Empty when the file is missing, which Caches uses to find its end.
std::string ReadLine(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

std::vector<CacheLevel> Caches(int core) {
  std::vector<CacheLevel> caches;
  const std::string base = "/sys/devices/system/cpu/cpu" + std::to_string(core) + "/cache/index";
  for (int index = 0;; ++index) {
    const std::string dir = base + std::to_string(index) + "/";
    const std::string level = ReadLine(dir + "level");
    // The index folders count up from 0; the first without a level ends the list.
    if (level.empty()) break;
    caches.push_back({std::stoi(level), ReadLine(dir + "type"), ReadLine(dir + "size")});
  }
  return caches;
}

}  // namespace

std::vector<int> UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::vector<int> cores;
  // A failed call gives an empty list, which UsableCoreCount turns into 1.
  if (sched_getaffinity(0, sizeof set, &set) != 0) return cores;
  for (int core = 0; core < CPU_SETSIZE; ++core)
    if (CPU_ISSET(core, &set)) cores.push_back(core);
  return cores;
}

int UsableCoreCount() {
  const std::size_t n = UsableCores().size();
  return n == 0 ? 1 : static_cast<int>(n);
}

std::string CoreList(const std::vector<int>& cores) {
  std::string list;
  for (std::size_t i = 0; i < cores.size();) {
    // `j` runs to the end of a stretch of consecutive cores: 0, 1, 2, 3, 6 gives "0-3", then "6".
    // The list has to be in ascending order to be shortened this way.
    std::size_t j = i;
    while (j + 1 < cores.size() && cores[j + 1] == cores[j] + 1) ++j;
    if (!list.empty()) list += ',';
    list += std::to_string(cores[i]);
    if (j > i) {
      // Appended one piece at a time: GCC 12 warns (-Wrestrict) of a
      // "-" + string temporary here, wrongly.
      list += '-';
      list += std::to_string(cores[j]);
    }
    i = j + 1;
  }
  return list;
}

HostContext ReadHostContext() {
  HostContext host;
  if (auto model = CpuInfoValue("model name")) host.CpuModel = *model;
  // A clock that does not parse as a number leaves Mhz unset.
  if (auto mhz = CpuInfoValue("cpu MHz")) {
    try {
      host.Mhz = std::stod(*mhz);
    } catch (const std::exception&) {
    }
  }
  host.UsableCores = UsableCores();
  host.Caches = Caches(host.UsableCores.empty() ? 0 : host.UsableCores.front());
  utsname name{};
  if (uname(&name) == 0) host.Kernel = name.release;
  return host;
}

}  // namespace lifebench::app
