// lifebench: builds the simulated PC and runs the benchmark on it. The program
// itself takes no arguments; these options only choose how the machine is
// built and watched.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "lifebench/benchmark/driver.h"
#include "lifebench/machine/machine.h"
#include "lifebench/machine/monitor/monitor.h"
#include "lifebench/machine/runtime.h"
#include "lifebench/machine/video/adapter_profile.h"
#include "lifebench/machine/video/video_adapter.h"

namespace {

constexpr int kUsageError = 2;

struct Options {
  machine::monitor::MonitorKind Display = machine::monitor::MonitorKind::kAuto;
  const machine::video::AdapterProfile* Adapter = nullptr;
  std::string Screenshot;
  uint8_t Mode = 0;
  bool Help = false;
};

void PrintHelp() {
  std::string profiles;
  for (const auto& p : machine::video::AdapterProfiles())
    profiles += "                      " + p.Name + ": " + p.Description + "\n";
  std::printf(
      "Usage: lifebench [OPTION]...\n"
      "Runs the Life benchmark on a simulated PC: 10 seconds of generations, or\n"
      "until a key is pressed, then prints the number of generations computed.\n"
      "\n"
      "Options (they build the machine; the program itself takes none):\n"
      "  --display=KIND      auto (the default), window, terminal or none\n"
      "  --adapter=PROFILE   the video adapter; none is an adapter without VBE\n"
      "%s"
      "  --screenshot=FILE   save the last frame shown, as PNG (or PCX for *.pcx)\n"
      "  --mode=N            the row of the mode table to run: 0 (the default)\n"
      "                      320x200 in mode 13h, 1 640x400, 2 640x480, 3 800x600,\n"
      "                      4 1024x768, 5 1280x1024\n"
      "  --help              show this and exit\n"
      "\n"
      "Exit status: 0 after a run, 1 when the display cannot be set, 2 for a bad\n"
      "option, the run-time error number after a run-time error.\n",
      profiles.c_str());
}

// Prints the one line that names a bad option; returns false for the caller.
bool Reject(std::string_view arg, const char* why) {
  std::fprintf(stderr, "lifebench: %.*s: %s (see --help)\n", static_cast<int>(arg.size()),
               arg.data(), why);
  return false;
}

bool Parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help") {
      options.Help = true;
      continue;
    }
    size_t eq = arg.find('=');
    if (eq == std::string_view::npos) {
      for (const char* name : {"--display", "--adapter", "--screenshot", "--mode"})
        if (arg == name) return Reject(arg, "needs a value, as in --name=VALUE");
      return Reject(arg, "unknown option");
    }
    if (arg.substr(0, 2) != "--") return Reject(arg, "unknown option");
    std::string_view name = arg.substr(0, eq), value = arg.substr(eq + 1);
    if (name == "--display") {
      if (!machine::monitor::ParseMonitorKind(value, options.Display))
        return Reject(arg, "the display is auto, window, terminal or none");
    } else if (name == "--adapter") {
      options.Adapter = machine::video::FindAdapterProfile(value == "none" ? "no-vbe" : value);
      if (options.Adapter == nullptr) return Reject(arg, "no such adapter profile");
    } else if (name == "--screenshot") {
      if (value.empty()) return Reject(arg, "a file name is needed");
      options.Screenshot = value;
    } else if (name == "--mode") {
      unsigned n = 0;
      auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
      if (value.empty() || error != std::errc() || end != value.data() + value.size() || n > 5)
        return Reject(arg, "the mode is a row of the mode table, 0 to 5");
      options.Mode = static_cast<uint8_t>(n);
    } else {
      return Reject(arg, "unknown option");
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) return kUsageError;
  if (options.Help) {
    PrintHelp();
    return 0;
  }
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
    return kUsageError;
  }
  pc->Monitor().SetKeySink(
      [&pc](uint8_t scan_code) { pc->Interrupts().PushScanCodes({scan_code}); });
  int status = pc->Runtime().Run(driver::Modules(), driver::Main);
  if (!options.Screenshot.empty()) {
    std::string error;
    if (!pc->Video().WriteScreenshot(options.Screenshot, error))
      std::fprintf(stderr, "lifebench: --screenshot=%s: %s\n", options.Screenshot.c_str(),
                   error.c_str());
  }
  return status;
}
