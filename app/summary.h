// The summary of several runs: what --runs prints on standard error and the
// report's "summary" object.
#pragma once

#include <string>
#include <vector>

#include "app/run.h"
#include "app/statistics.h"

namespace lifebench::app {

struct Summary {
  int Runs = 0;                  // runs that ended with their count (status 0)
  SampleStatistics Counts;       // generations per run
  SampleStatistics PerSecond;    // generations per 1000 ticks, per run
  double PerCpuSecond = 0;       // the median of generations per main-flow CPU second
  std::vector<int> OutlierRuns;  // run numbers (from 1) whose rate stands out
};

// count * 1000 / ticks: generations per second of the machine's clock.
double GenerationsPerSecond(const RunResult& run);
// Over the runs that ended with status 0; a run's number is its place in `runs`.
Summary Summarize(const std::vector<RunResult>& runs);
// One line, for example "lifebench: 3 runs: median 7069, minimum 7001,
// maximum 7102 generations; 706.9 generations per second".
std::string SummaryLine(const Summary& summary);
// The spread, for example "lifebench: mean 7057, standard deviation 51 (CV
// 0.7 %); median 7069, 95 % interval 7001 to 7102; no outlier".
std::string SpreadLine(const Summary& summary);

}  // namespace lifebench::app
