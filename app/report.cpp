#include "app/report.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <fstream>
#include <thread>

#include "app/summary.h"
#include "app/time_of_day.h"
#include "lifebench/host/output_file.h"
#include "revision.h"

namespace lifebench::app {
namespace {

// The host processor's model name as the kernel gives it, or "unknown".
std::string CpuModel() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.rfind("model name", 0) != 0) continue;
    std::size_t colon = line.find(':');
    if (colon == std::string::npos) break;
    std::size_t start = line.find_first_not_of(" \t", colon + 1);
    return start == std::string::npos ? "unknown" : line.substr(start);
  }
  return "unknown";
}

std::string Compiler() {
#if defined(__clang__)
  return "clang " __clang_version__;
#elif defined(__GNUC__)
  return "g++ " __VERSION__;
#else
  return "unknown";
#endif
}

// Now, in UTC, as 2026-12-23T12:50:00Z.
std::string UtcDate() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

std::string ReportJson(const Options& options, const std::vector<RunResult>& runs) {
  using nlohmann::json;
  json report;
  report["program"] = "lifebench";
  report["version"] = LIFEBENCH_VERSION;
  report["revision"] = kRevision;
  report["date"] = UtcDate();
  report["build"] = {{"compiler", Compiler()}, {"build_type", LIFEBENCH_BUILD_TYPE}};
  report["host"] = {{"cpu", CpuModel()}, {"cores", std::thread::hardware_concurrency()}};
  json machine = {{"time_of_day", nullptr}};
  if (options.Time) machine["time_of_day"] = FormatTimeOfDay(*options.Time);
  if (!runs.empty()) {
    machine["mode"] = runs.back().Mode;
    machine["adapter"] = runs.back().Adapter;
    machine["monitor"] = runs.back().Monitor;
  }
  report["machine"] = machine;
  json list = json::array();
  for (const RunResult& r : runs)
    list.push_back({{"status", r.Status},
                    {"count", r.Count},
                    {"ticks", r.Ticks},
                    {"wall_seconds", r.WallSeconds},
                    {"seed", r.Seed}});
  report["runs"] = list;
  Summary s = Summarize(runs);
  report["summary"] = {{"runs", s.Runs},
                       {"median", s.Median},
                       {"minimum", s.Minimum},
                       {"maximum", s.Maximum},
                       {"generations_per_second", s.PerSecond}};
  // Text from the host (the processor's name) need not be valid UTF-8; a
  // byte that is not becomes U+FFFD rather than failing the report.
  return report.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

bool WriteReport(const std::string& path, const Options& options,
                 const std::vector<RunResult>& runs, std::string& error) {
  std::string text = ReportJson(options, runs);
  return host::WriteOutputFile(path, text.data(), text.size(), error);
}

}  // namespace lifebench::app
