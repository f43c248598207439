/*
 * Runs the whole benchmark program inside the test process on a simulated machine and checks what
 * it leaves behind: status, output, video mode, interrupt vectors, timer divisor and memory
 * blocks. RunDriver builds the machine, starts a companion thread that supplies ticks, a key or a
 * faulting handler, and runs the program on the calling thread. The tests also use process-wide
 * state: driver::ModeNumber is set before a run, and driver::Program and devices::Timer are read
 * after it, so two runs must not overlap.
 */
#include "lifebench/benchmark/driver.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "lifebench/devices/timer.h"
#include "lifebench/machine/access/cpu.h"
#include "lifebench/machine/machine.h"
#include "lifebench/machine/video/video_adapter.h"
#include "support/display_fixture.h"
#include "support/machine_fixture.h"

namespace lifebench {
namespace {

using machine::Machine;
using machine::MachineConfig;
using ::testing::MatchesRegex;

// Holds copies, because the machine they come from is destroyed when RunDriver returns.
struct DriverRun {
  int Status = 0;
  std::string Stdout, Stderr;
  bool GraphicsAfter = false;
  int LiveBlocksAfter = 0;
  machine::FarPointer Vectors[3];  // 08h, 09h, 1Ch after the run
  machine::FarPointer VectorsBefore[3];
  uint32_t DivisorAfter = 0;
};

// The BIOS's vectors 08h, 09h and 1Ch, taken before the program starts.
machine::FarPointer g_bios[3];

// What runs beside the program on another thread until `done`.
using Beside = std::function<void(Machine&, const std::atomic<bool>& done)>;

// Ticks as fast as the manual clock goes (10,000 ticks pass in milliseconds),
// leaving the main flow its turn at the machine's lock.
void FastTicks(Machine& pc, const std::atomic<bool>& done) {
  while (!done) {
    pc.Interrupts().Tick();
    std::this_thread::yield();
  }
}

DriverRun RunDriver(MachineConfig config, const Beside& beside = FastTicks,
                    const std::function<void(Machine&)>& configure = {}, int stdout_fd = -2) {
  testing_support::CapturedFile out, err;
  // The value -2 stands for the capture file; another descriptor goes to the machine as it is, and
  // Stdout then stays empty.
  config.StdoutFd = stdout_fd == -2 ? out.Fd() : stdout_fd;
  config.StderrFd = err.Fd();
  DriverRun run;
  Machine pc(config);
  rtl::RuntimeSystem runtime(pc);
  pc.Interrupts().UseManualClock();
  if (configure) configure(pc);
  const uint8_t vectors[3] = {0x08, 0x09, 0x1C};
  // Must be read before the companion starts: KeyOnceInstalled and FaultAfterStart compare the
  // live vectors with g_bios to learn when the program has put its own handlers in.
  for (int i = 0; i < 3; ++i) g_bios[i] = run.VectorsBefore[i] = pc.Vector(vectors[i]);
  std::atomic<bool> done{false};
  std::thread companion([&] { beside(pc, done); });
  run.Status = runtime.Run(driver::Modules(), driver::Main);
  // The companions loop until this flag is set, so it has to come before the join, or the join
  // would not return. The results are read after the join, when no other thread touches the
  // machine.
  done = true;
  companion.join();
  run.Stdout = out.Contents();
  run.Stderr = err.Contents();
  run.GraphicsAfter = pc.Video().Mode().Graphics;
  run.LiveBlocksAfter = pc.Kernel().LiveBlocks();
  for (int i = 0; i < 3; ++i) run.Vectors[i] = pc.Vector(vectors[i]);
  run.DivisorAfter = pc.Interrupts().TimerDivisor();
  return run;
}

TEST(Driver, SelectModeFollowsTheTable) {
  struct Case {
    uint8_t Number;
    driver::ModeRecord Expected;
  };
  // A number past the last row, 5, gets row 0's record: 6 and 255 both expect 320 x 200 in mode
  // 13h.
  const Case cases[] = {{0, {320, 200, 0x13}},  {1, {640, 400, 0x100}},  {2, {640, 480, 0x101}},
                        {3, {800, 600, 0x103}}, {4, {1024, 768, 0x105}}, {5, {1280, 1024, 0x107}},
                        {6, {320, 200, 0x13}},  {255, {320, 200, 0x13}}};
  for (const Case& c : cases) {
    driver::ModeRecord record{};
    driver::SelectMode(c.Number, record);
    EXPECT_EQ(record.Width, c.Expected.Width) << int{c.Number};
    EXPECT_EQ(record.Height, c.Expected.Height) << int{c.Number};
    EXPECT_EQ(record.Mode, c.Expected.Mode) << int{c.Number};
  }
  uint16_t a = 0, b = 1;
  driver::Swap(a, b);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
}

TEST(Driver, RunsUntilTenThousandTicksAndLeavesNothingBehind) {
  DriverRun run = RunDriver(MachineConfig{});
  EXPECT_EQ(run.Status, 0);
  EXPECT_THAT(run.Stdout, MatchesRegex("[1-9][0-9]*\r\n"));
  // The program's record still holds the finished run's figures, so the printed count is matched
  // exactly and not just by its form.
  EXPECT_EQ(run.Stdout, std::to_string(driver::Program->Generations) + "\r\n");
  EXPECT_GE(devices::Timer->TickCount.load(), 10000);
  EXPECT_EQ(run.Stderr, "");
  EXPECT_FALSE(run.GraphicsAfter) << "text mode again";
  EXPECT_EQ(run.LiveBlocksAfter, 0) << "the boards' pixel blocks are released";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(run.Vectors[i], run.VectorsBefore[i]) << i;
  // 65536 is the longest count of the PC's 16-bit timer, which gives about 18.2 ticks a second.
  EXPECT_EQ(run.DivisorAfter, 65536u) << "the BIOS's rate again";
}

// Presses a key as soon as the program's keyboard handler is in.
void KeyOnceInstalled(Machine& pc, const std::atomic<bool>& done) {
  while (!done && pc.Vector(0x09) == g_bios[1]) std::this_thread::yield();
  // 0x39 is the space bar's make code. The wait above also ends on done, so a run that stops
  // before its handler is in cannot leave RunDriver stuck in the join.
  pc.Interrupts().KeyDown(0x39);
}

TEST(Driver, AKeyEndsTheRunAfterThePassUnderWay) {
  DriverRun run = RunDriver(MachineConfig{}, KeyOnceInstalled);
  EXPECT_EQ(run.Status, 0);
  EXPECT_THAT(run.Stdout, MatchesRegex("[1-9][0-9]*\r\n"));
  EXPECT_LT(devices::Timer->TickCount.load(), 10000) << "no tick has passed";
  EXPECT_FALSE(run.GraphicsAfter);
}

TEST(Driver, EveryRowOfTheModeTableRunsAtItsSize) {
  for (uint8_t row = 0; row <= 5; ++row) {
    driver::ModeNumber = row;
    DriverRun run = RunDriver(MachineConfig{});
    // ModeNumber outlives the run, so it goes back to 0 at once; otherwise later tests would start
    // in this row's mode.
    driver::ModeNumber = 0;
    driver::ModeRecord record{};
    driver::SelectMode(row, record);
    EXPECT_EQ(run.Status, 0) << int{row};
    EXPECT_THAT(run.Stdout, MatchesRegex("[1-9][0-9]*\r\n")) << int{row};
    EXPECT_EQ(driver::Program->ModeSpec.Mode, record.Mode);
    EXPECT_EQ(driver::Program->ModeSpec.Width, record.Width);
  }
}

TEST(Driver, WithoutAUsableModeItSaysSoAndFails) {
  DriverRun run = RunDriver(testing_support::ConfigWithProfile("no-vbe"));
  // 19 is mode 13h in decimal, the mode of row 0, which ModeNumber selects here.
  EXPECT_EQ(run.Stdout, "Can't Init 19.\r\n");
  EXPECT_EQ(run.Status, 1);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(run.Vectors[i], run.VectorsBefore[i]) << "nothing installed";
}

TEST(Driver, WithoutPixelMemoryTheDisplayGoesBackToTextAndTheHeapStopFollows) {
  for (int board : {0, 1}) {
    DriverRun run = RunDriver(MachineConfig{}, FastTicks, [board](Machine& pc) {
      // Once(0) refuses board 0's block. Once(1) lets board 0 have its block and refuses board
      // 1's, so there is something to give back.
      pc.Faults().GlobalAlloc = machine::FaultSwitch::Once(board);
    });
    EXPECT_EQ(run.Status, 203) << board;
    EXPECT_THAT(run.Stdout, MatchesRegex("Runtime error 203 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n"));
    EXPECT_FALSE(run.GraphicsAfter) << board;
    EXPECT_EQ(run.LiveBlocksAfter, 0) << "board 0's block is given back";
  }
}

TEST(Driver, AnOutputErrorStopsWithItsNumberOnStandardErrorToo) {
  // Each write to /dev/full fails for want of space, so the count cannot be written and the error
  // line is looked for on standard error.
  int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  DriverRun run = RunDriver(MachineConfig{}, FastTicks, {}, full);
  close(full);
  EXPECT_EQ(run.Status, 101);
  EXPECT_THAT(run.Stderr, MatchesRegex("Runtime error 101 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n"));
}

void FaultingHook(machine::Registers&) {
  // Offset 0x10000 is the first one past a 64 KiB segment, so the write faults while the interrupt
  // is being handled.
  machine::cpu::Write8(Machine::Current().ProgramDataSelector(), 0x10000, 0);
}

// Ticks, and once the timer runs puts a faulting handler behind its tick hook.
void FaultAfterStart(Machine& pc, const std::atomic<bool>& done) {
  while (!done) {
    // The vector differs from the BIOS's only while a hook is in. Once the program has restored
    // it, the faulting handler is not put back.
    if (pc.Vector(0x1C) != g_bios[2]) pc.SetVector(0x1C, pc.ProgramCode(&FaultingHook));
    pc.Interrupts().Tick();
    std::this_thread::yield();
  }
}

TEST(Driver, AFaultInAnInterruptHandlerEndsTheRunAsTheRunTimeSays) {
  DriverRun run = RunDriver(MachineConfig{}, FaultAfterStart);
  EXPECT_EQ(run.Status, 216);
  EXPECT_THAT(run.Stdout, MatchesRegex("Runtime error 216 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n"));
  // Fewer than 10,000 ticks shows that the fault ended the run and not the time limit.
  EXPECT_LT(devices::Timer->TickCount.load(), 10000);
}

}  // namespace
}  // namespace lifebench
