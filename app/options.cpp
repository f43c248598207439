#include "app/options.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>
#include <string_view>

#include "app/time_of_day.h"
#include "lifebench/machine/output_file.h"
#include "lifebench/machine/video/recording.h"
#include "lifebench/machine/video/screenshot.h"

namespace lifebench::app {
namespace {

// The value check of --display: one of the monitor kinds.
CLI::Validator MonitorKindValidator() {
  return CLI::Validator(
      [](std::string& value) -> std::string {
        machine::monitor::MonitorKind kind;
        if (machine::monitor::ParseMonitorKind(value, kind)) return {};
        return value + " is not a display; it is auto, window, terminal or none";
      },
      "");
}

// The value check of --adapter: a profile's name, or none.
CLI::Validator AdapterProfileValidator() {
  return CLI::Validator(
      [](std::string& value) -> std::string {
        if (value == "none" || machine::video::FindAdapterProfile(value) != nullptr) return {};
        std::string names;
        for (const auto& p : machine::video::AdapterProfiles()) names += ", " + p.Name;
        return value + " is not an adapter profile; they are none" + names;
      },
      "");
}

std::string AdapterHelp() {
  std::string help = "the video adapter; none is an adapter without VBE. Profiles:";
  for (const auto& p : machine::video::AdapterProfiles())
    help += "\n  " + p.Name + ": " + p.Description;
  return help;
}

void AddOptions(CLI::App& cli, Options& options) {
  cli.add_option_function<std::string>(
         "--display",
         [&options](const std::string& value) {
           machine::monitor::ParseMonitorKind(value, options.Display);
         },
         "the monitor: auto (the default: a window, else the terminal, else none), window, "
         "terminal or none")
      ->type_name("KIND")
      ->check(MonitorKindValidator());
  cli.add_option_function<std::string>(
         "--adapter",
         [&options](const std::string& value) {
           options.Adapter = machine::video::FindAdapterProfile(value == "none" ? "no-vbe" : value);
         },
         AdapterHelp())
      ->type_name("PROFILE")
      ->check(AdapterProfileValidator());
  cli.add_option("--screenshot", options.Screenshot,
                 "save the last frame shown, as FILE.png or FILE.pcx")
      ->type_name("FILE")
      ->check(CLI::Validator(
          [](std::string& value) { return machine::video::CheckScreenshotPath(value); }, ""));
  cli.add_option("--record", options.Record,
                 "record the pictures shown as an animated GIF, FILE.gif (at most 50 frames a "
                 "second; the last one is the screenshot's)")
      ->type_name("FILE")
      ->check(CLI::Validator(
          [](std::string& value) { return machine::video::CheckRecordingPath(value); }, ""));
  cli.add_option_function<std::string>(
         "--colours",
         [&options](const std::string& value) {
           machine::monitor::ParseTerminalColours(value, options.Settings.Colours);
         },
         "the terminal monitor's colours: auto (the default: 24-bit when COLORTERM says "
         "truecolor, else the 256-colour palette, 16 on the Linux console), truecolour, 256 or 16")
      ->type_name("COLOURS")
      ->check(CLI::Validator(
          [](std::string& value) -> std::string {
            machine::monitor::TerminalColours colours;
            if (machine::monitor::ParseTerminalColours(value, colours)) return {};
            return value + " is not a colour depth; it is auto, truecolour, 256 or 16";
          },
          ""));
  cli.add_option(
         "--scale", options.Settings.WindowScale,
         "the window monitor's whole scale, 1 to 16 (default: the largest that fits the desktop)")
      ->type_name("N")
      ->check(CLI::Range(1, 16).description(""));
  cli.add_option_function<int>(
         "--mode", [&options](int row) { options.Mode = static_cast<uint8_t>(row); },
         "the row of the mode table to run: 0 (the default) 320x200 in mode 13h, 1 640x400, "
         "2 640x480, 3 800x600, 4 1024x768, 5 1280x1024")
      ->type_name("N")
      ->check(CLI::Range(0, 5).description(""));
  cli.add_option_function<std::string>(
         "--time",
         [&options](const std::string& value) {
           machine::TimeOfDay time;
           ParseTimeOfDay(value, time);
           options.Time = time;
         },
         "fix the time of day the machine's DOS reports, so the random start (seeded from it) is "
         "the same in every run")
      ->type_name("HH:MM:SS.hh")
      ->check(CLI::Validator(
          [](std::string& value) -> std::string {
            machine::TimeOfDay time;
            if (ParseTimeOfDay(value, time)) return {};
            return value + " is not a time of day HH:MM:SS.hh, 00:00:00.00 to 23:59:59.99";
          },
          ""));
  cli.add_option("--runs", options.Runs,
                 "run the program N times, each on a fresh machine, each printing its count; "
                 "then a summary on standard error")
      ->type_name("N")
      ->check(CLI::Range(1, kMaxRuns).description(""));
  cli.add_option("--report", options.Report,
                 "write every run's count, ticks and seconds and the machine, host and build "
                 "to FILE as one JSON object")
      ->type_name("FILE")
      ->check(
          CLI::Validator([](std::string& value) { return machine::CheckOutputPath(value); }, ""));
}

// How many times the option `name` stands in the command line.
int Occurrences(int argc, char** argv, std::string_view name) {
  int count = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == name ||
        (arg.size() > name.size() && arg.rfind(name, 0) == 0 && arg[name.size()] == '='))
      ++count;
  }
  return count;
}

// CLI11 reports a missing value and a repeated option alike, as a count of
// values ("1 required N missing"); this says which of the two it was.
std::string MismatchReason(int argc, char** argv, const CLI::ArgumentMismatch& e) {
  const std::string what = e.what();
  const size_t colon = what.find(':');
  if (colon == std::string::npos || what.rfind("--", 0) != 0) return what;
  const std::string name = what.substr(0, colon);
  if (Occurrences(argc, argv, name) > 1) return name + ": given more than once";
  return name + ": needs a value, as in " + name + "=VALUE or " + name + " VALUE";
}

}  // namespace

std::optional<int> ParseOptions(int argc, char** argv, Options& options) {
  CLI::App cli(
      "Runs the Life benchmark on a simulated PC: 10 seconds of generations, or until a key "
      "is pressed, then prints the number of generations computed. The options build the "
      "machine; the program itself takes none.",
      "lifebench");
  cli.set_version_flag("--version", "lifebench " LIFEBENCH_VERSION);
  cli.footer(
      "Exit status: 0 after a run, 1 when the display mode cannot be set, 2 for a bad option, "
      "69 without a display for the monitor, 70 when the host refuses the machine something "
      "else, 71 when the address space is too small (ulimit -v), 72 without a free file "
      "descriptor (ulimit -n), 74 when the screenshot, the recording or the report cannot be "
      "written after the run, the run-time error number after a run-time error (with --runs: "
      "the first run that did not end with 0 stops the runs and gives its status).");
  AddOptions(cli, options);
  // CLI11 takes --help=3 as --help; it is a bad option here, as for GNU tools.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.rfind("--help=", 0) == 0 || arg.rfind("--version=", 0) == 0) {
      std::fprintf(stderr, "lifebench: %s: takes no value (see --help)\n", argv[i]);
      return kUsageError;
    }
  }
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(cli.help().c_str(), stdout);
    return 0;
  } catch (const CLI::CallForVersion& e) {
    std::puts(e.what());
    return 0;
  } catch (const CLI::ArgumentMismatch& e) {
    std::fprintf(stderr, "lifebench: %s (see --help)\n", MismatchReason(argc, argv, e).c_str());
    return kUsageError;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "lifebench: %s (see --help)\n", e.what());
    return kUsageError;
  }
  return std::nullopt;
}

}  // namespace lifebench::app
