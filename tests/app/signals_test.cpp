// lifebench ended by a signal in the middle of its run, on a terminal of its
// own: SIGINT, SIGTERM and SIGHUP, once or twice in quick succession (the
// second arriving while the first is being handled). Each run must end
// promptly with the shell's conventional status (128 + the signal), leave the
// terminal's settings exactly as they were, and leave no mode of the
// terminal changed: the alternate screen left, the cursor shown, the
// character attributes reset, no picture drawn after that.
//
// The terminal monitor is tried on the pty; the window monitor under a
// private Xvfb server when this build has it and Xvfb is installed.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/pty_run.h"
#include "support/x_server.h"

namespace lifebench {
namespace {

using namespace std::chrono_literals;
using testing_support::FindPictureCell;
using testing_support::LeftChanged;
using testing_support::PtyRun;
using testing_support::SameSettings;
using testing_support::XServer;

const char kEnterGraphics[] = "\x1b[?1049h";
const char kLeaveGraphics[] = "\x1b[?1049l";

struct SignalCase {
  const char* Name;
  int First;
  int Second;  // 0: none
};
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.Name; }

const SignalCase kCases[] = {
    {"Interrupt", SIGINT, 0},
    {"Terminate", SIGTERM, 0},
    {"HangUp", SIGHUP, 0},
    {"InterruptTwice", SIGINT, SIGINT},
    {"InterruptThenTerminate", SIGINT, SIGTERM},
    {"TerminateThenHangUp", SIGTERM, SIGHUP},
};

std::vector<std::string> Command(const std::string& display) {
  return {LIFEBENCH_EXECUTABLE, display};
}

// Signals the run twice when asked, the second time straight after the first.
void SendSignals(PtyRun& run, const SignalCase& c) {
  run.Signal(c.First);
  if (c.Second != 0) run.Signal(c.Second);
}

void ExpectEndedBySignal(PtyRun& run, const SignalCase& c) {
  ASSERT_TRUE(run.WaitForExit(5s)) << "still running 5 s after the signal";
  if (c.Second == 0 || c.Second == c.First) {
    EXPECT_EQ(run.ShellStatus(), 128 + c.First);
  } else {
    EXPECT_TRUE(run.ShellStatus() == 128 + c.First || run.ShellStatus() == 128 + c.Second)
        << "status " << run.ShellStatus();
  }
  std::string difference;
  EXPECT_TRUE(SameSettings(PtyRun::InitialSettings(), run.Settings(), difference)) << difference;
}

class SignalsOnTheTerminal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalsOnTheTerminal, LeaveTheTerminalAsItWas) {
  const SignalCase& c = GetParam();
  PtyRun run(Command("--display=terminal"));
  ASSERT_TRUE(run.WaitForOutput(kEnterGraphics, 10s)) << "no graphics shown:\n" << run.Output();
  run.Drain(300ms);  // a few frames
  ASSERT_NE(FindPictureCell(run.Output()), std::string::npos) << "no picture drawn";
  SendSignals(run, c);
  ExpectEndedBySignal(run, c);
  const std::string& out = run.Output();
  EXPECT_EQ(LeftChanged(out), "");
  size_t left = out.rfind(kLeaveGraphics);
  ASSERT_NE(left, std::string::npos) << "the alternate screen was never left";
  EXPECT_EQ(FindPictureCell(out, left), std::string::npos)
      << "picture drawn after the terminal was restored";
}

INSTANTIATE_TEST_SUITE_P(Slow, SignalsOnTheTerminal, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.Name); });

// A terminal that stops reading (its output queue fills up): a signal still
// ends the run at once, the terminal's settings put back even though the
// restoring bytes may not fit. Not Slow: it needs no full run.
TEST(SignalsToAStuckTerminal, EndTheRunPromptly) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    PtyRun run(Command("--display=terminal"));
    ASSERT_TRUE(run.WaitForOutput(kEnterGraphics, 10s)) << "no graphics shown:\n" << run.Output();
    std::this_thread::sleep_for(1500ms);  // unread: the frames fill the queue
    run.Signal(signal);
    ASSERT_TRUE(run.WaitForExitUnread(3s)) << "still running 3 s after the signal";
    EXPECT_EQ(run.ShellStatus(), 128 + signal);
    std::string difference;
    EXPECT_TRUE(SameSettings(PtyRun::InitialSettings(), run.Settings(), difference)) << difference;
  }
}

#ifdef LIFEBENCH_HAVE_SDL2

class SignalsToAWindow : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalsToAWindow, EndTheRunAndLeaveTheTerminalAlone) {
  const SignalCase& c = GetParam();
  XServer& x = XServer::Shared();
  if (!x.Running()) GTEST_SKIP() << "no Xvfb";
  PtyRun run(Command("--display=window"), {{"DISPLAY", x.Display()}});
  run.Drain(1500ms);  // the window opens and the run starts
  SendSignals(run, c);
  ExpectEndedBySignal(run, c);
  EXPECT_EQ(LeftChanged(run.Output()), "");
}

INSTANTIATE_TEST_SUITE_P(Slow, SignalsToAWindow, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.Name); });

#endif

}  // namespace
}  // namespace lifebench
