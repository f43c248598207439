// lifebench on a terminal of its own, with the terminal monitor, ended by a
// key as a user ends it: the terminal is as it was afterwards, and what the
// program wrote last (the count, or the run-time error line when standard
// output fails) is on the normal screen, after the picture is gone. In a
// sanitizer build the run is instrumented too: any report it makes shows
// here.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/pty_run.h"

namespace lifebench {
namespace {

using namespace std::chrono_literals;
using ::testing::MatchesRegex;
using testing_support::LeftChanged;
using testing_support::PtyRun;
using testing_support::SameSettings;

struct RunCase {
  const char* Name;
  const char* Redirect;  // for standard output, by the shell
  int Status;
  const char* Last;  // what follows the picture; the terminal makes CR LF CR CR LF
};

TEST(TerminalRun, AKeyEndsItWithTheLastLineOnTheNormalScreen) {
  const RunCase cases[] = {
      {"Count", "", 0, "[1-9][0-9]*\r\r\n"},
      {"OutputFull", " >/dev/full", 101, "Runtime error 101 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\r\n"},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.Name);
    PtyRun run(
        {"/bin/sh", "-c",
         std::string("exec '") + LIFEBENCH_EXECUTABLE + "' --display=terminal" + c.Redirect});
    ASSERT_TRUE(run.WaitForOutput("\x1b[?1049h", 20s)) << "no picture:\n" << run.Output();
    run.Drain(300ms);
    run.Type("q");
    ASSERT_TRUE(run.WaitForExit(20s)) << "still running after the key";
    EXPECT_EQ(run.ShellStatus(), c.Status) << run.Output();
    std::string difference;
    EXPECT_TRUE(SameSettings(PtyRun::InitialSettings(), run.Settings(), difference)) << difference;
    const std::string& out = run.Output();
    EXPECT_EQ(LeftChanged(out), "");
    size_t left = out.rfind("\x1b[?1049l");
    ASSERT_NE(left, std::string::npos);
    EXPECT_THAT(out.substr(left + 8), MatchesRegex(c.Last)) << "after the picture";
    EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out.substr(out.find("Sanitizer"));
  }
}

// Two runs on the terminal, each ended by a key: a line before each says
// which run it is, each prints its count, the summary follows, and the
// terminal is as it was.
TEST(TerminalRun, RunsSayWhichRunAndEndWithTheSummary) {
  PtyRun run({LIFEBENCH_EXECUTABLE, "--display=terminal", "--runs=2"});
  for (const char* which : {"lifebench: run 1 of 2", "lifebench: run 2 of 2"}) {
    ASSERT_TRUE(run.WaitForOutput(which, 20s)) << run.Output();
    size_t from = run.Output().rfind(which);
    // This run's picture: the alternate screen entered after its line.
    auto shown = [&] { return run.Output().find("\x1b[?1049h", from) != std::string::npos; };
    for (int i = 0; i < 200 && !shown(); ++i) run.Drain(100ms);
    ASSERT_TRUE(shown()) << "no picture after " << which << ":\n" << run.Output();
    run.Drain(300ms);
    run.Type("q");
  }
  ASSERT_TRUE(run.WaitForExit(20s)) << "still running after the keys";
  EXPECT_EQ(run.ShellStatus(), 0) << run.Output();
  std::string difference;
  EXPECT_TRUE(SameSettings(PtyRun::InitialSettings(), run.Settings(), difference)) << difference;
  const std::string& out = run.Output();
  EXPECT_EQ(LeftChanged(out), "");
  size_t left = out.rfind("\x1b[?1049l");
  ASSERT_NE(left, std::string::npos);
  EXPECT_THAT(out.substr(left + 8),
              MatchesRegex("[1-9][0-9]*\r\r\n(lifebench: warning: [^\r]*\r\n)*"
                           "lifebench: 2 runs: median [0-9.]+, minimum [0-9]+, "
                           "maximum [0-9]+ generations; [0-9.]+ generations per second\r\n"
                           "lifebench: mean [^\r]*\r\n(lifebench: warning: [^\r]*\r\n)?"))
      << "after the last picture";
}

// A terminal that cannot place cells (TERM=dumb) gets no picture: the
// terminal monitor is refused as for no terminal at all, with nothing sent
// to the terminal but the line.
TEST(TerminalRun, DumbTerminalIsRefusedWithoutAnEscape) {
  PtyRun run({LIFEBENCH_EXECUTABLE, "--display=terminal"}, {{"TERM", "dumb"}});
  ASSERT_TRUE(run.WaitForExit(20s)) << run.Output();
  EXPECT_EQ(run.ShellStatus(), 69);
  EXPECT_EQ(run.Output(),
            "lifebench: the terminal is a dumb one (TERM=dumb): it cannot show a picture\r\n");
}

}  // namespace
}  // namespace lifebench
