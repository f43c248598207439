#include "app/summary.h"

#include <algorithm>
#include <cstdio>

namespace lifebench::app {
namespace {

// The middle value; the mean of the two middle ones for an even count.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

Summary Summarize(const std::vector<RunResult>& runs) {
  std::vector<double> counts, rates;
  for (const RunResult& r : runs) {
    if (r.Status != 0) continue;
    counts.push_back(r.Count);
    if (r.Ticks > 0) rates.push_back(r.Count * 1000.0 / r.Ticks);
  }
  Summary s;
  s.Runs = static_cast<int>(counts.size());
  if (counts.empty()) return s;
  s.Median = Median(counts);
  s.Minimum = *std::min_element(counts.begin(), counts.end());
  s.Maximum = *std::max_element(counts.begin(), counts.end());
  if (!rates.empty()) s.PerSecond = Median(rates);
  return s;
}

std::string SummaryLine(const Summary& summary) {
  char line[200];
  if (summary.Runs == 0) return "lifebench: no run ended with its count";
  std::snprintf(line, sizeof line,
                "lifebench: %d run%s: median %g, minimum %g, maximum %g generations; %.1f "
                "generations per second",
                summary.Runs, summary.Runs == 1 ? "" : "s", summary.Median, summary.Minimum,
                summary.Maximum, summary.PerSecond);
  return line;
}

}  // namespace lifebench::app
