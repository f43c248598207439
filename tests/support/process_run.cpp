/*
 * Forks and execs a command with its error output, and by default its standard output, going to
 * unlinked temporary files, then polls until it ends or its time is up. Parent and child share
 * those open files, so the parent reads the texts back only after the child has been reaped.
 */
#include "support/process_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace lifebench::testing_support {
namespace {

using Clock = std::chrono::steady_clock;

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  // The child wrote through the same open file, so the shared offset stands where its output
  // ended.
  lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  return text;
}

int TemporaryFile() {
  char name[] = "/tmp/process_run_XXXXXX";
  int fd = mkostemp(name, O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  unlink(name);
  return fd;
}

}  // namespace

ProcessResult RunProcess(const ProcessCommand& command) {
  const int out = TemporaryFile(), err = TemporaryFile();
  int pipe_ends[2] = {-1, -1};
  if (command.Output == OutputKind::kReaderGone) {
    if (pipe2(pipe_ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    // Closed before the fork, so neither process holds the reading end and the child's writes to
    // the pipe meet SIGPIPE or EPIPE.
    close(pipe_ends[0]);
  }
  std::vector<char*> args;
  for (const std::string& a : command.Argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ProcessResult result;
  const auto start = Clock::now();
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    for (const std::string& name : command.Unset) unsetenv(name.c_str());
    int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
    dup2(null, 0);
    switch (command.Output) {
      case OutputKind::kCaptured: dup2(out, 1); break;
      case OutputKind::kClosed: close(1); break;
      case OutputKind::kReaderGone: dup2(pipe_ends[1], 1); break;
      case OutputKind::kFull: dup2(open("/dev/full", O_WRONLY | O_CLOEXEC), 1); break;
    }
    dup2(err, 2);
    // A blocked mask and ignored signals both survive exec; without this reset the command could
    // miss a signal the test sends.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) signal(s, SIG_DFL);
    if (command.InChild) command.InChild();
    execv(args[0], args.data());
    _exit(127);
  }
  if (pipe_ends[1] >= 0) close(pipe_ends[1]);
  if (command.Watch) command.Watch(pid);
  int status = 0;
  const auto deadline = start + command.Limit;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      status = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  result.Elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  // For example, death by SIGKILL, signal 9, gives 137; after a timeout Status keeps its initial
  // -1.
  if (status != -1)
    result.Status = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  result.Out = ReadAll(out);
  result.Err = ReadAll(err);
  close(out);
  close(err);
  return result;
}

}  // namespace lifebench::testing_support
