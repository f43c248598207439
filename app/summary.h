// The summary of several runs that --runs prints on standard error.
#pragma once

#include <string>
#include <vector>

#include "app/run.h"

namespace lifebench::app {

struct Summary {
  int Runs = 0;                                 // runs that ended with their count (status 0)
  double Median = 0, Minimum = 0, Maximum = 0;  // generations per run
  double PerSecond = 0;  // the median of each run's generations per 1000 ticks
};

Summary Summarize(const std::vector<RunResult>& runs);
// One line, for example "lifebench: 3 runs: median 7069, minimum 7001,
// maximum 7102 generations; 706.9 generations per second".
std::string SummaryLine(const Summary& summary);

}  // namespace lifebench::app
