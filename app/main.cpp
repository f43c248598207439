// lifebench: builds the simulated PC and runs the benchmark on it. The program
// itself takes no arguments; these options only choose how the machine is
// built and watched, how often the program runs and what is kept of it.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/compare.h"
#include "app/copies.h"
#include "app/ending_signals.h"
#include "app/options.h"
#include "app/run_series.h"
#include "app/stack_limit.h"
#include "lifebench/graphics/surface/processor_level.h"
#include "lifebench/host/job_control.h"
#include "lifebench/host/monitor/monitor.h"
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
  if (options.Compare) return lifebench::app::RunCompare(*options.Compare);
  // A mistyped level would run, and be measured, at the highest one. Refused
  // here, before a run whose terminal monitor may own the screen.
  using lifebench::graphics::kProcessorLevelVariable;
  if (std::string error =
          lifebench::graphics::ProcessorLevelSettingError(std::getenv(kProcessorLevelVariable));
      !error.empty()) {
    std::fprintf(stderr, "lifebench: %s\n", error.c_str());
    return lifebench::app::kUsageError;
  }
  if (options.Copies > 0) return lifebench::app::RunCopies(options);
  const int status = lifebench::app::RunSeries(options);
  // A lost X display (during the run or as the window opened) leaves the
  // window's thread holding Xlib's lock for good, and the graphics
  // libraries' finalizers would wait for it: the process ends here, its
  // output and files complete.
  if (lifebench::host::monitor::DisplayHeldForGood()) {
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}
