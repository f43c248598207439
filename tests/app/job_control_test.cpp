// lifebench's terminal monitor under job control and host limits, on a
// terminal of its own: Ctrl-Z gives the terminal back and stops the run with
// its clock, fg takes the terminal again and redraws, a resized terminal
// gets the picture at its new size, and no descriptor for the terminal is
// its own exit status.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
// GCC 12 at -O2 under the sanitizers warns falsely (-Wmaybe-uninitialized)
// inside <regex>; the warning is emitted where its templates are inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/pty_run.h"
#include "support/sanitized.h"

namespace lifebench {
namespace {

using namespace std::chrono_literals;
using testing_support::CountPictureCells;
using testing_support::FindPictureCell;
using testing_support::kSanitized;
using testing_support::LeftChanged;
using testing_support::PtyRun;
using testing_support::SameSettings;

const char kEnterGraphics[] = "\x1b[?1049h";
const char kClear[] = "\x1b[2J";
const char kFrameEnd[] = "\x1b[?2026l";

bool WaitForPicture(PtyRun& run, std::chrono::milliseconds limit, size_t from = 0) {
  for (auto until = std::chrono::steady_clock::now() + limit;
       std::chrono::steady_clock::now() < until;) {
    if (FindPictureCell(run.Output(), from) != std::string::npos) return true;
    run.Drain(50ms);
  }
  return false;
}

// The first frame painted on a cleared screen from `from` on: the whole
// picture. Empty when there is none yet.
std::string FullFrame(const std::string& output, size_t from) {
  size_t clear = output.find(kClear, from);
  if (clear == std::string::npos) return {};
  size_t end = output.find(kFrameEnd, clear);
  if (end == std::string::npos) return {};
  return output.substr(clear, end - clear);
}

// The rows and columns the frame places its cells at (ESC [ row ; column H).
struct Placements {
  int MinColumn = 1 << 30, MaxColumn = 0, MaxRow = 0;
};
Placements PlacementsIn(const std::string& frame) {
  Placements p;
  std::regex place("\x1b\\[([0-9]+);([0-9]+)H");
  for (auto it = std::sregex_iterator(frame.begin(), frame.end(), place);
       it != std::sregex_iterator(); ++it) {
    p.MaxRow = std::max(p.MaxRow, std::stoi((*it)[1]));
    p.MinColumn = std::min(p.MinColumn, std::stoi((*it)[2]));
    p.MaxColumn = std::max(p.MaxColumn, std::stoi((*it)[2]));
  }
  return p;
}

void ExpectTerminalAsFound(const PtyRun& run, const std::string& output) {
  std::string difference;
  EXPECT_TRUE(SameSettings(PtyRun::InitialSettings(), run.Settings(), difference)) << difference;
  EXPECT_EQ(LeftChanged(output), "");
}

// A job-control shell around one run, as an interactive one behaves: the run
// is a foreground job whose count goes to `count_file`; when it stops the
// shell says so, waits for a line typed on the terminal and continues it
// with fg.
std::vector<std::string> ShellJob(const std::string& count_file,
                                  const std::vector<std::string>& options = {
                                      "--display=terminal"}) {
  std::vector<std::string> job = {
      "/bin/bash", "-c",
      "set -m; \"$0\" \"${@:2}\" >\"$1\"; s=$?; if [ $s = 148 ]; then echo "
      "\"stopped:$s\"; read -r go; fg >/dev/null; s=$?; fi; echo \"ended:$s\"",
      LIFEBENCH_EXECUTABLE, count_file};
  job.insert(job.end(), options.begin(), options.end());
  return job;
}

int ReadCount(const std::string& path) {
  std::ifstream f(path);
  std::string text(std::istreambuf_iterator<char>(f), {});
  std::smatch m;
  return std::regex_match(text, m, std::regex("([0-9]+)\r\n")) ? std::stoi(m[1]) : -1;
}

std::string CountFile(const char* name) {
  return testing::TempDir() + "/job_control_" + std::to_string(getpid()) + "_" + name;
}

int ReadCountAndRemove(const std::string& path) {
  int count = ReadCount(path);
  unlink(path.c_str());
  return count;
}

// The wall time the run's report gives, -1 without one; the report is
// removed.
double ReportedWallSecondsAndRemove(const std::string& path) {
  std::ifstream f(path);
  const std::string text(std::istreambuf_iterator<char>(f), {});
  unlink(path.c_str());
  std::smatch m;
  return std::regex_search(text, m, std::regex("\"wall_seconds\": ([0-9.]+)")) ? std::stod(m[1])
                                                                               : -1;
}

// A run stopped for `stopped_seconds` still counts its ten seconds of ticks,
// so its wall time takes in the stop; with the stop counted as run time it
// would end some ten seconds after it began. Wall time, not a count beside
// other runs: it does not depend on how fast the host's processors happen to
// be.
void ExpectStopLeftOutOfTheClock(const std::string& report, double stopped_seconds) {
  const double wall = ReportedWallSecondsAndRemove(report);
  ASSERT_GT(wall, 0) << "no report";
  // Ticks come at 1000 Hz of host time while the job runs.
  EXPECT_GE(wall, 10.0 + stopped_seconds - 0.5) << "stopped " << stopped_seconds << " s";
}

TEST(SlowJobControl, StopGivesTheTerminalBackAndPausesTheClock) {
  const std::string count = CountFile("stopped"), report = CountFile("stopped.json");
  PtyRun stopped(ShellJob(count, {"--display=terminal", "--report=" + report}));
  ASSERT_TRUE(WaitForPicture(stopped, 10s)) << "no picture";
  stopped.Drain(1s);
  const size_t whole = CountPictureCells(FullFrame(stopped.Output(), 0));
  ASSERT_GT(whole, 0u);
  stopped.Type("\x1a");  // Ctrl-Z
  ASSERT_TRUE(stopped.WaitForOutput("stopped:148", 5s)) << stopped.Output();
  const auto stop_seen = std::chrono::steady_clock::now();
  ExpectTerminalAsFound(stopped, stopped.Output());
  const size_t stop_at = stopped.Output().size();
  stopped.Drain(4s);
  EXPECT_EQ(FindPictureCell(stopped.Output(), stop_at), std::string::npos) << "drawn while stopped";
  const double stopped_seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - stop_seen).count();
  stopped.Type("go\n");
  ASSERT_TRUE(stopped.WaitForOutput("ended:", 20s)) << "did not end after fg";
  EXPECT_NE(stopped.Output().find("ended:0"), std::string::npos);
  ASSERT_TRUE(stopped.WaitForExit(5s));
  ExpectTerminalAsFound(stopped, stopped.Output());
  // After fg: the alternate screen again and the whole picture, as many
  // cells as the first frame of the run.
  const std::string& after = stopped.Output();
  const size_t resumed = after.find(kEnterGraphics, stop_at);
  ASSERT_NE(resumed, std::string::npos) << "the terminal was not taken again";
  EXPECT_EQ(CountPictureCells(FullFrame(after, resumed)), whole);
  EXPECT_GT(ReadCountAndRemove(count), 0);
  ExpectStopLeftOutOfTheClock(report, stopped_seconds);
}

// Without a picture the clock stops with the process just the same.
TEST(SlowJobControl, HeadlessStopPausesTheClock) {
  const std::string count = CountFile("hstopped"), report = CountFile("hstopped.json");
  PtyRun stopped(ShellJob(count, {"--display=none", "--report=" + report}));
  stopped.Drain(3s);
  stopped.Type("\x1a");
  ASSERT_TRUE(stopped.WaitForOutput("stopped:148", 5s)) << stopped.Output();
  const auto stop_seen = std::chrono::steady_clock::now();
  stopped.Drain(4s);
  const double stopped_seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - stop_seen).count();
  stopped.Type("go\n");
  ASSERT_TRUE(stopped.WaitForOutput("ended:0", 20s)) << stopped.Output();
  ASSERT_TRUE(stopped.WaitForExit(5s));
  EXPECT_GT(ReadCountAndRemove(count), 0);
  ExpectStopLeftOutOfTheClock(report, stopped_seconds);
}

// After fg the keys reach the machine again: one ends the run.
TEST(SlowJobControl, KeysWorkAfterContinuing) {
  const std::string file = CountFile("keys");
  PtyRun run(ShellJob(file));
  ASSERT_TRUE(WaitForPicture(run, 10s));
  run.Type("\x1a");
  ASSERT_TRUE(run.WaitForOutput("stopped:148", 5s));
  const size_t stop_at = run.Output().size();
  run.Type("go\n");
  ASSERT_TRUE(WaitForPicture(run, 5s, stop_at)) << "no picture after fg";
  const auto typed = std::chrono::steady_clock::now();
  for (int i = 0; i < 40 && run.Output().find("ended:") == std::string::npos; ++i) {
    run.Type("x");
    run.Drain(50ms);
  }
  ASSERT_TRUE(run.WaitForOutput("ended:0", 5s)) << "a key did not end the run";
  EXPECT_LT(std::chrono::steady_clock::now() - typed, 4s);
  EXPECT_GT(ReadCountAndRemove(file), 0);
  ASSERT_TRUE(run.WaitForExit(5s));
  ExpectTerminalAsFound(run, run.Output());
}

// SIGSTOP cannot be caught: the terminal stays as the monitor left it while
// stopped, and a shell may give it back cooked meanwhile. On SIGCONT the
// monitor takes it again, raw, and paints the whole picture; keys work.
TEST(TerminalStop, ContinuedAfterAnUncaughtStopTakesTheTerminalAgain) {
  PtyRun run({LIFEBENCH_EXECUTABLE, "--display=terminal"});
  ASSERT_TRUE(WaitForPicture(run, 10s));
  run.Drain(300ms);
  const size_t whole = CountPictureCells(FullFrame(run.Output(), 0));
  run.Signal(SIGSTOP);
  run.Drain(300ms);
  termios cooked = PtyRun::InitialSettings();
  run.SetSettings(cooked);  // as a shell leaves it
  const size_t continued = run.Output().size();
  run.Signal(SIGCONT);
  run.Drain(800ms);
  const size_t retaken = run.Output().find(kEnterGraphics, continued);
  ASSERT_NE(retaken, std::string::npos) << "the terminal was not taken again";
  EXPECT_EQ(CountPictureCells(FullFrame(run.Output(), retaken)), whole);
  EXPECT_EQ(run.Settings().c_lflag & ICANON, 0u) << "left cooked after SIGCONT";
  for (int i = 0; i < 60 && run.Output().find("\x1b[?1049l") == std::string::npos; ++i) {
    run.Type("x");
    run.Drain(50ms);
  }
  ASSERT_TRUE(run.WaitForExit(5s)) << "a key did not end the run";
  EXPECT_EQ(run.ShellStatus(), 0);
  ExpectTerminalAsFound(run, run.Output());
}

// A resized terminal (SIGWINCH) gets the whole picture again at its new
// size: one that grows only wider keeps the picture's size but moves it to
// the middle, one that shrinks gets all of the picture inside it.
TEST(TerminalResize, RedrawsAtTheNewSize) {
  PtyRun run({LIFEBENCH_EXECUTABLE, "--display=terminal"});
  ASSERT_TRUE(WaitForPicture(run, 10s));
  run.Drain(300ms);
  const std::string first = FullFrame(run.Output(), 0);
  const size_t whole = CountPictureCells(first);
  ASSERT_GT(whole, 0u);

  size_t resized = run.Output().size();
  run.Resize(200, 50);
  run.Drain(800ms);
  std::string wider = FullFrame(run.Output(), resized);
  ASSERT_FALSE(wider.empty()) << "not painted afresh when the terminal grew wider";
  EXPECT_EQ(CountPictureCells(wider), whole);
  EXPECT_EQ(PlacementsIn(wider).MinColumn, PlacementsIn(first).MinColumn + 20)
      << "the picture is not centred in the 40 columns more";

  resized = run.Output().size();
  run.Resize(100, 30);
  run.Drain(800ms);
  std::string smaller = FullFrame(run.Output(), resized);
  ASSERT_FALSE(smaller.empty()) << "not painted afresh when the terminal shrank";
  EXPECT_GT(CountPictureCells(smaller), 0u);
  EXPECT_LE(PlacementsIn(smaller).MaxRow, 30);
  EXPECT_LE(PlacementsIn(smaller).MaxColumn, 100);

  for (int i = 0; i < 60 && run.Output().find("\x1b[?1049l") == std::string::npos; ++i) {
    run.Type("x");
    run.Drain(50ms);
  }
  ASSERT_TRUE(run.WaitForExit(5s));
  EXPECT_EQ(run.ShellStatus(), 0);
  ExpectTerminalAsFound(run, run.Output());
}

// With every descriptor but one in use, the terminal cannot be opened after
// the video memory: its own status and a line that says so, nothing changed.
TEST(TerminalLimits, NoFileDescriptorForTheTerminal) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers' checks need descriptors of their own";
  // Descriptors the test inherited are closed first: 0 to 2 and one free.
  PtyRun run({"/bin/bash", "-c",
              "for fd in $(ls /proc/$$/fd); do [ \"$fd\" -gt 2 ] && eval \"exec $fd>&-\"; done; "
              "ulimit -n 4; exec \"$0\" --display=terminal",
              LIFEBENCH_EXECUTABLE});
  ASSERT_TRUE(run.WaitForExit(10s));
  EXPECT_EQ(run.ShellStatus(), 72) << run.Output();
  EXPECT_NE(run.Output().find("no file descriptor was free"), std::string::npos) << run.Output();
  EXPECT_NE(run.Output().find("ulimit -n"), std::string::npos) << run.Output();
  ExpectTerminalAsFound(run, run.Output());
}

}  // namespace
}  // namespace lifebench
