/*
 * Runs an Xvfb child and keeps its pid and display name. The constructor blocks until the server
 * has reported its display number through a pipe or has closed its end, so Running() is settled
 * once it returns. Window searches run xdotool through RunProcess.
 */
#include "support/x_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "support/process_run.h"

namespace lifebench::testing_support {
namespace {

constexpr char kXvfb[] = "/usr/bin/Xvfb";
constexpr char kXdotool[] = "/usr/bin/xdotool";

}  // namespace

XServer& XServer::Shared() {
  static XServer server;
  return server;
}

XServer::XServer() {
  int fds[2];
  if (!Installed() || pipe(fds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    std::string fd = std::to_string(fds[1]);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    // With -displayfd the server picks a free display and writes its number and a newline to the
    // given descriptor, which stays open across exec.
    execl(kXvfb, "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
          "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  // While this copy stayed open, the read below would never see the end of the pipe if the server
  // failed to start.
  close(fds[1]);
  std::string number;
  char ch;
  while (read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
  close(fds[0]);
  if (!number.empty()) display_ = ":" + number;
}

XServer::~XServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

void XServer::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  // Makes Running() false and keeps the destructor from signalling a reaped pid.
  pid_ = -1;
}

bool XServer::Installed() { return access(kXvfb, X_OK) == 0; }

bool XServer::CanWaitForWindows() { return access(kXdotool, X_OK) == 0; }

bool XServer::WaitForWindow(const std::string& title, std::chrono::milliseconds limit) const {
  if (!Running() || !CanWaitForWindows()) return false;
  ProcessCommand search;
  search.Argv = {kXdotool, "search", "--name", title};
  search.Limit = std::chrono::seconds(10);
  const std::string display = display_;
  search.InChild = [&display] { setenv("DISPLAY", display.c_str(), 1); };
  const auto end = std::chrono::steady_clock::now() + limit;
  // The search runs at least once, even with a limit of zero.
  do {
    // xdotool prints the ids of the windows found and exits 0 when there are any.
    if (RunProcess(search).Status == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

}  // namespace lifebench::testing_support
