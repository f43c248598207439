/*
 * Drives the timer module on a manual clock, so ticks arrive only when a test calls Tick. The
 * module's handler on vector 08h counts each tick in TickCount and passes every ChainDivider-th
 * one to the handler it replaced. PreviousHandler stands in that place in the fixture's tests and
 * records the count it sees. The last test looks at the vectors and the divisor after the program
 * has ended.
 */
#include "lifebench/devices/timer.h"

#include <gtest/gtest.h>

#include <vector>

#include "lifebench/machine/devices/bios_timer.h"
#include "lifebench/machine/machine.h"
#include "lifebench/rtl/runtime.h"
#include "support/machine_fixture.h"

namespace lifebench {
namespace {

using machine::Machine;
using machine::Registers;
using testing_support::ManualClockTest;

std::vector<int32_t> g_chained;  // TickCount at each call of the previous handler
bool g_previous_acknowledges = true;

void PreviousHandler(Registers&) {
  g_chained.push_back(devices::Timer->TickCount.load());
  // Writing 20h to port 20h is the end-of-interrupt command; until it is sent, further timer ticks
  // are held back.
  if (g_previous_acknowledges) Machine::Current().Ports().Out(0x20, 0x20);
}

class Timer : public ManualClockTest {
 protected:
  void SetUp() override {
    devices::TimerStartup();
    g_chained.clear();
    g_previous_acknowledges = true;
    // This has to come before StartTimer, which saves the vector it finds as the handler to pass
    // ticks on to.
    pc.SetVector(0x08, pc.ProgramCode(&PreviousHandler));
  }
};

TEST(TimerRates, DividerAndDivisorFollowTheFrequency) {
  struct Case {
    int32_t Frequency;
    uint16_t ChainDivider;
    uint32_t Divisor;
  };
  // The divisor is 1193180 / frequency without its fraction: 1193180 / 100 gives 11931.
  // ChainDivider keeps the passed-on ticks near the BIOS rate of 18.2 a second: 1000 / 18.2 = 54.9
  // gives 55, and 100 / 18.2 = 5.49 gives 5.
  for (Case c : {Case{1000, 55, 1193}, Case{100, 5, 11931}, Case{19, 1, 1193180 / 19}}) {
    // Each case needs a new machine, because starting a timer that already runs changes nothing.
    Machine pc;
    rtl::RuntimeSystem runtime(pc);
    pc.Interrupts().UseManualClock();
    devices::TimerStartup();
    devices::StartTimer(c.Frequency);
    EXPECT_EQ(devices::Timer->ChainDivider, c.ChainDivider) << c.Frequency;
    EXPECT_EQ(pc.Interrupts().TimerDivisor(), c.Divisor) << c.Frequency;
    EXPECT_EQ(pc.Interrupts().TimerMode(), 3);
    pc.Interrupts().Tick(3);
    EXPECT_EQ(devices::Timer->TickCount.load(), 3) << "one count per tick, passed on or not";
    // At 19 Hz the divider is 1 and all three ticks reach the BIOS; the other cases need 5 or 55
    // ticks before the first is passed on.
    EXPECT_EQ(machine::BiosTickCount(pc), c.Frequency == 19 ? 3u : 0u);
    EXPECT_EQ(pc.Interrupts().InService(), 0);
  }
}

TEST_F(Timer, ThePreviousHandlerRunsOnEveryFiftyFifthTick) {
  devices::StartTimer(1000);
  devices::ResetTickCount();
  pc.Interrupts().Tick(170);
  // The recorded values show that a tick is counted before it is passed on. 170 = 3 x 55 + 5, so
  // ChainCount ends at 5.
  EXPECT_EQ(g_chained, (std::vector<int32_t>{55, 110, 165}));
  EXPECT_EQ(devices::Timer->TickCount.load(), 170);
  EXPECT_EQ(devices::Timer->ChainCount, 5);
}

TEST_F(Timer, AcknowledgesTheTicksItDoesNotPassOn) {
  g_previous_acknowledges = false;
  devices::StartTimer(1000);
  pc.Interrupts().Tick(54);
  EXPECT_EQ(devices::Timer->TickCount.load(), 54);
  EXPECT_EQ(pc.Interrupts().InService(), 0);
  pc.Interrupts().Tick();
  EXPECT_EQ(devices::Timer->TickCount.load(), 55);
  EXPECT_EQ(pc.Interrupts().InService(), 1) << "the 55th is the previous handler's to acknowledge";
  pc.Interrupts().Tick(3);
  EXPECT_EQ(devices::Timer->TickCount.load(), 55) << "held back until it does";
}

TEST_F(Timer, TheCountCarriesIntoItsHighHalf) {
  devices::StartTimer(1000);
  // One below the 16-bit limit: an increment of the low word without a carry would give 0.
  devices::Timer->TickCount.store(0xFFFF);
  pc.Interrupts().Tick();
  EXPECT_EQ(devices::Timer->TickCount.load(), 0x10000);
}

TEST_F(Timer, ASecondStartChangesNothing) {
  devices::StartTimer(1000);
  machine::FarPointer timer = pc.Vector(0x08), hook = pc.Vector(0x1C);
  pc.Interrupts().Tick(7);
  // If this call took effect, the divider would become 5 and the divisor 11931, and the saved
  // vector could become the timer's own handler, which would then pass ticks to itself.
  devices::StartTimer(100);
  EXPECT_EQ(devices::Timer->TickCount.load(), 7) << "the count is not cleared";
  EXPECT_EQ(devices::Timer->ChainDivider, 55);
  EXPECT_EQ(pc.Interrupts().TimerDivisor(), 1193u);
  EXPECT_EQ(pc.Vector(0x08), timer);
  EXPECT_EQ(pc.Vector(0x1C), hook);
  EXPECT_EQ(devices::Timer->OldTimerVector, pc.ProgramCode(&PreviousHandler));
}

// What the end of the program leaves, seen from an exit procedure registered
// before the timer's.
struct Leftover {
  machine::FarPointer Timer, Hook;
  uint32_t Divisor = 0;
};
Leftover g_leftover;
machine::FarPointer g_saved_exit, g_bios_timer, g_bios_hook;

void RecordLeftover(Registers&) {
  // Puts the earlier exit procedure back so that the rest of the chain still runs.
  rtl::SetExitProc(g_saved_exit);
  Machine& pc = Machine::Current();
  g_leftover = {pc.Vector(0x08), pc.Vector(0x1C), pc.Interrupts().TimerDivisor()};
}
void RecordingModule() {
  Machine& pc = Machine::Current();
  g_bios_timer = pc.Vector(0x08);
  g_bios_hook = pc.Vector(0x1C);
  // Exit procedures run latest first. This module starts before TimerStartup, so its procedure
  // runs after the timer has cleaned up.
  g_saved_exit = rtl::GetExitProc();
  rtl::SetExitProc(pc.ProgramCode(&RecordLeftover));
}

TEST(TimerExit, PutsTheVectorsAndTheRateBackAtTheEndEvenAfterAnError) {
  for (bool fail : {false, true}) {
    g_leftover = {};
    // The unary plus turns each lambda into a plain function pointer, which gives both arms of the
    // conditional the same type.
    auto result = testing_support::RunProgram(
        {RecordingModule, devices::TimerStartup},
        fail ? +[] {
          devices::StartTimer(1000);
          Machine::Current().Interrupts().Tick(3);
          rtl::RunError(203);
        }
             : +[] {
                 devices::StartTimer(1000);
                 Machine::Current().Interrupts().Tick(3);
               },
        [](Machine& pc) { pc.Interrupts().UseManualClock(); });
    EXPECT_EQ(result.Status, fail ? 203 : 0);
    EXPECT_EQ(g_leftover.Timer, g_bios_timer) << fail;
    EXPECT_EQ(g_leftover.Hook, g_bios_hook) << fail;
    // The full 16-bit count, which gives the BIOS rate: 1193180 / 65536 = 18.2 ticks a second.
    EXPECT_EQ(g_leftover.Divisor, 65536u) << fail;
    EXPECT_FALSE(devices::Timer->TimerRunning);
  }
}

}  // namespace
}  // namespace lifebench
