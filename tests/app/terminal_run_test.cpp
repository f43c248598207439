// lifebench on a terminal of its own, with the terminal monitor, ended by a
// key as a user ends it: the run ends with status 0, the terminal is as it
// was, and the count is on the normal screen, after the picture is gone.
// In a sanitizer build the run is instrumented too: any report it makes
// shows here.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>

#include "support/pty_run.h"

namespace {

using namespace std::chrono_literals;
using testing_support::LeftChanged;
using testing_support::PtyRun;
using testing_support::SameSettings;

TEST(TerminalRun, AKeyEndsItWithTheCountOnTheNormalScreen) {
  PtyRun run({LIFEBENCH_EXECUTABLE, "--display=terminal"});
  ASSERT_TRUE(run.WaitForOutput("\x1b[?1049h", 20s)) << "no picture:\n" << run.Output();
  run.Drain(300ms);
  run.Type("q");
  ASSERT_TRUE(run.WaitForExit(20s)) << "still running after the key";
  EXPECT_EQ(run.ShellStatus(), 0) << run.Output();
  std::string difference;
  EXPECT_TRUE(SameSettings(PtyRun::InitialSettings(), run.Settings(), difference)) << difference;
  const std::string& out = run.Output();
  EXPECT_EQ(LeftChanged(out), "");
  size_t left = out.rfind("\x1b[?1049l");
  ASSERT_NE(left, std::string::npos);
  // The terminal turns the program's CR LF into CR CR LF.
  EXPECT_TRUE(std::regex_match(out.substr(left + 8), std::regex("[1-9][0-9]*\r\r\n")))
      << "after the picture: " << out.substr(left);
  EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out.substr(out.find("Sanitizer"));
}

}  // namespace
