// lifebench: builds the simulated PC and runs the benchmark on it. The program
// itself takes no arguments; these options only choose how the machine is
// built and watched.
#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "app/options.h"
#include "lifebench/benchmark/driver.h"
#include "lifebench/machine/machine.h"
#include "lifebench/machine/monitor/monitor.h"
#include "lifebench/machine/runtime.h"
#include "lifebench/machine/video/video_adapter.h"

int main(int argc, char** argv) {
  // A reader gone from standard output or a file grown past its size limit
  // fails the write, which the run-time and the screenshot report, instead
  // of killing the process without a word.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  app::Options options;
  if (std::optional<int> status = app::ParseOptions(argc, argv, options)) return *status;
  machine::MachineConfig config;
  config.Video.Monitor = options.Display;
  if (options.Adapter != nullptr) config.Video.Profile = *options.Adapter;
  driver::ModeNumber = options.Mode;
  std::optional<machine::Machine> pc;
  try {
    pc.emplace(config);
  } catch (const std::exception& e) {
    // The machine could not be built as asked (no terminal, no display...).
    std::fprintf(stderr, "lifebench: %s\n", e.what());
    return app::kUsageError;
  }
  pc->Monitor().SetKeySink(
      [&pc](uint8_t scan_code) { pc->Interrupts().PushScanCodes({scan_code}); });
  int status = pc->Runtime().Run(driver::Modules(), driver::Main);
  if (!options.Screenshot.empty()) {
    std::string error;
    if (!pc->Video().WriteScreenshot(options.Screenshot, error)) {
      std::fprintf(stderr, "lifebench: --screenshot: %s\n", error.c_str());
      if (status == 0) status = app::kScreenshotNotWritten;
    }
  }
  return status;
}
