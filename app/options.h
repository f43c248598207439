// The command line of lifebench. The options build the machine and choose how
// it is watched; the program itself takes none. A new option is a field here
// and one add_option call in AddOptions (options.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/compare.h"
#include "app/exit_status.h"
#include "lifebench/host/capture/recording.h"
#include "lifebench/host/monitor/monitor.h"
#include "lifebench/machine/host_clock.h"
#include "lifebench/machine/video/adapter_profile.h"

namespace lifebench::app {

inline constexpr int kMaxRuns = 1000;    // --runs at most
inline constexpr int kMaxCopies = 1024;  // --copies at most

struct Options {
  host::monitor::MonitorKind Display = host::monitor::MonitorKind::kAuto;
  const machine::video::AdapterProfile* Adapter = nullptr;  // null: the default profile
  std::string Screenshot;
  std::string Record;                                              // an animated GIF of the run
  int RecordRate = host::capture::Recording::kMaxFramesPerSecond;  // its frames per second
  uint8_t Mode = 0;
  std::optional<machine::TimeOfDay> Time;   // the time of day DOS reports; none: the host's
  int Runs = 1;                             // runs, each on a fresh machine
  int Warmup = 0;                           // runs before them, reported apart
  int Copies = 0;                           // machines at once, one process each; 0: one run
  std::string Report;                       // the report's path; empty: none
  host::monitor::MonitorSettings Settings;  // --colours, --scale
  std::optional<CompareOptions> Compare;    // lifebench compare A.json B.json
};

// Reads argv into `options`. Returns the status to exit with at once (0 after
// --help or --version, whose text went to standard output; kUsageError after
// a bad option, named in one line on standard error), or nullopt to run.
std::optional<int> ParseOptions(int argc, char** argv, Options& options);

}  // namespace lifebench::app
