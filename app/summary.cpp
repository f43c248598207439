/*
 * Reduces a list of run results to one Summary and words it as two lines of text. Summarize keeps
 * the runs with status 0, turns each into a count and a rate in parallel lists, and has the
 * statistics functions describe them. SummaryLine and SpreadLine read nothing but the finished
 * Summary, so it is filled first.
 */
#include "app/summary.h"

#include <cstdio>

namespace lifebench::app {

double GenerationsPerSecond(const RunResult& run) {
  return run.Ticks > 0 ? run.Count * 1000.0 / run.Ticks : 0;
}

Summary Summarize(const std::vector<RunResult>& runs) {
  std::vector<double> counts, rates, per_cpu;
  std::vector<int> numbers;
  for (std::size_t k = 0; k < runs.size(); ++k) {
    const RunResult& r = runs[k];
    if (r.Status != 0) continue;
    counts.push_back(r.Count);
    rates.push_back(GenerationsPerSecond(r));
    // Skipped runs shift the positions, so the run number is kept beside the rate: when run 2 of 3
    // is skipped, numbers is 1, 3, and an outlier at position 1 is run 3.
    numbers.push_back(static_cast<int>(k + 1));
    // A run without CPU time is left out rather than divided by zero, so per_cpu does not line up
    // with numbers.
    if (r.Usage.MainCpuSeconds > 0) per_cpu.push_back(r.Count / r.Usage.MainCpuSeconds);
  }
  Summary s;
  s.Runs = static_cast<int>(counts.size());
  s.Counts = Describe(counts);
  s.PerSecond = Describe(rates);
  s.PerCpuSecond = Median(per_cpu);
  for (std::size_t i : s.PerSecond.Outliers) s.OutlierRuns.push_back(numbers[i]);
  return s;
}

std::string SummaryLine(const Summary& summary) {
  char line[200];
  if (summary.Runs == 0) return "lifebench: no run ended with its count";
  std::snprintf(line, sizeof line,
                "lifebench: %d run%s: median %g, minimum %g, maximum %g generations; %.1f "
                "generations per second",
                summary.Runs, summary.Runs == 1 ? "" : "s", summary.Counts.Median,
                summary.Counts.Minimum, summary.Counts.Maximum, summary.PerSecond.Median);
  return line;
}

std::string SpreadLine(const Summary& summary) {
  if (summary.Runs == 0) return "";
  const SampleStatistics& c = summary.Counts;
  char line[240];
  std::snprintf(line, sizeof line,
                "lifebench: mean %.0f, standard deviation %.0f (CV %.1f %%); median %g, %.0f %% "
                "interval %g to %g; ",
                c.Mean, c.StandardDeviation, c.CoefficientOfVariation * 100, c.Median,
                c.MedianInterval.Confidence * 100, c.MedianInterval.Low, c.MedianInterval.High);
  std::string text = line;
  if (summary.OutlierRuns.empty()) return text + "no outlier";
  text += summary.OutlierRuns.size() == 1 ? "outlier: run" : "outliers: runs";
  for (std::size_t i = 0; i < summary.OutlierRuns.size(); ++i)
    text += (i == 0 ? " " : ", ") + std::to_string(summary.OutlierRuns[i]);
  return text;
}

}  // namespace lifebench::app
