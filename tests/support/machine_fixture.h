// Shared test fixtures: a fresh machine per test, and whole program runs
// with standard output and standard error captured.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "lifebench/machine/machine.h"
#include "lifebench/rtl/runtime.h"

namespace lifebench::testing_support {

// A fresh machine and its run-time system for every test.
class MachineTest : public ::testing::Test {
 protected:
  machine::Machine pc;
  rtl::RuntimeSystem runtime{pc};
};

// A fresh machine on the manual clock: no interrupt thread; ticks come from
// pc.Interrupts().Tick() and every interrupt is delivered before the call returns.
class ManualClockTest : public MachineTest {
 protected:
  ManualClockTest() { pc.Interrupts().UseManualClock(); }
};

// A host file that collects what is written to it.
class CapturedFile {
 public:
  CapturedFile();
  ~CapturedFile();
  int Fd() const { return fd_; }
  std::string Contents() const;

 private:
  int fd_;
};

struct ProgramResult {
  int Status = 0;
  std::string Stdout;
  std::string Stderr;
};

inline constexpr int kCapturedStdout = -2;

// Runs a program on a fresh machine; `configure` may set faults first, and
// `stdout_fd` replaces the captured standard output (-1: closed).
ProgramResult RunProgram(std::initializer_list<rtl::RuntimeSystem::Startup> modules,
                         const std::function<void()>& main_body,
                         const std::function<void(machine::Machine&)>& configure = {},
                         int stdout_fd = kCapturedStdout);

}  // namespace lifebench::testing_support
