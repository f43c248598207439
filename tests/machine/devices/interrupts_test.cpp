/*
 * Checks the path of timer ticks and keyboard bytes from the devices through the interrupt vectors
 * to a program's handlers. The ManualInterrupts tests raise the interrupts themselves and look at
 * the result straight after the call; the InterruptThread tests run a whole program against the
 * real clock. Handlers report through globals, and an end of interrupt on port 0x20 lets the next
 * one in. A stop raised in a handler off the main flow is carried there and ends the run.
 */
#include "lifebench/machine/devices/interrupts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "lifebench/machine/access/cpu.h"
#include "lifebench/machine/devices/bios_timer.h"
#include "lifebench/machine/machine.h"
#include "lifebench/rtl/runtime.h"
#include "support/machine_fixture.h"

namespace lifebench {
namespace {

using machine::Machine;
using machine::Registers;
using testing_support::ManualClockTest;
using testing_support::RunProgram;

// Atomic because in the InterruptThread tests the handler runs beside the main flow; g_bytes is
// used only with the manual clock.
std::atomic<int> g_ticks{0};
std::vector<uint8_t> g_bytes;
bool g_acknowledge = true;

void CountTick(Registers&) {
  g_ticks.fetch_add(1);
  // The end of interrupt may let an owed tick in at once, so the tick is counted first.
  if (g_acknowledge) Machine::Current().Ports().Out(0x20, 0x20);
}

void ReadByte(Registers&) {
  // Takes one byte per interrupt and then acknowledges, which lets the next byte's interrupt
  // follow.
  g_bytes.push_back(Machine::Current().Ports().In(0x60));
  Machine::Current().Ports().Out(0x20, 0x20);
}

void ProgramTheTimer(Machine& pc, uint16_t divisor) {
  // Control word 0x36 selects counter 0, low byte then high byte, mode 3. The order of the two
  // writes matters: 11931 is 0x2E9B, sent as 0x9B and then 0x2E.
  pc.Ports().Out(0x43, 0x36);
  pc.Ports().Out(0x40, static_cast<uint8_t>(divisor));
  pc.Ports().Out(0x40, static_cast<uint8_t>(divisor >> 8));
}

class ManualInterrupts : public ManualClockTest {
 protected:
  // The globals outlive a test, so each test starts them afresh.
  void SetUp() override {
    g_ticks = 0;
    g_bytes.clear();
    g_acknowledge = true;
  }
};

TEST_F(ManualInterrupts, TicksRunThroughTheVectorOneAtATime) {
  pc.SetVector(0x08, pc.ProgramCode(&CountTick));
  pc.Interrupts().Tick(5);
  EXPECT_EQ(g_ticks, 5);
  EXPECT_EQ(pc.Interrupts().InService(), 0);
}

TEST_F(ManualInterrupts, AnIrqInServiceHoldsTheNextTickBackWithoutLosingIt) {
  g_acknowledge = false;
  pc.SetVector(0x08, pc.ProgramCode(&CountTick));
  pc.Interrupts().Tick(3);
  EXPECT_EQ(g_ticks, 1) << "no end of interrupt yet";
  EXPECT_EQ(pc.Interrupts().InService(), 1);
  g_acknowledge = true;
  // This write releases the second tick; its handler now acknowledges by itself and so releases
  // the third.
  pc.Ports().Out(0x20, 0x20);
  EXPECT_EQ(g_ticks, 3) << "the two held-back ticks follow the end of interrupt";
}

TEST_F(ManualInterrupts, KeyboardBytesArriveInOrderOnePerInterrupt) {
  pc.SetVector(0x09, pc.ProgramCode(&ReadByte));
  pc.Interrupts().KeyDown(0x1E);
  pc.Interrupts().KeyUp(0x1E);
  pc.Interrupts().KeyDown(0xE01C);  // grey Enter
  // Raw bytes join the same queue as the keys: a release has bit 7 set (0x1E, 0x9E) and a grey key
  // sends 0xE0 first, so seven bytes are expected.
  pc.Interrupts().PushScanCodes({0x1C, 0xE0, 0x9C});
  EXPECT_EQ(g_bytes, (std::vector<uint8_t>{0x1E, 0x9E, 0xE0, 0x1C, 0x1C, 0xE0, 0x9C}));
}

TEST_F(ManualInterrupts, TheBiosTickCountsInTheDataAreaAndRaisesTheHook) {
  pc.SetVector(0x1C, pc.ProgramCode(&CountTick));
  // CountTick stays silent here, so an empty InService() shows that the BIOS handler sent the end
  // of interrupt.
  g_acknowledge = false;  // the BIOS acknowledges
  pc.Interrupts().Tick(3);
  EXPECT_EQ(machine::BiosTickCount(pc), 3u);
  EXPECT_EQ(g_ticks, 3);
  EXPECT_EQ(pc.Interrupts().InService(), 0);
  // Midnight: the count starts again and the flag is set.
  uint32_t day = 0x1800B0 - 1;
  // Sets the tick count at 0x46C to the last value of the day; the next tick makes it 0 and sets
  // the flag at 0x470.
  std::memcpy(pc.Memory().Host(0x46C), &day, 4);
  pc.Interrupts().Tick();
  EXPECT_EQ(machine::BiosTickCount(pc), 0u);
  EXPECT_EQ(*pc.Memory().Host(0x470), 1);
}

TEST_F(ManualInterrupts, TheTimerRateFollowsTheDivisor) {
  ProgramTheTimer(pc, 11931);
  EXPECT_EQ(pc.Interrupts().TimerDivisor(), 11931u);
  EXPECT_EQ(pc.Interrupts().TimerMode(), 3);
  pc.SetVector(0x08, pc.ProgramCode(&CountTick));
  pc.Ports().Out(0x43, 0x30);  // one-shot mode: no periodic ticks
  pc.Interrupts().Tick(4);
  EXPECT_EQ(g_ticks, 0);
}

// A handler that faults on the interrupt thread.
void FaultingTick(Registers&) {
  // Offset 0x10000 lies beyond the limit of the program's data segment, so the write faults.
  machine::cpu::Write8(Machine::Current().ProgramDataSelector(), 0x10000, 1);
}
void HaltingTick(Registers&) { rtl::Halt(7); }

uint16_t g_divisor = 1193;
void SpinUntilStopped() {
  ProgramTheTimer(Machine::Current(), g_divisor);
  Machine::Current().SetVector(0x08, Machine::Current().ProgramCode(&FaultingTick));
  // A busy main flow that only moves memory: it meets the stop there.
  uint16_t ds = Machine::Current().ProgramDataSelector();
  auto start = std::chrono::steady_clock::now();
  // The loop has no exit of its own but the ten-second bound, which turns a stop that never
  // arrives into a printed line instead of a hang.
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
    machine::cpu::ReadRange(ds, 0, 16);
  rtl::WriteLine("not stopped");
}

TEST(InterruptThread, AFaultInAHandlerEndsTheRunOnTheMainFlow) {
  auto result = RunProgram({}, SpinUntilStopped);
  EXPECT_EQ(result.Status, 216);
  EXPECT_EQ(result.Stdout.rfind("Runtime error 216 at ", 0), 0u) << result.Stdout;
}

void IdleMainBody() {
  Machine& pc = Machine::Current();
  pc.SetVector(0x08, pc.ProgramCode(&HaltingTick));
  // Long enough for a tick at 18.2 Hz, one every 55 ms or so. The main flow touches no emulated
  // memory meanwhile, so the stop has to be picked up when the program ends.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

TEST(InterruptThread, AStopNotMetByTheMainFlowStillEndsTheRun) {
  auto result = RunProgram({}, IdleMainBody);
  EXPECT_EQ(result.Status, 7);
}

void WaitForTicks() {
  Machine& pc = Machine::Current();
  pc.SetVector(0x08, pc.ProgramCode(&CountTick));
  // Taken before the timer is programmed, so the measured time covers the whole ticking period and
  // the upper bound holds.
  auto start = std::chrono::steady_clock::now();
  ProgramTheTimer(pc, 1193);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  double elapsed_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  int ticks = g_ticks.load();
  // 1000.15 ticks a second of wall time; delivery may lag but never runs ahead.
  EXPECT_LE(ticks, elapsed_ms * 1.00015 + 1);
  // Allows 60 ms of lag: for exactly 200 ms, between 141 and 201 ticks pass.
  EXPECT_GE(ticks, (elapsed_ms - 60) * 1.00015);
}

TEST(InterruptThread, CounterZeroTicksAtItsRateOfWallTime) {
  g_ticks = 0;
  g_acknowledge = true;
  auto result = RunProgram({}, WaitForTicks);
  EXPECT_EQ(result.Status, 0);
}

TEST_F(ManualInterrupts, AStopOnAnotherThreadIsCarriedToTheMainFlow) {
  pc.SetVector(0x08, pc.ProgramCode(&FaultingTick));
  pc.Interrupts().BeginProgram();
  // Joined before the checks, so the fault has been caught and stored by then; the next memory
  // access on this thread throws it.
  std::thread([&] { pc.Interrupts().Tick(); }).join();
  EXPECT_TRUE(pc.Interrupts().StopCarried());
  EXPECT_THROW(machine::cpu::ReadRange(pc.ProgramDataSelector(), 0, 1), machine::ProtectionFault);
  EXPECT_FALSE(pc.Interrupts().StopCarried()) << "taken once";
  EXPECT_NO_THROW(machine::cpu::ReadRange(pc.ProgramDataSelector(), 0, 1));
}

}  // namespace
}  // namespace lifebench
