// A private Xvfb server for runs of the window monitor: one shared by a
// suite, or one of a test's own that it may kill in the middle of a run.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

namespace lifebench::testing_support {

class XServer {
 public:
  // One started on first use and kept for the whole test binary.
  static XServer& Shared();

  // Starts a server of 1024 x 768; Running() is false when Xvfb is missing.
  XServer();
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool Running() const { return pid_ > 0 && !display_.empty(); }
  // True when Xvfb is installed, so that a server can be started.
  static bool Installed();
  // The value for DISPLAY, ":N".
  const std::string& Display() const { return display_; }
  // Ends the server at once, as a crash or a logout would.
  void Kill();
  // Waits until a window whose title matches `title` (a regular expression)
  // is on the server, asking xdotool every tenth of a second; false when
  // none came within `limit`, or xdotool is missing.
  bool WaitForWindow(const std::string& title, std::chrono::milliseconds limit) const;
  // True when xdotool, which WaitForWindow() asks, is installed.
  static bool CanWaitForWindows();

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace lifebench::testing_support
