#include "app/run_series.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/disturbance.h"
#include "app/host_context.h"
#include "app/kept_runs.h"
#include "app/report.h"
#include "app/summary.h"

namespace lifebench::app {
namespace {

// The warnings for one run, a line each ("lifebench: warning: run 2 was
// disturbed: ..."), or "".
std::string DisturbanceLine(const char* what, int number, const RunResult& run, int cores) {
  const std::vector<std::string> reasons = DisturbanceReasons(run.Usage, run.WallSeconds, cores);
  if (reasons.empty()) return "";
  std::string line = "lifebench: warning: " + std::string(what) + " " + std::to_string(number) +
                     " was disturbed: ";
  for (std::size_t i = 0; i < reasons.size(); ++i) line += (i == 0 ? "" : "; ") + reasons[i];
  return line + "\n";
}

// The lines after the runs: the summary, the spread and a warning when the
// runs vary too much.
std::string SummaryText(const std::vector<RunResult>& runs) {
  const Summary summary = Summarize(runs);
  std::string text = SummaryLine(summary) + "\n";
  if (summary.Runs == 0) return text;
  text += SpreadLine(summary) + "\n";
  if (auto uneven = VariationReason(summary.Counts.CoefficientOfVariation))
    text += "lifebench: warning: " + *uneven + "\n";
  return text;
}

}  // namespace

int RunSeries(const Options& options) {
  const int total = options.Warmup + options.Runs;
  const bool progress = total > 1 && ::isatty(STDERR_FILENO);
  // A single plain run writes nothing but its count; the figures and their
  // warnings are for runs that are measured.
  const bool measured = options.Runs > 1 || options.Warmup > 0 || !options.Report.empty();
  const bool summarized = options.Runs > 1;
  const int cores = UsableCoreCount();
  RunSet set;
  int status = 0;
  {
    KeptRuns kept(options.Report);
    // What a signal leaves: the runs finished so far, marked interrupted.
    auto keep = [&] {
      RunSet interrupted = set;
      interrupted.Interrupted = true;
      std::string error;
      const std::string message = summarized && !set.Runs.empty() ? SummaryText(set.Runs) : "";
      const std::string report =
          options.Report.empty() ? "" : ReportText(options.Report, options, interrupted);
      if (!kept.Keep(message, report, error))
        std::fprintf(stderr, "lifebench: warning: the report would be lost to a signal: %s\n",
                     error.c_str());
    };
    keep();
    for (int k = 1; k <= total && status == 0; ++k) {
      const bool warmup = k <= options.Warmup;
      const int number = warmup ? k : k - options.Warmup;
      if (progress)
        std::fprintf(stderr, "lifebench: %s %d of %d\n", warmup ? "warm-up run" : "run", number,
                     warmup ? options.Warmup : options.Runs);
      // The screenshot and the recording are of the last run.
      const bool last = k == total;
      RunResult run = RunOnce(options, last ? options.Screenshot : "", last ? options.Record : "");
      status = run.Status;
      if (measured && status == 0)
        std::fputs(DisturbanceLine(warmup ? "warm-up run" : "run", number, run, cores).c_str(),
                   stderr);
      (warmup ? set.Warmups : set.Runs).push_back(std::move(run));
      keep();
    }
  }
  if (summarized) std::fputs(SummaryText(set.Runs).c_str(), stderr);
  if (!options.Report.empty()) {
    std::string error;
    if (!WriteReport(options.Report, options, set, error)) {
      std::fprintf(stderr, "lifebench: --report: %s\n", error.c_str());
      if (status == 0) status = kReportNotWritten;
    }
  }
  return status;
}

}  // namespace lifebench::app
