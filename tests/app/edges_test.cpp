// What a user can do wrong or unusual, each run on the built lifebench as a
// separate process: its exit status, standard output and error, and the
// files left in its folder. Cases that refuse before the run must end at
// once; those that run take the full ten seconds (suite SlowEdges).
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
// GCC 12 at -O2 under the sanitizers warns falsely (-Wmaybe-uninitialized)
// inside <regex>; the warning is emitted where its templates are inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "lifebench/graphics/surface/processor_level.h"
#include "support/gif_decoder.h"
#include "support/process_run.h"
#include "support/sanitized.h"
#include "support/x_server.h"

namespace lifebench {
namespace {

namespace fs = std::filesystem;
using testing_support::kSanitized;
using testing_support::OutputKind;
using testing_support::ProcessCommand;
using testing_support::ProcessResult;
using testing_support::RunProcess;

const char kCount[] = "[0-9]+\r\n";
const char kNothing[] = "";

struct EdgeCase {
  const char* Name;
  std::vector<std::string> Args;  // "{dir}" stands for the case's own folder
  int Status;
  const char* Out;                 // a pattern for the whole of standard output
  const char* Err;                 // a pattern for the whole of standard error
  std::vector<std::string> Files;  // the folder's names afterwards, sorted
  OutputKind Output = OutputKind::kCaptured;
  std::function<void()> InChild = {};
  std::vector<std::string> Unset = {};
  std::function<void(const fs::path&)> Prepare = {};  // adds to the case's folder
  std::function<void(const fs::path&)> Verify = {};   // checks what is in it afterwards
};

std::ostream& operator<<(std::ostream& os, const EdgeCase& c) { return os << c.Name; }

void Limit(int resource, rlim_t value) {
  rlimit limit{value, value};
  setrlimit(resource, &limit);
}

class EdgeTest : public ::testing::TestWithParam<EdgeCase> {
 protected:
  void SetUp() override {
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    dir_ = fs::path(testing::TempDir()) / ("edges_" + std::to_string(getpid()) + "_" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sub");
    std::ofstream(dir_ / "target.png") << "keep";
    fs::create_symlink("target.png", dir_ / "link.png");
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  ProcessResult Run(const EdgeCase& c) {
    ProcessCommand command;
    command.Argv = {LIFEBENCH_EXECUTABLE};
    for (std::string a : c.Args) {
      if (size_t at = a.find("{dir}"); at != std::string::npos) a.replace(at, 5, dir_.string());
      command.Argv.push_back(a);
    }
    command.Output = c.Output;
    command.InChild = c.InChild;
    command.Unset = c.Unset;
    return RunProcess(command);
  }

  void Check(const EdgeCase& c, bool refused_before_the_run) {
    if (c.Prepare) c.Prepare(dir_);
    ProcessResult r = Run(c);
    EXPECT_EQ(r.Status, c.Status) << "stderr: " << r.Err;
    EXPECT_TRUE(std::regex_match(r.Out, std::regex(c.Out))) << "stdout: " << r.Out;
    EXPECT_TRUE(std::regex_match(r.Err, std::regex(c.Err))) << "stderr: " << r.Err;
    EXPECT_EQ(Names(), c.Files);
    if (refused_before_the_run) {
      EXPECT_LT(r.Elapsed.count(), 3000) << "the run went ahead before the refusal";
    }
    if (c.Verify) c.Verify(dir_);
  }

  fs::path dir_;
};

std::string CaseName(const ::testing::TestParamInfo<EdgeCase>& c) { return c.param.Name; }

const std::vector<std::string> kUntouched = {"link.png", "sub", "target.png"};

// Refused before the run: the name of the screenshot, the monitor, the host's limits.
const EdgeCase kRefused[] = {
    {"ScreenshotIsAFolder",
     {"--display=none", "--screenshot={dir}/sub"},
     2,
     kNothing,
     "lifebench: --screenshot: .*sub: a screenshot is written as \\.png or \\.pcx.*\n",
     kUntouched},
    {"ScreenshotFolderNamedPng",
     {"--display=none", "--screenshot={dir}/sub/"},
     2,
     kNothing,
     "lifebench: --screenshot: .*\n",
     kUntouched},
    {"ScreenshotInAMissingFolder",
     {"--display=none", "--screenshot={dir}/missing/x.png"},
     2,
     kNothing,
     "lifebench: --screenshot: .*missing/x.png: cannot create a file in .*\n",
     kUntouched},
    {"ScreenshotOnADevice",
     {"--display=none", "--screenshot=/dev/full"},
     2,
     kNothing,
     "lifebench: --screenshot: /dev/full: .*\n",
     kUntouched},
    {"ScreenshotAsBmp",
     {"--display=none", "--screenshot={dir}/out.bmp"},
     2,
     kNothing,
     "lifebench: --screenshot: .*out.bmp: a screenshot is written as \\.png or \\.pcx.*\n",
     kUntouched},
    {"WindowWithoutADisplay",
     {"--display=window"},
     69,
     kNothing,
     "lifebench: (no display for the window monitor|the window monitor is not built in).*\n",
     kUntouched,
     OutputKind::kCaptured,
     {},
     {"DISPLAY", "WAYLAND_DISPLAY"}},
    {"ReportThroughALinkIntoDev",
     {"--display=none", "--report=/dev/stdout"},
     2,
     kNothing,
     "lifebench: --report: /dev/stdout: a link into /dev, not to a file of its own.*\n",
     kUntouched},
    {"ReportThroughALinkToProc",
     {"--display=none", "--report={dir}/cpu.json"},
     2,
     kNothing,
     "lifebench: --report: .*cpu.json: a link into /proc, not to a file of its own.*\n",
     {"cpu.json", "link.png", "sub", "target.png"},
     OutputKind::kCaptured,
     {},
     {},
     [](const fs::path& dir) { fs::create_symlink("/proc/cpuinfo", dir / "cpu.json"); }},
    {"ReportOnAHardLinkedFile",
     {"--display=none", "--report={dir}/target.png"},
     2,
     kNothing,
     "lifebench: --report: .*target.png: has 2 hard links; it is replaced, not rewritten.*\n",
     {"hard.png", "link.png", "sub", "target.png"},
     OutputKind::kCaptured,
     {},
     {},
     [](const fs::path& dir) { fs::create_hard_link(dir / "target.png", dir / "hard.png"); }},
    // An option value is never the next option, nor an empty one.
    {"ValueMissingBeforeAnotherOption",
     {"--report", "--runs=2"},
     2,
     kNothing,
     "lifebench: --report: needs a value, as in --report=VALUE or --report VALUE .*\n",
     kUntouched},
    {"EmptyValueBeforeAnotherOption",
     {"--report=", "--display=none"},
     2,
     kNothing,
     "lifebench: --report: needs a value.*\n",
     kUntouched},
    {"TwoOutputsOnOnePath",
     {"--display=none", "--record={dir}/x.gif", "--report={dir}/x.gif"},
     2,
     kNothing,
     "lifebench: --record and --report both name .*x.gif; each output needs a file of its own\n",
     kUntouched},
    {"TwoOutputsOnOnePathSpelledTwoWays",
     {"--display=none", "--screenshot={dir}/shot.png", "--report={dir}/sub/../shot.png"},
     2,
     kNothing,
     "lifebench: --screenshot and --report both name .*; each output needs a file of its own\n",
     kUntouched},
    // Numbers are decimal digits only: none is read as octal or hex.
    {"OctalLookingRuns",
     {"--runs=01750"},
     2,
     kNothing,
     ".*--runs: 01750 is not in range 1 to 1000.*\n",
     kUntouched},
    {"HexRuns", {"--runs=0x10"}, 2, kNothing, ".*--runs: 0x10 is not a number.*\n", kUntouched},
    {"SpacedRuns", {"--runs= +3"}, 2, kNothing, ".*--runs:  \\+3 is not a number.*\n", kUntouched},
    {"WordForRuns", {"--runs=abc"}, 2, kNothing, ".*--runs: abc is not a number.*\n", kUntouched},
    {"HexScale", {"--scale=0x3"}, 2, kNothing, ".*--scale: 0x3 is not a number.*\n", kUntouched},
    {"SignedMode", {"--mode=+3"}, 2, kNothing, ".*--mode: \\+3 is not a number.*\n", kUntouched},
    {"RecordRateOutOfRange",
     {"--record={dir}/r.gif", "--record-rate=60"},
     2,
     kNothing,
     ".*--record-rate: 60 is not in range 1 to 50.*\n",
     kUntouched},
    {"RecordRateWithoutARecording",
     {"--record-rate=10"},
     2,
     kNothing,
     ".*--record-rate requires --record.*\n",
     kUntouched},
    // --help and --version whose text cannot be written say so, with the
    // statuses the program's own output gives.
    {"HelpOnAFullDisk",
     {"--help"},
     101,
     kNothing,
     "lifebench: cannot write to standard output: No space left on device\n",
     kUntouched,
     OutputKind::kFull},
    {"VersionWithOutputClosed",
     {"--version"},
     6,
     kNothing,
     "lifebench: cannot write to standard output: Bad file descriptor\n",
     kUntouched,
     OutputKind::kClosed},
    {"HelpWithTheReaderGone",
     {"--help"},
     29,
     kNothing,
     "lifebench: cannot write to standard output: Broken pipe\n",
     kUntouched,
     OutputKind::kReaderGone},
    // auto goes on past the window and the terminal to none: the machine is
    // built, and the adapter without VBE ends the program at once.
    {"AutoWithoutADisplayOrATerminal",
     {"--display=auto", "--adapter=none"},
     1,
     "Can't Init 19\\.\r\n",
     kNothing,
     kUntouched,
     OutputKind::kCaptured,
     [] { setsid(); },
     {"DISPLAY", "WAYLAND_DISPLAY"}},
    // A LIFEBENCH_PROCESSOR_LEVEL that names no level would run at the
    // highest one; it is refused as a bad option is, in the parent alone
    // with --copies, its control characters shown as \xHH. --version
    // still answers.
    {"ProcessorLevelMistyped",
     {"--display=none"},
     2,
     kNothing,
     "lifebench: LIFEBENCH_PROCESSOR_LEVEL=\"V3\" is not a processor level; it is baseline, v2, "
     "v3 or v4\n",
     kUntouched,
     OutputKind::kCaptured,
     [] { setenv("LIFEBENCH_PROCESSOR_LEVEL", "V3", 1); }},
    {"ProcessorLevelWithControlCharacters",
     {"--display=none", "--copies=2"},
     2,
     kNothing,
     R"(lifebench: LIFEBENCH_PROCESSOR_LEVEL="v3\\x1B\[2J\\x0A" is not a processor level; .*)"
     "\n",
     kUntouched,
     OutputKind::kCaptured,
     [] { setenv("LIFEBENCH_PROCESSOR_LEVEL", "v3\x1b[2J\n", 1); }},
    {"ProcessorLevelMistypedWithVersion",
     {"--version"},
     0,
     "lifebench .*\n",
     kNothing,
     kUntouched,
     OutputKind::kCaptured,
     [] { setenv("LIFEBENCH_PROCESSOR_LEVEL", "avx2", 1); }},
};

TEST_P(EdgeTest, RefusedBeforeTheRun) { Check(GetParam(), true); }
INSTANTIATE_TEST_SUITE_P(Edges, EdgeTest, ::testing::ValuesIn(kRefused), CaseName);

// The level LIFEBENCH_PROCESSOR_LEVEL names is the one the run takes,
// lowered to the processor's own; an empty value names none. The adapter
// without VBE ends the program as soon as the machine runs it, and the
// report says the level.
TEST(EdgesProcessorLevel, TheRunTakesTheLevelNamed) {
  using graphics::ProcessorLevel;
  const ProcessorLevel highest = graphics::HighestProcessorLevel();
  const std::pair<const char*, ProcessorLevel> cases[] = {
      {"baseline", ProcessorLevel::kBaseline},
      {"v4", std::min(ProcessorLevel::kV4, highest)},
      {"", highest},
  };
  const fs::path report =
      fs::path(testing::TempDir()) / ("processor_level_" + std::to_string(getpid()) + ".json");
  for (const auto& [value, level] : cases) {
    SCOPED_TRACE(value);
    ProcessCommand command;
    command.Argv = {LIFEBENCH_EXECUTABLE, "--display=none", "--adapter=none",
                    "--report=" + report.string()};
    command.InChild = [value = value] { setenv("LIFEBENCH_PROCESSOR_LEVEL", value, 1); };
    ProcessResult r = RunProcess(command);
    EXPECT_EQ(r.Status, 1) << r.Err;
    EXPECT_EQ(r.Out, "Can't Init 19.\r\n");
    std::ifstream file(report);
    const nlohmann::json build = nlohmann::json::parse(file, nullptr, false)["build"];
    fs::remove(report);
    EXPECT_EQ(build["processor_level"], graphics::ProcessorLevelName(level)) << build.dump();
  }
}

#ifdef LIFEBENCH_HAVE_SDL2
// A display named but not there: the window is refused with 69 (SDL's
// invisible offscreen display is never taken instead).
EdgeCase OnDisplay(const char* name, const char* variable, const char* value) {
  return {name,
          {"--display=window"},
          69,
          kNothing,
          "lifebench: no display for the window monitor.*\n",
          kUntouched,
          OutputKind::kCaptured,
          [variable, value] {
            setenv(variable, value, 1);
            setenv("XDG_RUNTIME_DIR", "/tmp", 1);  // else the Wayland library says it is unset
          },
          {"DISPLAY", "WAYLAND_DISPLAY"}};
}

const EdgeCase kUnreachableDisplays[] = {
    OnDisplay("WindowOnAMissingXServer", "DISPLAY", ":91"),
    OnDisplay("WindowOnAnEmptyDisplay", "DISPLAY", ""),
    OnDisplay("WindowOnAGarbledDisplay", "DISPLAY", "garbage:::"),
    OnDisplay("WindowOnAMissingWaylandDisplay", "WAYLAND_DISPLAY", "nowhere"),
};

// SDL's start that finds no display leaves a leak inside the session bus
// library, which the leak checker would report as the run's own.
class DisplayEdgeTest : public EdgeTest {};

TEST_P(DisplayEdgeTest, RefusedBeforeTheRun) {
  if (kSanitized) GTEST_SKIP() << "SDL's failed start leaks inside libdbus";
  Check(GetParam(), true);
}
INSTANTIATE_TEST_SUITE_P(EdgesDisplay, DisplayEdgeTest, ::testing::ValuesIn(kUnreachableDisplays),
                         CaseName);

// An X server that takes the connection and never answers (a socket of this
// test's that nobody serves): --display=window ends with 69 after a few
// seconds, and auto goes on (here to none, with no terminal).
TEST(EdgesSilentDisplay, IsGivenUpAfterAFewSeconds) {
  if (kSanitized) GTEST_SKIP() << "SDL's failed start leaks inside libdbus";
  const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = "/tmp/.X11-unix/X" + std::to_string(200 + getpid() % 50000);
  std::memcpy(address.sun_path + 1, name.data(), name.size());  // abstract: no file
  ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address),
                 static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size())),
            0);
  ASSERT_EQ(listen(server, 8), 0);
  const std::string display = ":" + name.substr(name.rfind('X') + 1);
  struct Case {
    std::vector<std::string> Args;
    int Status;
    const char* Err;
  } cases[] = {
      {{"--display=window"}, 69, "lifebench: the display at DISPLAY=:[0-9]+ does not answer.*\n"},
      {{"--display=auto", "--adapter=none"}, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Args[0]);
    ProcessCommand command;
    command.Argv = {LIFEBENCH_EXECUTABLE};
    command.Argv.insert(command.Argv.end(), c.Args.begin(), c.Args.end());
    command.Unset = {"WAYLAND_DISPLAY"};
    command.InChild = [&display] {
      setsid();
      setenv("DISPLAY", display.c_str(), 1);
    };
    ProcessResult r = RunProcess(command);
    EXPECT_EQ(r.Status, c.Status) << r.Err;
    EXPECT_TRUE(std::regex_match(r.Err, std::regex(c.Err))) << "stderr: " << r.Err;
    EXPECT_LT(r.Elapsed.count(), 8000);
  }
  close(server);
}

// True while the child `pid` has not ended (it is left to be waited for).
bool StillRunning(pid_t pid) {
  siginfo_t ended{};
  return waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         ended.si_pid == 0;
}

// A window run whose X server was killed: how it ended, and when.
struct LostDisplayRun {
  ProcessResult Result;
  bool WindowSeen = false;
  std::chrono::steady_clock::time_point Started, Killed;
  // From the server's end to the process's.
  long long KilledToEndMs() const {
    return (Started + Result.Elapsed - Killed) / std::chrono::milliseconds(1);
  }
};

// Runs lifebench with `args` on a window of a new X server, looking for the
// window every `poll` and killing the server `shown` after it is there.
// Under a sanitizer build on two loaded cores the window monitor's start
// has now and then been refused ("x11 not available") by a server that had
// just answered the program's probe; such a run, which never had a window,
// is tried again on a new server, up to three times, `prepare` run before
// each.
LostDisplayRun RunUntilDisplayLost(
    const std::vector<std::string>& args, std::chrono::milliseconds poll,
    std::chrono::milliseconds shown, const std::function<void()>& prepare = [] {}) {
  LostDisplayRun run;
  for (int attempt = 0; attempt < 3 && !run.WindowSeen; ++attempt) {
    testing_support::XServer x;
    if (!x.Running()) {
      ADD_FAILURE() << "the X server did not start";
      return run;
    }
    prepare();
    ProcessCommand command;
    command.Argv = {LIFEBENCH_EXECUTABLE, "--display=window"};
    command.Argv.insert(command.Argv.end(), args.begin(), args.end());
    command.Unset = {"WAYLAND_DISPLAY"};
    const std::string display = x.Display();
    command.InChild = [&display] { setenv("DISPLAY", display.c_str(), 1); };
    command.Watch = [&](pid_t pid) {
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (!run.WindowSeen && StillRunning(pid) && std::chrono::steady_clock::now() < end)
        run.WindowSeen = x.WaitForWindow("^lifebench", poll);
      if (!run.WindowSeen) return;
      std::this_thread::sleep_for(shown);
      run.Killed = std::chrono::steady_clock::now();
      x.Kill();
    };
    run.Started = std::chrono::steady_clock::now();
    run.Result = RunProcess(command);
  }
  return run;
}

// The X server ends in the middle of a window run: the run ends there with
// a status of its own, its count printed and its files written, and no
// library torn down under the running program.
TEST(EdgesLostDisplay, EndsTheRunWithItsCountAndFiles) {
  if (!testing_support::XServer::Installed()) GTEST_SKIP() << "no Xvfb";
  if (!testing_support::XServer::CanWaitForWindows()) GTEST_SKIP() << "no xdotool";
  fs::path dir = fs::path(testing::TempDir()) / ("lost_display_" + std::to_string(getpid()));
  // The server goes once the window is up and has shown the run for a
  // while: a slow start must not make it a run that never had a display.
  const LostDisplayRun run = RunUntilDisplayLost(
      {"--screenshot=" + (dir / "shot.png").string(), "--record=" + (dir / "run.gif").string(),
       "--report=" + (dir / "run.json").string()},
      std::chrono::milliseconds(200), std::chrono::milliseconds(1500), [&dir] {
        fs::remove_all(dir);
        fs::create_directories(dir);
      });
  std::vector<std::string> left;
  if (fs::exists(dir))
    for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename());
  std::sort(left.begin(), left.end());
  fs::remove_all(dir);
  const ProcessResult& r = run.Result;
  ASSERT_TRUE(run.WindowSeen) << "the window never came: " << r.Err;
  EXPECT_EQ(r.Status, 75) << r.Err;
  // Ended soon after the server went, not at the end of its ten seconds.
  EXPECT_LT(run.KilledToEndMs(), 5000);
  EXPECT_TRUE(std::regex_match(r.Out, std::regex(kCount))) << r.Out;
  EXPECT_EQ(r.Err,
            "lifebench: the display went away during the run (its X server ended); the run was "
            "ended there\n");
  EXPECT_EQ(left, (std::vector<std::string>{"run.gif", "run.json", "shot.png"}));
}

// The X server ends as soon as the window exists: while the window opens,
// or before the program listens to its keyboard. Either way the process
// ends at once, with one line saying which; not by Xlib's own exit, and not
// after a whole run with no display.
TEST(EdgesLostDisplay, AsTheWindowOpensEndsAtOnce) {
  if (!testing_support::XServer::Installed()) GTEST_SKIP() << "no Xvfb";
  if (!testing_support::XServer::CanWaitForWindows()) GTEST_SKIP() << "no xdotool";
  const LostDisplayRun run =
      RunUntilDisplayLost({}, std::chrono::milliseconds(0), std::chrono::milliseconds(0));
  const ProcessResult& r = run.Result;
  ASSERT_TRUE(run.WindowSeen) << "the window never came: " << r.Err;
  EXPECT_LT(run.KilledToEndMs(), 5000);
  if (r.Status == 69) {
    EXPECT_EQ(r.Err, "lifebench: the display went away as the window monitor started\n");
  } else {
    EXPECT_EQ(r.Status, 75) << r.Err;
    EXPECT_EQ(r.Err,
              "lifebench: the display went away during the run (its X server ended); the run "
              "was ended there\n");
    EXPECT_TRUE(std::regex_match(r.Out, std::regex(kCount))) << r.Out;
  }
}
#endif

class EdgeHost : public EdgeTest {};

TEST_F(EdgeHost, LimitedAddressSpaceHasItsOwnStatusAndSaysWhatItNeeds) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers cannot start in 1 GB of address space";
  Check(
      {"AddressSpace",
       {"--display=none"},
       71,
       kNothing,
       "lifebench: linear memory: cannot reserve 4 GiB: .*limited to 1000000 KiB \\(ulimit -v\\); "
       "the machine needs about 4\\.1 GiB.*\n",
       kUntouched,
       OutputKind::kCaptured,
       [] { Limit(RLIMIT_AS, 1000000ull * 1024); }},
      true);
}

TEST_F(EdgeHost, TinyStackIsRefusedWithALineEvenBeforeABadOption) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers cannot start on a 32 KiB stack";
  Check({"Stack",
         {"--runs=x"},
         70,
         kNothing,
         "lifebench: the stack is limited to 32 KiB \\(ulimit -s\\); it needs 256 KiB\n",
         kUntouched,
         OutputKind::kCaptured,
         [] { Limit(RLIMIT_STACK, 32 * 1024); }},
        true);
}

// A host that refuses every new thread: one process of its own user
// (ulimit -u 1) leaves it no thread to start. Running as a user of its own
// needs root (root itself is not held to the limit).
TEST_F(EdgeHost, RefusedThreadEndsWithItsCause) {
  if (geteuid() != 0) GTEST_SKIP() << "switching user needs root";
  if (kSanitized) GTEST_SKIP() << "the leak checker needs a thread of its own at the end";
  fs::permissions(dir_, fs::perms::all);  // the recording's folder, for that user
  const char* line =
      "lifebench: cannot start a thread: Resource temporarily unavailable \\(the host's limit of "
      "processes and threads, ulimit -u\\)\n";
  for (std::vector<std::string> args :
       {std::vector<std::string>{"--display=none"}, {"--display=none", "--record={dir}/run.gif"}}) {
    SCOPED_TRACE(args.back());
    Check({"Thread", args, 70, kNothing, line, kUntouched, OutputKind::kCaptured,
           [] {
             if (setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
             Limit(RLIMIT_NPROC, 1);
           }},
          true);
  }
}

// Written at once: the adapter without VBE ends the program before its
// first frame (status 1), and the report is written all the same.
const char kNoVbe[] = "Can't Init 19\\.\r\n";
const std::string kLongName = std::string(246, 'r') + ".json";  // 251 bytes

std::string ModeOf(const fs::path& path) {
  return std::to_string(static_cast<unsigned>(fs::status(path).permissions()));
}

const EdgeCase kWritten[] = {
    {"ReportWithALongName",
     {"--display=none", "--adapter=none", "--report={dir}/" + kLongName},
     1,
     kNoVbe,
     kNothing,
     {"link.png", kLongName, "sub", "target.png"}},
    {"ReportKeepsTheModeOfTheFileItReplaces",
     {"--display=none", "--adapter=none", "--report={dir}/private.json"},
     1,
     kNoVbe,
     kNothing,
     {"link.png", "private.json", "sub", "target.png"},
     OutputKind::kCaptured,
     {},
     {},
     [](const fs::path& dir) {
       std::ofstream(dir / "private.json") << "old";
       fs::permissions(dir / "private.json", fs::perms::owner_read | fs::perms::owner_write);
     },
     [](const fs::path& dir) {
       EXPECT_EQ(ModeOf(dir / "private.json"), "384") << "0600 kept";
       std::ifstream report(dir / "private.json");
       EXPECT_EQ(report.get(), '{');
     }},
};

class WrittenEdgeTest : public EdgeTest {};

TEST_P(WrittenEdgeTest, WrittenAtOnce) { Check(GetParam(), true); }
INSTANTIATE_TEST_SUITE_P(EdgesWritten, WrittenEdgeTest, ::testing::ValuesIn(kWritten), CaseName);

// A sticky folder (as /tmp) holding a file of another user: the rename
// over it would fail after the run, so the name is refused before it. The
// run is made as a user of its own, which needs root here.
TEST_F(EdgeHost, StickyFolderWithAnotherUsersFileIsRefusedBeforeTheRun) {
  if (geteuid() != 0) GTEST_SKIP() << "switching user needs root";
  const fs::path sticky = dir_ / "sticky";
  fs::create_directory(sticky);
  fs::permissions(sticky, fs::perms::all | fs::perms::sticky_bit);
  std::ofstream(sticky / "theirs.json") << "theirs";
  ASSERT_EQ(chown((sticky / "theirs.json").c_str(), 65533, 65533), 0);
  Check({"Sticky",
         {"--display=none", "--report={dir}/sticky/theirs.json"},
         2,
         kNothing,
         "lifebench: --report: .*theirs.json: belongs to another user in a sticky folder, so it "
         "cannot be replaced.*\n",
         {"link.png", "sticky", "sub", "target.png"},
         OutputKind::kCaptured,
         [] {
           if (setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
         }},
        true);
  std::ifstream theirs(sticky / "theirs.json");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(theirs), {}), "theirs");
}

// Runs of ten seconds: what goes wrong at the end, and the screenshot
// written through a temporary file.
const EdgeCase kRuns[] = {
    {"StandardOutputClosed",
     {"--display=none"},
     6,
     kNothing,
     "Runtime error 006 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n",
     kUntouched,
     OutputKind::kClosed},
    {"ReaderGone",
     {"--display=none"},
     29,
     kNothing,
     "Runtime error 029 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n",
     kUntouched,
     OutputKind::kReaderGone},
    {"ScreenshotReplacesALink",
     {"--display=none", "--screenshot={dir}/link.png"},
     0,
     kCount,
     kNothing,
     kUntouched},
    {"ScreenshotAsPcx",
     {"--display=none", "--screenshot={dir}/shot.PCX"},
     0,
     kCount,
     kNothing,
     {"link.png", "shot.PCX", "sub", "target.png"}},
};

class SlowEdgeTest : public EdgeTest {};

TEST_P(SlowEdgeTest, EndsWithATrueStatus) {
  const EdgeCase& c = GetParam();
  Check(c, false);
  if (std::string(c.Name) == "ScreenshotReplacesALink") {
    EXPECT_FALSE(fs::is_symlink(dir_ / "link.png")) << "the link is replaced by the file";
    std::ifstream png(dir_ / "link.png", std::ios::binary);
    std::string head(8, '\0');
    png.read(head.data(), 8);
    EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");
    std::ifstream target(dir_ / "target.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(target), {}), "keep")
        << "the link's target is left alone";
  }
}
INSTANTIATE_TEST_SUITE_P(SlowEdges, SlowEdgeTest, ::testing::ValuesIn(kRuns), CaseName);

// A signal while the recording's file is being written (its temporary file
// seen in the folder): the process ends by the signal and leaves nothing.
TEST(SlowEdgesSignal, SignalDuringTheFinalWriteLeavesNoTemporaryFile) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    fs::path dir = fs::path(testing::TempDir()) / ("final_write_" + std::to_string(getpid()));
    fs::create_directories(dir);
    bool seen = false;
    ProcessCommand command;
    command.Argv = {LIFEBENCH_EXECUTABLE, "--display=none", "--mode=5",
                    "--record=" + (dir / "run.gif").string()};
    command.Watch = [&](pid_t pid) {
      // Past the check of the name, whose probe is a temporary file too.
      std::this_thread::sleep_for(std::chrono::seconds(5));
      for (int i = 0; i < 20000 && !seen; ++i) {
        for (const auto& e : fs::directory_iterator(dir))
          if (e.path().extension() == ".tmp") seen = true;
        if (!seen) std::this_thread::sleep_for(std::chrono::microseconds(500));
      }
      kill(pid, signal);
    };
    ProcessResult r = RunProcess(command);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename());
    fs::remove_all(dir);
    ASSERT_TRUE(seen) << "the temporary file never showed";
    EXPECT_EQ(r.Status, 128 + signal) << r.Err;
    EXPECT_EQ(left, std::vector<std::string>{});
  }
}

// A recording at 5 frames a second: about fifty frames for ten seconds,
// timed to the run's length.
TEST(SlowEdgesRecordRate, FewerFramesAtALowerRate) {
  fs::path dir = fs::path(testing::TempDir()) / ("record_rate_" + std::to_string(getpid()));
  fs::create_directories(dir);
  ProcessCommand command;
  command.Argv = {LIFEBENCH_EXECUTABLE, "--display=none", "--record-rate=5",
                  "--record=" + (dir / "run.gif").string()};
  ProcessResult r = RunProcess(command);
  std::ifstream file(dir / "run.gif", std::ios::binary);
  const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(file), {});
  fs::remove_all(dir);
  ASSERT_EQ(r.Status, 0) << r.Err;
  testing_support::Decoded gif = testing_support::Decode(bytes);
  EXPECT_GE(gif.Frames.size(), 40u);
  EXPECT_LE(gif.Frames.size(), 53u);
  int total_cs = 0;
  for (const auto& f : gif.Frames) total_cs += f.DelayCs;
  EXPECT_NEAR(total_cs, 1000, 60);
}

// A disk that fills up while the screenshot is written: the count is still
// printed, the status says the screenshot is missing, and no partial file
// is left. The disk is a 64 KB tmpfs in a mount namespace of the run's own.
TEST(SlowEdgesFullDisk, ScreenshotOnAFullDiskLeavesNoFile) {
  ProcessCommand probe;
  probe.Argv = {"/usr/bin/unshare", "-rm", "/bin/true"};
  if (access(probe.Argv[0].c_str(), X_OK) != 0 || RunProcess(probe).Status != 0)
    GTEST_SKIP() << "no mount namespace for a small disk here";
  fs::path dir = fs::path(testing::TempDir()) / ("full_disk_" + std::to_string(getpid()));
  fs::create_directories(dir);
  ProcessCommand command;
  command.Argv = {
      "/usr/bin/unshare",
      "-rm",
      "/bin/sh",
      "-c",
      "mount -t tmpfs -o size=64k tmpfs \"$1\" || exit 99; \"$2\" --display=none "
      "--mode=5 --screenshot=\"$1/shot.png\"; status=$?; ls -A \"$1\" >&2; exit $status",
      "sh",
      dir.string(),
      LIFEBENCH_EXECUTABLE};
  ProcessResult r = RunProcess(command);
  fs::remove_all(dir);
  EXPECT_EQ(r.Status, 74) << r.Err;
  EXPECT_TRUE(std::regex_match(r.Out, std::regex(kCount))) << r.Out;
  EXPECT_TRUE(std::regex_match(
      r.Err, std::regex("lifebench: --screenshot: .*shot.png: cannot write: No space left on "
                        "device\n")))
      << "stderr (then what the disk holds): " << r.Err;
}

// A processor name that is not UTF-8 (bytes FF FE) in /proc/cpuinfo, bound
// over it in a mount namespace of the run's own: the report is written with
// each bad byte as U+FFFD.
TEST(EdgesCpuName, ReportWithABadlyEncodedProcessorName) {
  ProcessCommand probe;
  probe.Argv = {"/usr/bin/unshare", "-rm", "/bin/true"};
  if (access(probe.Argv[0].c_str(), X_OK) != 0 || RunProcess(probe).Status != 0)
    GTEST_SKIP() << "no mount namespace here";
  fs::path dir = fs::path(testing::TempDir()) / ("cpu_name_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "cpuinfo") << "processor\t: 0\nmodel name\t: Odd \xff\xfe CPU\n";
  ProcessCommand command;
  command.Argv = {"/usr/bin/unshare",
                  "-rm",
                  "/bin/sh",
                  "-c",
                  "mount --bind \"$1/cpuinfo\" /proc/cpuinfo || exit 99; exec \"$2\" "
                  "--display=none --adapter=none --report=\"$1/r.json\"",
                  "sh",
                  dir.string(),
                  LIFEBENCH_EXECUTABLE};
  ProcessResult r = RunProcess(command);
  std::ifstream report(dir / "r.json");
  const std::string text(std::istreambuf_iterator<char>(report), {});
  fs::remove_all(dir);
  EXPECT_EQ(r.Status, 1) << r.Err;
  EXPECT_EQ(r.Err, "");
  EXPECT_NE(text.find("\"cpu\": \"Odd \xef\xbf\xbd\xef\xbf\xbd CPU\""), std::string::npos) << text;
}

}  // namespace
}  // namespace lifebench
