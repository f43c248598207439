// The runs a command line asks for: the warm-up runs, the counted runs, the
// warnings and the summary on standard error, and the report; kept when a
// signal ends them early.
#pragma once

#include "app/options.h"

namespace lifebench::app {

// Runs them all; the exit status (the first run's that did not end with 0,
// else 0, or kReportNotWritten).
int RunSeries(const Options& options);

}  // namespace lifebench::app
