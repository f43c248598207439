#include "app/run.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "lifebench/benchmark/driver.h"
#include "lifebench/benchmark/random_cells.h"
#include "lifebench/devices/timer.h"
#include "lifebench/host/capture/recording.h"
#include "lifebench/host/capture/screenshot.h"
#include "lifebench/host/monitor/monitor.h"
#include "lifebench/host/standard_streams.h"
#include "lifebench/machine/machine.h"
#include "lifebench/machine/startup_error.h"
#include "lifebench/machine/video/video_adapter.h"
#include "lifebench/rtl/runtime.h"

namespace lifebench::app {
namespace {

std::string ModeName(const driver::ModeRecord& mode) {
  char text[40];
  std::snprintf(text, sizeof text, "%ux%u mode %Xh", unsigned{mode.Width}, unsigned{mode.Height},
                unsigned{mode.Mode});
  return text;
}

// The line for a host call refused with `e`; a thread refused names the
// limit a user is likely to meet.
std::string HostRefusal(const std::system_error& e) {
  if (e.code() == std::errc::resource_unavailable_try_again)
    return std::string("cannot start a thread: ") + e.code().message() +
           " (the host's limit of processes and threads, ulimit -u)";
  return e.what();
}

}  // namespace

RunResult RunOnce(const Options& options, const std::string& screenshot,
                  const std::string& recording) {
  RunResult result;
  auto start = std::chrono::steady_clock::now();
  machine::MachineConfig config;
  // A stream closed at the start stays closed for the program: writing the
  // count there is its closed-handle error, not a write into a file that
  // took the number.
  const host::ClosedStreams& closed = host::HoldClosedStandardStreams();
  if (closed.Output) config.StdoutFd = -1;
  if (closed.Error) config.StderrFd = -1;
  if (options.Adapter != nullptr) config.Video.Profile = *options.Adapter;
  driver::ModeNumber = options.Mode;
  std::optional<machine::Machine> pc;
  std::unique_ptr<host::monitor::Monitor> monitor;
  try {
    pc.emplace(config);
    host::monitor::MonitorSettings settings = options.Settings;
    // The terminal goes back as it was found however the process ends.
    settings.SignalHandlers = true;
    monitor = host::monitor::StartMonitor(options.Display, *pc, settings);
  } catch (const machine::StartupError& e) {
    // The host lacks what the machine needs (address space, descriptors, a display).
    std::fprintf(stderr, "lifebench: %s\n", e.what());
    result.Status = StartupStatus(e.Cause());
    return result;
  } catch (const std::system_error& e) {
    std::fprintf(stderr, "lifebench: %s\n", HostRefusal(e).c_str());
    result.Status = kHostRefused;
    return result;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lifebench: %s\n", e.what());
    result.Status = kHostRefused;
    return result;
  }
  if (options.Time) pc->Clock().Fix(*options.Time);
  rtl::RuntimeSystem runtime(*pc);
  monitor->SetKeySink([&pc](uint8_t scan_code) { pc->Interrupts().PushScanCodes({scan_code}); });
  host::capture::LastPicture picture(*pc);
  std::optional<host::capture::Recording> frames;
  UsageMeter usage;
  try {
    if (!recording.empty()) frames.emplace(*pc, false, options.RecordRate);
    // The seed as the module start-ups left it, taken as the main program
    // begins; a run that stops before then leaves none.
    result.Status = runtime.Run(driver::Modules(), [&result] {
      result.Seed = life::RandomCells->RandSeed;
      driver::Main();
    });
  } catch (const std::system_error& e) {
    // A thread the host would not start (the recorder's, the interrupts'):
    // nothing of the program has run yet.
    std::fprintf(stderr, "lifebench: %s\n", HostRefusal(e).c_str());
    result.Status = kHostRefused;
    return result;
  }
  result.Usage = usage.Finish();
  result.WallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.Count = driver::Program->Generations;
  result.Ticks = devices::Timer->TickCount.load();
  result.Mode = ModeName(driver::Program->ModeSpec);
  result.Adapter = pc->Video().Profile().Name;
  result.Monitor = host::monitor::MonitorKindName(monitor->Kind());
  if (monitor->DisplayLost()) {
    std::fprintf(stderr,
                 "lifebench: the display went away during the run (its X server ended); the run "
                 "was ended there\n");
    if (result.Status == 0) result.Status = kDisplayLost;
  }
  if (frames) {
    std::string error;
    if (!frames->Finish(recording, error)) {
      std::fprintf(stderr, "lifebench: --record: %s\n", error.c_str());
      if (result.Status == 0) result.Status = kScreenshotNotWritten;
    }
  }
  if (!screenshot.empty()) {
    std::string error;
    if (!host::capture::WriteScreenshot(picture, screenshot, error)) {
      std::fprintf(stderr, "lifebench: --screenshot: %s\n", error.c_str());
      if (result.Status == 0) result.Status = kScreenshotNotWritten;
    }
  }
  return result;
}

}  // namespace lifebench::app
