// Runs an executable as a separate process, as a shell would, with its
// standard output and error captured (or standard output closed, or a pipe
// whose reader has gone), for checking what a user sees: the exit status,
// the two streams and the files left behind.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace lifebench::testing_support {

enum class OutputKind {
  kCaptured,    // a file the result holds
  kClosed,      // descriptor 1 closed
  kReaderGone,  // a pipe whose reading end is closed before the start
  kFull,        // /dev/full: every write fails with ENOSPC
};

struct ProcessResult {
  int Status = -1;  // the exit status, or 128 + the signal; -1 when killed for time
  std::string Out, Err;
  std::chrono::milliseconds Elapsed{0};
};

struct ProcessCommand {
  std::vector<std::string> Argv;   // argv[0] a path
  std::vector<std::string> Unset;  // environment variables removed
  OutputKind Output = OutputKind::kCaptured;
  // Runs in the child before exec (async-signal-safe calls only: setrlimit,
  // setsid, close...).
  std::function<void()> InChild;
  std::chrono::seconds Limit{60};
  // Runs in this process while the child runs, given its pid (to signal it
  // at a moment the test picks).
  std::function<void(pid_t)> Watch;
};

ProcessResult RunProcess(const ProcessCommand& command);

}  // namespace lifebench::testing_support
