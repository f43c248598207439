/*
 * Gathers the finished runs with the build, the host and the statistics into one JSON object and
 * turns it into the text of a report. ReportObject fills the object from the helpers above it,
 * ReportText chooses the format by the ending of the path, and WriteReport puts the text in the
 * file. The CSV and Markdown tables are made from the same object, so its keys are shared with the
 * code that writes them.
 */
#include "app/report.h"

#include <chrono>
#include <ctime>
#include <sstream>

#include "app/build_flags.h"
#include "app/disturbance.h"
#include "app/host_context.h"
#include "app/report_tables.h"
#include "app/run_json.h"
#include "app/summary.h"
#include "app/time_of_day.h"
#include "lifebench/graphics/surface/processor_level.h"
#include "lifebench/host/output_file.h"
#include "revision.h"

namespace lifebench::app {
namespace {

using nlohmann::json;

// clang is tested first because it defines __GNUC__ as well and would otherwise be reported as
// g++.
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
  // gmtime_r fills the caller's own struct rather than a static one shared by the process. The
  // text takes 20 characters, well within the buffer.
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// The value of the last `-name=VALUE` among the flags, or null.
json FlagValue(const std::string& flags, const std::string& name) {
  const std::string prefix = "-" + name + "=";
  // The loop goes on after a match so that a later flag replaces an earlier one, as it does for
  // the compiler: "-march=x86-64 -march=native" gives "native".
  json value = nullptr;
  std::istringstream words(flags);
  for (std::string word; words >> word;)
    if (word.rfind(prefix, 0) == 0) value = word.substr(prefix.size());
  return value;
}

// The two levels differ when LIFEBENCH_PROCESSOR_LEVEL lowers the one in use, so both are
// reported.
json Build() {
  // Every row loop's clone is the one for the dispatch level.
  return {
      {"compiler", Compiler()},
      {"build_type", LIFEBENCH_BUILD_TYPE},
      {"flags", kCompileFlags},
      {"march", FlagValue(kCompileFlags, "march")},
      {"mtune", FlagValue(kCompileFlags, "mtune")},
      {"processor_level", graphics::ProcessorLevelName(graphics::DispatchLevel())},
      {"highest_processor_level", graphics::ProcessorLevelName(graphics::HighestProcessorLevel())}};
}

json Host() {
  const HostContext host = ReadHostContext();
  // Starts as an array so that a host with no caches listed gives [] rather than null.
  json caches = json::array();
  for (const CacheLevel& c : host.Caches)
    caches.push_back({{"level", c.Level}, {"type", c.Type}, {"size", c.Size}});
  return {{"cpu", host.CpuModel},
          {"mhz", host.Mhz ? json(*host.Mhz) : json(nullptr)},
          {"cores", host.UsableCores.size()},
          {"usable_cores", CoreList(host.UsableCores)},
          {"caches", caches},
          {"kernel", host.Kernel}};
}

// The parameter is written app::Interval because this function has the same name as the type.
json Interval(const app::Interval& i) {
  return {{"low", i.Low}, {"high", i.High}, {"confidence", i.Confidence}};
}

// Adds the figures derived from a run to those RunFigures gives.
json Run(const RunResult& r, int usable_cores) {
  json run = RunFigures(r);
  const double cpu = r.Usage.MainCpuSeconds;
  run["generations_per_second"] = GenerationsPerSecond(r);
  // With no CPU time measured the rate is 0, as JSON has no form for the infinity or NaN of a
  // division by zero. A count of 5000 in 2.5 CPU seconds gives 2000.
  run["generations_per_cpu_second"] = cpu > 0 ? r.Count / cpu : 0.0;
  run["disturbed"] = DisturbanceReasons(r.Usage, r.WallSeconds, usable_cores);
  return run;
}

json Runs(const std::vector<RunResult>& runs, int usable_cores) {
  json list = json::array();
  for (const RunResult& r : runs) list.push_back(Run(r, usable_cores));
  return list;
}

json SummaryObject(const Summary& s) {
  // Empty when there is no reason to call the runs uneven, which becomes null in the report.
  const std::optional<std::string> uneven = VariationReason(s.Counts.CoefficientOfVariation);
  return {{"runs", s.Runs},
          {"median", s.Counts.Median},
          {"median_interval", Interval(s.Counts.MedianInterval)},
          {"mean", s.Counts.Mean},
          {"standard_deviation", s.Counts.StandardDeviation},
          {"coefficient_of_variation", s.Counts.CoefficientOfVariation},
          {"minimum", s.Counts.Minimum},
          {"maximum", s.Counts.Maximum},
          {"generations_per_second", s.PerSecond.Median},
          {"generations_per_second_interval", Interval(s.PerSecond.MedianInterval)},
          {"generations_per_cpu_second", s.PerCpuSecond},
          {"outliers", s.OutlierRuns},
          {"uneven", uneven ? json(*uneven) : json(nullptr)}};
}

}  // namespace

json ReportObject(const Options& options, const RunSet& runs) {
  // Read once, so warm-up and measured runs are judged for disturbance against the same number of
  // cores.
  const int cores = UsableCoreCount();
  json report;
  report["program"] = "lifebench";
  report["version"] = LIFEBENCH_VERSION;
  report["revision"] = kRevision;
  report["dirty"] = std::string(kRevision).ends_with("-dirty");
  report["date"] = UtcDate();
  report["build"] = Build();
  report["host"] = Host();
  json machine = {{"time_of_day", nullptr}};
  if (options.Time) machine["time_of_day"] = FormatTimeOfDay(*options.Time);
  // Before the first measured run has finished, the last warm-up describes the machine instead.
  // With neither, the mode, adapter and monitor keys are left out, while time_of_day is present in
  // any case.
  const std::vector<RunResult>& any = runs.Runs.empty() ? runs.Warmups : runs.Runs;
  if (!any.empty()) {
    machine["mode"] = any.back().Mode;
    machine["adapter"] = any.back().Adapter;
    machine["monitor"] = any.back().Monitor;
  }
  report["machine"] = machine;
  report["interrupted"] = runs.Interrupted;
  report["warmup_runs"] = Runs(runs.Warmups, cores);
  report["runs"] = Runs(runs.Runs, cores);
  // Warm-ups stay out of the statistics. Summarize is called even when no measured run has
  // finished, so it must accept an empty list.
  report["summary"] = SummaryObject(Summarize(runs.Runs));
  return report;
}

std::string ReportText(const std::string& path, const Options& options, const RunSet& runs) {
  return ReportText(path, ReportObject(options, runs));
}

// The ending is compared with its case: "runs.csv" gives a table, "runs.CSV" gives JSON, as does
// any other name.
std::string ReportText(const std::string& path, const json& report) {
  if (path.ends_with(".csv")) return RunsCsv(report);
  if (path.ends_with(".md")) return RunsMarkdown(report);
  // Text from the host (the processor's name) need not be valid UTF-8; a
  // byte that is not becomes U+FFFD rather than failing the report.
  return report.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// The whole text is built before the file is touched. The result and the reason in `error` are
// those of WriteOutputFile.
bool WriteReport(const std::string& path, const Options& options, const RunSet& runs,
                 std::string& error) {
  std::string text = ReportText(path, options, runs);
  return host::WriteOutputFile(path, text.data(), text.size(), error);
}

}  // namespace lifebench::app
