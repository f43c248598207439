/*
 * Turns the command line into an Options value, or into an exit status when the program is to stop
 * at once. ParseOptions registers the options with CLI11, looks over the raw arguments for forms
 * CLI11 would read another way, parses, and then checks what only the values together can show.
 * CLI11 runs an option's validator before the callback that stores its value, so the callbacks
 * convert without testing again. A validator accepts with an empty string and refuses with the
 * reason.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "app/standard_output.h"
#include "app/time_of_day.h"
#include "lifebench/host/capture/recording.h"
#include "lifebench/host/capture/screenshot.h"
#include "lifebench/host/output_file.h"

namespace lifebench::app {
namespace {

// A whole number in decimal, digits only, from `low` to `high`. Octal and hex
// forms, signs and spaces are refused rather than read another way.
CLI::Validator WholeNumberValidator(int low, int high) {
  return CLI::Validator(
      [low, high](std::string& value) -> std::string {
        // Nine digits at most keep std::stoi from overflowing: 999999999 fits a 32-bit int, while
        // a longer number could make it throw out of the validator.
        const bool digits = !value.empty() && value.size() <= 9 &&
                            value.find_first_not_of("0123456789") == std::string::npos;
        if (!digits) return value + " is not a number (decimal digits only)";
        const int n = std::stoi(value);
        // Both ends are allowed: with 1 to 16, "16" passes and "17" is refused.
        if (n < low || n > high)
          return value + " is not in range " + std::to_string(low) + " to " + std::to_string(high);
        return {};
      },
      "");
}

// An option whose value is a whole number from `low` to `high`.
CLI::Option* AddWholeNumber(CLI::App& cli, const std::string& name, std::function<void(int)> set,
                            int low, int high, const std::string& help) {
  // The value is taken as a string because CLI11's own conversion to int accepts more forms than
  // decimal digits. `set` is captured by copy, since the callback runs during the parse, long
  // after this function has returned. The option is returned so that a caller can add conditions
  // to it, as --record-rate does.
  return cli
      .add_option_function<std::string>(
          name, [set](const std::string& value) { set(std::stoi(value)); }, help)
      ->type_name("N")
      ->check(WholeNumberValidator(low, high));
}

// The value check of --display: one of the monitor kinds.
CLI::Validator MonitorKindValidator() {
  return CLI::Validator(
      [](std::string& value) -> std::string {
        // Only whether the name parses matters here; the kind is dropped, and the callback in
        // AddOptions parses the value again to store it.
        host::monitor::MonitorKind kind;
        if (host::monitor::ParseMonitorKind(value, kind)) return {};
        return value + " is not a display; it is auto, window, terminal or none";
      },
      "");
}

// The value check of --adapter: a profile's name, or none.
CLI::Validator AdapterProfileValidator() {
  return CLI::Validator(
      [](std::string& value) -> std::string {
        // "none" has to be let through by hand: it is no lookup name, and AddOptions turns it into
        // "no-vbe".
        if (value == "none" || machine::video::FindAdapterProfile(value) != nullptr) return {};
        std::string names;
        // Each name brings its own leading comma, so the list continues the "none" that the
        // message starts with.
        for (const auto& p : machine::video::AdapterProfiles()) names += ", " + p.Name;
        return value + " is not an adapter profile; they are none" + names;
      },
      "");
}

// Built from the profile table at run time, so a profile added there shows up in --help with no
// change here.
std::string AdapterHelp() {
  std::string help = "the video adapter; none is an adapter without VBE. Profiles:";
  for (const auto& p : machine::video::AdapterProfiles())
    help += "\n  " + p.Name + ": " + p.Description;
  return help;
}

// The callbacks keep a reference to `options`, which must therefore live until the parse is over.
// An option that is not given leaves its field at the default from the struct.
void AddOptions(CLI::App& cli, Options& options) {
  cli.add_option_function<std::string>(
         "--display",
         [&options](const std::string& value) {
           host::monitor::ParseMonitorKind(value, options.Display);
         },
         "the monitor: auto (the default: a window, else the terminal, else none), window, "
         "terminal or none")
      ->type_name("KIND")
      ->check(MonitorKindValidator());
  cli.add_option_function<std::string>(
         "--adapter",
         [&options](const std::string& value) {
           // "no-vbe" must stay the name of a profile: a null from this lookup would mean the
           // default adapter, not one without VBE.
           options.Adapter = machine::video::FindAdapterProfile(value == "none" ? "no-vbe" : value);
         },
         AdapterHelp())
      ->type_name("PROFILE")
      ->check(AdapterProfileValidator());
  // The path is checked while parsing, so a name that is refused costs no run.
  cli.add_option("--screenshot", options.Screenshot,
                 "save the last frame shown, as FILE.png or FILE.pcx")
      ->type_name("FILE")
      ->check(CLI::Validator(
          [](std::string& value) { return host::capture::CheckScreenshotPath(value); }, ""));
  cli.add_option("--record", options.Record,
                 "record the pictures shown as an animated GIF, FILE.gif (at most 50 frames a "
                 "second; the last one is the screenshot's)")
      ->type_name("FILE")
      ->check(CLI::Validator(
          [](std::string& value) { return host::capture::CheckRecordingPath(value); }, ""));
  // The `needs` call makes --record-rate without --record an error instead of a setting with no
  // effect.
  AddWholeNumber(
      cli, "--record-rate", [&options](int n) { options.RecordRate = n; }, 1,
      host::capture::Recording::kMaxFramesPerSecond,
      "the recording's frames per second, 1 to 50 (the default); fewer make a smaller file")
      ->needs("--record");
  cli.add_option_function<std::string>(
         "--colours",
         [&options](const std::string& value) {
           host::monitor::ParseTerminalColours(value, options.Settings.Colours);
         },
         "the terminal monitor's colours: auto (the default: 24-bit when COLORTERM says "
         "truecolor, else the 256-colour palette, 16 on the Linux console), truecolour, 256 or 16")
      ->type_name("COLOURS")
      ->check(CLI::Validator(
          [](std::string& value) -> std::string {
            host::monitor::TerminalColours colours;
            if (host::monitor::ParseTerminalColours(value, colours)) return {};
            return value + " is not a colour depth; it is auto, truecolour, 256 or 16";
          },
          ""));
  AddWholeNumber(
      cli, "--scale", [&options](int n) { options.Settings.WindowScale = n; }, 1, 16,
      "the window monitor's whole scale, 1 to 16 (default: the largest that fits the desktop)");
  // The range 0 to 5 keeps the cast to uint8_t lossless; a further row in the mode table needs a
  // higher limit and a longer help text here.
  AddWholeNumber(
      cli, "--mode", [&options](int row) { options.Mode = static_cast<uint8_t>(row); }, 0, 5,
      "the row of the mode table to run: 0 (the default) 320x200 in mode 13h, 1 640x400, "
      "2 640x480, 3 800x600, 4 1024x768, 5 1280x1024");
  cli.add_option_function<std::string>(
         "--time",
         [&options](const std::string& value) {
           // Parsed into a local first, so options.Time holds a value only when --time was given.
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
  AddWholeNumber(
      cli, "--runs", [&options](int n) { options.Runs = n; }, 1, kMaxRuns,
      "run the program N times, each on a fresh machine, each printing its count; then a "
      "summary on standard error");
  AddWholeNumber(
      cli, "--warmup", [&options](int n) { options.Warmup = n; }, 0, kMaxRuns,
      "run the program N times first, reported apart and left out of the statistics");
  // The least value is 1 although the field starts at 0: zero means that the option was not given,
  // and main chooses rate mode by Copies > 0, so --copies=1 is still rate mode with a single
  // process.
  AddWholeNumber(
      cli, "--copies", [&options](int n) { options.Copies = n; }, 1, kMaxCopies,
      "rate mode: run N machines at once, each in a process of its own pinned to a usable core "
      "(when N is at most their number); each prints its count, then the sum");
  cli.add_option("--report", options.Report,
                 "write every run's figures, the statistics over them and the machine, host and "
                 "build to FILE: JSON, or a table for FILE.csv (a row a run) and FILE.md")
      ->type_name("FILE")
      ->check(CLI::Validator([](std::string& value) { return host::CheckOutputPath(value); }, ""));
}

// How many times the option `name` stands in the command line.
int Occurrences(int argc, char** argv, std::string_view name) {
  int count = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Counts both "--runs 3" and "--runs=3". The character after the name must be "=", so
    // "--record-rate=5" is not counted as a --record; the size test comes first to keep that index
    // inside the argument.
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
  // A message that does not begin with an option's name and a colon, such as one about a
  // positional argument, is passed on as CLI11 wrote it.
  if (colon == std::string::npos || what.rfind("--", 0) != 0) return what;
  const std::string name = what.substr(0, colon);
  // A name that stands twice was repeated; otherwise the count can only be off because its value
  // is missing.
  if (Occurrences(argc, argv, name) > 1) return name + ": given more than once";
  return name + ": needs a value, as in " + name + "=VALUE or " + name + " VALUE";
}

// An option that takes a value, given as the last argument, with an empty
// value (--report=) or followed by another option (--report --runs=2): CLI11
// would take the next argument as its value, a file named "--runs=2". The
// reason, or empty. A value that begins with "-" is given after "=".
std::string MissingValue(const CLI::App& cli, int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.rfind("--", 0) != 0) continue;
    const size_t equals = arg.find('=');
    // Without "=" `equals` is npos, and substr then takes the whole argument as the name.
    const std::string name(arg.substr(0, equals));
    const CLI::Option* option = cli.get_option_no_throw(name);
    // Unknown names are left for CLI11 to report. A type size of 0 marks a flag such as --version,
    // which takes no value.
    if (option == nullptr || option->get_type_size() == 0) continue;
    // For "--report=" the sign is at index 8 and the size is 9, so nothing follows it.
    const bool empty = equals != std::string_view::npos && equals + 1 == arg.size();
    // A lone "-" still counts as a value. An option that ends the command line passes here, as
    // there is no next argument to look at; CLI11 then reports the mismatch and MismatchReason
    // words it.
    const bool next_is_option = equals == std::string_view::npos && i + 1 < argc &&
                                argv[i + 1][0] == '-' && argv[i + 1][1] != '\0';
    if (empty || next_is_option)
      return name + ": needs a value, as in " + name + "=VALUE or " + name + " VALUE";
  }
  return {};
}

// The folder part of `path` with its links and dots resolved, and the name.
// A link at the name itself is replaced rather than written through, so it
// is left as it is.
std::filesystem::path Resolved(const std::string& path) {
  // The error_code overloads keep a path that cannot be resolved from throwing out of
  // ParseOptions. weakly_canonical is used because the folder need not exist. In /w, both "a.png"
  // and "out/../a.png" come to /w/a.png when out is a plain folder.
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return std::filesystem::weakly_canonical(absolute.parent_path(), error) / absolute.filename();
}

// The same name given to two outputs (also as another spelling of its
// folder): one would overwrite the other. The reason, or empty.
std::string SharedOutputPath(const Options& options) {
  // Pointers to the option strings, not copies. Another option that writes a file needs a row here
  // to be compared with the rest.
  const std::pair<const char*, const std::string*> outputs[] = {
      {"--screenshot", &options.Screenshot},
      {"--record", &options.Record},
      {"--report", &options.Report}};
  for (size_t a = 0; a < std::size(outputs); ++a) {
    // Starting at a + 1 tries each pair once and never compares an output with itself.
    for (size_t b = a + 1; b < std::size(outputs); ++b) {
      const std::string& first = *outputs[a].second;
      const std::string& second = *outputs[b].second;
      // An empty path is an option not given; without this test two outputs left out would resolve
      // alike and be refused.
      if (first.empty() || second.empty()) continue;
      if (Resolved(first) == Resolved(second))
        return std::string(outputs[a].first) + " and " + outputs[b].first + " both name " + second +
               "; each output needs a file of its own";
    }
  }
  return {};
}

}  // namespace

// The order of the steps matters: the options are registered before MissingValue looks them up,
// and the raw arguments are checked before the parse. When a status is returned, `options` may
// already be partly or wholly filled, so the caller must not run with it.
std::optional<int> ParseOptions(int argc, char** argv, Options& options) {
  CLI::App cli(
      "Runs the Life benchmark on a simulated PC: 10 seconds of generations, or until a key "
      "is pressed, then prints the number of generations computed. The options build the "
      "machine; the program itself takes none.",
      "lifebench");
  cli.set_version_flag("--version", "lifebench " LIFEBENCH_VERSION);
  cli.footer(
      "Exit status: 0 after a run, 1 when the display mode cannot be set, 2 for a bad option or "
      "LIFEBENCH_PROCESSOR_LEVEL, "
      "69 without a display for the monitor, 70 when the host refuses the machine something "
      "else, 71 when the address space is too small (ulimit -v), 72 without a free file "
      "descriptor (ulimit -n), 74 when the screenshot, the recording or the report cannot be "
      "written after the run, the run-time error number after a run-time error (with --runs: "
      "the first run that did not end with 0 stops the runs and gives its status), 128 + N "
      "after signal N (SIGINT, SIGTERM: the runs finished are still summarized and reported); "
      "compare: 65 for a report that cannot be read or is unlike the other.\n\n"
      "Environment: LIFEBENCH_PROCESSOR_LEVEL=baseline, v2, v3 or v4 lowers the processor level "
      "the graphics library's fills and copies run at, never above the processor's own; any "
      "other value but the empty one is refused with status 2.");
  AddOptions(cli, options);
  // Filled during the parse through the subcommand, and copied to options.Compare only if that
  // subcommand was used; main takes a set Compare as the order to compare.
  CompareOptions compare;
  CLI::App* compare_command = AddCompareCommand(cli, compare);
  // CLI11 takes --help=3 as --help; it is a bad option here, as for GNU tools.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.rfind("--help=", 0) == 0 || arg.rfind("--version=", 0) == 0) {
      std::fprintf(stderr, "lifebench: %s: takes no value (see --help)\n", argv[i]);
      return kUsageError;
    }
  }
  // Has to come before the parse, where CLI11 would already have taken the following option as the
  // value.
  if (std::string reason = MissingValue(cli, argc, argv); !reason.empty()) {
    std::fprintf(stderr, "lifebench: %s (see --help)\n", reason.c_str());
    return kUsageError;
  }
  try {
    // Help and version requests arrive as exceptions too. All the types caught first derive from
    // CLI::ParseError, so its handler must stay last or it would take them as bad options.
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // The status comes from the write, so output that fails can be told from help that was
    // printed.
    return WriteStandardOutput(cli.help());
  } catch (const CLI::CallForVersion& e) {
    return WriteStandardOutput(std::string(e.what()) + "\n");
  } catch (const CLI::ArgumentMismatch& e) {
    std::fprintf(stderr, "lifebench: %s (see --help)\n", MismatchReason(argc, argv, e).c_str());
    return kUsageError;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "lifebench: %s (see --help)\n", e.what());
    return kUsageError;
  }
  // Only possible after the parse, when all three paths are known.
  if (std::string reason = SharedOutputPath(options); !reason.empty()) {
    std::fprintf(stderr, "lifebench: %s\n", reason.c_str());
    return kUsageError;
  }
  if (compare_command->parsed()) {
    // The runs' options build a machine; compare runs none.
    if (std::string_view(argv[1]) != "compare") {
      std::fprintf(stderr, "lifebench: compare takes no option before it (see --help)\n");
      return kUsageError;
    }
    options.Compare = compare;
  }
  return std::nullopt;
}

}  // namespace lifebench::app
