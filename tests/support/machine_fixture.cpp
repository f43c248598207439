/*
 * Collects what a program writes in anonymous in-memory files and runs a whole program against
 * them. RunProgram hands the files' descriptors to a new machine, builds the run-time system on it
 * and copies both texts into the result once Run returns.
 */
#include "support/machine_fixture.h"

#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>

namespace lifebench::testing_support {

CapturedFile::CapturedFile() : fd_(memfd_create("captured", 0)) {
  if (fd_ < 0) throw std::runtime_error("memfd_create failed");
}

CapturedFile::~CapturedFile() { close(fd_); }

std::string CapturedFile::Contents() const {
  std::string text;
  char chunk[4096];
  // pread takes its own position and leaves the descriptor's offset alone, so reading here does
  // not move where the next write lands.
  for (off_t at = 0;;) {
    ssize_t n = pread(fd_, chunk, sizeof chunk, at);
    if (n <= 0) break;
    text.append(chunk, static_cast<size_t>(n));
    at += n;
  }
  return text;
}

ProgramResult RunProgram(std::initializer_list<rtl::RuntimeSystem::Startup> modules,
                         const std::function<void()>& main_body,
                         const std::function<void(machine::Machine&)>& configure, int stdout_fd) {
  CapturedFile out, err;
  machine::MachineConfig config;
  config.StdoutFd = stdout_fd == kCapturedStdout ? out.Fd() : stdout_fd;
  config.StderrFd = err.Fd();
  machine::Machine pc(config);
  rtl::RuntimeSystem runtime(pc);
  if (configure) configure(pc);
  ProgramResult result;
  result.Status = runtime.Run(modules, main_body);
  result.Stdout = out.Contents();
  result.Stderr = err.Contents();
  return result;
}

}  // namespace lifebench::testing_support
