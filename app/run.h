// One run of the program on a fresh machine built as the options say, and
// what it leaves for the summary and the report.
#pragma once

#include <cstdint>
#include <string>

#include "app/options.h"
#include "app/run_usage.h"

namespace lifebench::app {

struct RunResult {
  int Status = 0;          // the exit status the run alone would give
  uint16_t Count = 0;      // the generations it printed (status 0)
  int32_t Ticks = 0;       // the timer's tick count when it ended
  double WallSeconds = 0;  // from building the machine to the program's end
  uint32_t Seed = 0;       // the random generator's seed when the main program began
  RunUsage Usage;          // what the host gave the program while it ran
  // The machine as it ran.
  std::string Mode;     // e.g. "320x200 mode 13h"
  std::string Adapter;  // the adapter profile's name
  std::string Monitor;  // the monitor's kind
};

// Builds the machine, runs the program and, when `screenshot` is not empty,
// saves the last frame there; when `recording` is not empty, the frames shown
// go there as an animated GIF. A machine that cannot be built gives the
// status of its cause (exit_status.h) with one line on standard error.
RunResult RunOnce(const Options& options, const std::string& screenshot,
                  const std::string& recording);

}  // namespace lifebench::app
