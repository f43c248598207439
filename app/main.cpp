// lifebench: builds the simulated PC and runs the benchmark on it. The program
// itself takes no arguments; these options only choose how the machine is
// built and watched, how often the program runs and what is kept of it.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/ending_signals.h"
#include "app/options.h"
#include "app/report.h"
#include "app/run.h"
#include "app/stack_limit.h"
#include "app/summary.h"
#include "lifebench/host/job_control.h"
#include "lifebench/host/standard_streams.h"

int main(int argc, char** argv) {
  if (!lifebench::app::EnsureStack()) return lifebench::app::kHostRefused;
  lifebench::host::HoldClosedStandardStreams();
  // A reader gone from standard output or a file grown past its size limit
  // fails the write, which the run-time and the screenshot report, instead
  // of killing the process without a word.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  lifebench::app::RemoveTemporaryFilesOnEndingSignals();
  // Ctrl-Z stops the machine's clock with the process.
  lifebench::host::job_control::PauseClockOnStop();
  lifebench::app::Options options;
  if (std::optional<int> status = lifebench::app::ParseOptions(argc, argv, options)) return *status;
  const bool progress = options.Runs > 1 && ::isatty(STDERR_FILENO);
  std::vector<lifebench::app::RunResult> runs;
  int status = 0;
  for (int k = 1; k <= options.Runs && status == 0; ++k) {
    if (progress) std::fprintf(stderr, "lifebench: run %d of %d\n", k, options.Runs);
    // The screenshot and the recording are of the last run.
    const bool last = k == options.Runs;
    runs.push_back(lifebench::app::RunOnce(options, last ? options.Screenshot : "",
                                           last ? options.Record : ""));
    status = runs.back().Status;
  }
  if (options.Runs > 1)
    std::fprintf(stderr, "%s\n",
                 lifebench::app::SummaryLine(lifebench::app::Summarize(runs)).c_str());
  if (!options.Report.empty()) {
    std::string error;
    if (!lifebench::app::WriteReport(options.Report, options, runs, error)) {
      std::fprintf(stderr, "lifebench: --report: %s\n", error.c_str());
      if (status == 0) status = lifebench::app::kReportNotWritten;
    }
  }
  // A lost X display leaves the window's thread holding Xlib's lock for
  // good, and the graphics libraries' finalizers would wait for it: the
  // process ends here, its output and files complete.
  if (status == lifebench::app::kDisplayLost) {
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}
