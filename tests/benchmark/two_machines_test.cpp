// Machines made one after another in one process: each starts as the first
// did, and the program on it starts from its variables' initial values, so
// the same run gives the same result.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>

#include "lifebench/benchmark/driver.h"
#include "lifebench/benchmark/life.h"
#include "lifebench/benchmark/random_cells.h"
#include "lifebench/devices/keyboard.h"
#include "lifebench/devices/timer.h"
#include "lifebench/graphics/display/graphics_module.h"
#include "lifebench/graphics/display/vbe.h"
#include "lifebench/machine/machine.h"
#include "lifebench/pmode/pmode_module.h"
#include "support/machine_fixture.h"

namespace lifebench {
namespace {

using machine::FarPointer;

// What the program's modules hold when its first statement runs.
struct ModuleStart {
  uint16_t LowMemSelector, VideoSelector;
  bool HasEdgeTable, TimerRunning, KeyboardInstalled, BiosKeyboard;
  int32_t TickCount;
  uint16_t Generations;
  auto Tie() const {
    return std::tie(LowMemSelector, VideoSelector, HasEdgeTable, TimerRunning, KeyboardInstalled,
                    BiosKeyboard, TickCount, Generations);
  }
  friend bool operator==(const ModuleStart& a, const ModuleStart& b) { return a.Tie() == b.Tie(); }
};

ModuleStart g_start;

// The driver's modules and set-up, then a fixed number of generations with
// three ticks of the manual clock after each; writes what it ended with.
void FixedRun() {
  g_start = {pmode::Services->LowMemSelector,
             graphics::Graphics->VideoSelector,
             graphics::Graphics->EdgeTable != nullptr,
             devices::Timer->TimerRunning,
             devices::Keyboard->KeyboardInstalled,
             devices::Keyboard->KeyAvailable == devices::BiosKeyAvailable,
             devices::Timer->TickCount.load(),
             driver::Program->Generations};
  driver::ProgramVariables& p = *driver::Program;
  p.Screen.Init();
  if (!p.Screen.InitMode(0x13)) rtl::Halt(1);
  for (graphics::Surface*& board : p.Board) {
    board = rtl::New<graphics::Surface>();
    if (!board->Allocate(64, 48)) rtl::Halt(2);
  }
  life::RandomFill(*p.Board[0]);
  devices::InstallKeyboard();
  devices::StartTimer(1000);
  machine::Machine& pc = machine::Machine::Current();
  for (int i = 0; i < 40; ++i) {
    ++p.Generations;
    life::NextGeneration(*p.Board[p.Current], *p.Board[p.Other]);
    driver::Swap(p.Current, p.Other);
    p.Screen.CopySurface(*p.Board[p.Current]);
    pc.Interrupts().Tick(3);
  }
  uint32_t live = 0;
  for (int16_t y = 0; y <= p.Board[p.Current]->MaxY; ++y)
    for (int16_t x = 0; x <= p.Board[p.Current]->MaxX; ++x)
      live += p.Board[p.Current]->GetPixel(x, y);
  devices::RemoveKeyboard();
  p.Screen.Done();
  for (graphics::Surface* board : p.Board) board->Done();
  rtl::WriteLine(std::to_string(p.Generations) + " " +
                 std::to_string(devices::Timer->TickCount.load()) + " " + std::to_string(live) +
                 " " + std::to_string(life::RandomCells->RandSeed));
}

struct MachineRun {
  // The machine as made, before the program starts.
  int Descriptors;
  uint16_t DataSelector;
  FarPointer Vectors[3];  // 08h, 09h, 1Ch
  FarPointer FirstProgramCode;
  // The program.
  ModuleStart Start;
  testing_support::ProgramResult Result;
};

MachineRun RunOnce() {
  MachineRun run{};
  auto configure = [&run](machine::Machine& pc) {
    pc.Interrupts().UseManualClock();
    pc.Clock().Fix({12, 34, 56, 78});
    run.Descriptors = pc.Descriptors().AllocatedCount();
    run.DataSelector = pc.ProgramDataSelector();
    run.Vectors[0] = pc.Vector(0x08);
    run.Vectors[1] = pc.Vector(0x09);
    run.Vectors[2] = pc.Vector(0x1C);
    run.FirstProgramCode = pc.ProgramCode(&graphics::BiosWindow);
  };
  run.Result = testing_support::RunProgram(driver::Modules(), FixedRun, configure);
  run.Start = g_start;
  return run;
}

TEST(TwoMachines, OneAfterAnotherStartAndRunTheSame) {
  MachineRun first = RunOnce();
  ASSERT_EQ(first.Result.Status, 0) << first.Result.Stdout;
  // The first run left its timer running, its selectors made and its module
  // variables changed; none of it may reach the second.
  MachineRun second = RunOnce();
  EXPECT_EQ(second.Descriptors, first.Descriptors);
  EXPECT_EQ(second.DataSelector, first.DataSelector);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(second.Vectors[i], first.Vectors[i]) << i;
  EXPECT_EQ(second.FirstProgramCode, first.FirstProgramCode);
  EXPECT_TRUE(second.Start == first.Start);
  EXPECT_NE(first.Start.VideoSelector, 0xA000) << "the start-up made it";
  EXPECT_FALSE(first.Start.TimerRunning);
  EXPECT_EQ(first.Start.Generations, 0);
  EXPECT_EQ(second.Result.Status, first.Result.Status);
  EXPECT_EQ(second.Result.Stdout, first.Result.Stdout);
  EXPECT_EQ(first.Result.Stdout.substr(0, 7), "40 120 ") << "every tick counted";
}

// Two programs on one machine: the second starts from the initial values too.
TEST(TwoMachines, ASecondProgramOnOneMachineStartsAfresh) {
  testing_support::CapturedFile out;
  machine::MachineConfig config;
  config.StdoutFd = out.Fd();
  machine::Machine pc(config);
  rtl::RuntimeSystem runtime(pc);
  pc.Interrupts().UseManualClock();
  pc.Clock().Fix({12, 34, 56, 78});
  ASSERT_EQ(runtime.Run(driver::Modules(), FixedRun), 0);
  ModuleStart first = g_start;
  ASSERT_EQ(runtime.Run(driver::Modules(), FixedRun), 0);
  EXPECT_TRUE(g_start == first);
  std::string text = out.Contents();
  size_t half = text.size() / 2;
  EXPECT_EQ(text.substr(0, half), text.substr(half));
}

}  // namespace
}  // namespace lifebench
