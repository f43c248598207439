/*
 * Checks the three parts behind the timer interrupt, each without a machine or a thread: the
 * controller that picks which IRQ may run, the timer that assembles its divisor from port writes,
 * and the schedule that turns a divisor into deadlines. Time is passed in as a value, so nothing
 * here waits.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "lifebench/machine/devices/pic.h"
#include "lifebench/machine/devices/pit.h"
#include "lifebench/machine/devices/tick_schedule.h"

namespace lifebench {
namespace {

using machine::InterruptController;
using machine::IntervalTimer;
using machine::TickSchedule;

TEST(InterruptController, HoldsAnIrqAndLowerPrioritiesWhileInService) {
  InterruptController pic;
  pic.Request(1);
  pic.Request(0);
  EXPECT_EQ(pic.Deliverable(), 0) << "IRQ 0 has the highest priority";
  pic.Acknowledge(0);
  EXPECT_EQ(pic.Deliverable(), -1) << "IRQ 1 waits behind IRQ 0 in service";
  // A request made while the same IRQ is in service is kept, and becomes deliverable after the end
  // of interrupt below.
  pic.Request(0);
  EXPECT_EQ(pic.Deliverable(), -1) << "so does IRQ 0 itself";
  pic.WriteCommand(InterruptController::kEndOfInterrupt);
  EXPECT_EQ(pic.Deliverable(), 0);
  pic.Acknowledge(0);
  pic.WriteCommand(0x60);  // specific EOI of IRQ 0
  EXPECT_EQ(pic.InService(), 0);
  EXPECT_EQ(pic.Deliverable(), 1);
  pic.Acknowledge(1);
  pic.Request(0);
  EXPECT_EQ(pic.Deliverable(), 0) << "a higher priority goes ahead of one in service";
  pic.WriteMask(0xFF);
  EXPECT_EQ(pic.Deliverable(), -1) << "masked";
}

TEST(InterruptController, NonSpecificEndOfInterruptEndsTheHighestInService) {
  InterruptController pic;
  // IRQ 1 must be taken first: with IRQ 0 in service it would be held back, and the two could not
  // nest.
  pic.Request(1);
  pic.Acknowledge(1);
  pic.Request(0);
  pic.Acknowledge(0);
  pic.WriteCommand(0x20);
  // One bit per IRQ: IRQ 0 has ended, bit 1 remains.
  EXPECT_EQ(pic.InService(), 0b10);
  pic.WriteCommand(0x20);
  EXPECT_EQ(pic.InService(), 0);
  pic.WriteCommand(0x20);  // nothing in service: nothing happens
  EXPECT_EQ(pic.InService(), 0);
}

TEST(IntervalTimer, TakesTheModeThreeControlWordThenLowAndHighByte) {
  IntervalTimer pit;
  EXPECT_EQ(pit.Divisor(), 65536u) << "the BIOS's 18.2 Hz";
  pit.WriteControl(0x36);  // counter 0, low then high, mode 3, binary
  // Returns true only when the high byte completes the pair: 0x04A9 is 1193.
  EXPECT_FALSE(pit.WriteCounter0(0xA9));
  EXPECT_TRUE(pit.WriteCounter0(0x04));
  EXPECT_EQ(pit.Divisor(), 1193u);
  EXPECT_EQ(pit.Mode(), 3);
  EXPECT_TRUE(pit.Periodic());
  pit.WriteControl(0x36);
  // A divisor of 0 stands for 65536, which 16 bits cannot hold.
  pit.WriteCounter0(0);
  pit.WriteCounter0(0);
  EXPECT_EQ(pit.Divisor(), 65536u);
  pit.WriteControl(0x76);  // counter 1: not ours
  EXPECT_FALSE(pit.WriteCounter0(0x10));
  pit.WriteControl(0x30);  // mode 0 is one-shot
  EXPECT_FALSE(pit.Periodic());
}

TEST(TickSchedule, DeadlinesAreAbsoluteSoLateWakeUpsCatchUpWithoutDrift) {
  using std::chrono::nanoseconds;
  TickSchedule schedule;
  TickSchedule::Clock::time_point t0{};
  schedule.Restart(1193, t0);
  // The exact period is 999,849.1 ns; rounding up keeps a tick from being collected before it is
  // due.
  EXPECT_EQ(schedule.NextDeadline() - t0, nanoseconds(999'850)) << "1193 / 1193180 s, rounded up";
  EXPECT_EQ(schedule.Collect(t0 + nanoseconds(999'849)), 0u);
  EXPECT_EQ(schedule.Collect(t0 + nanoseconds(999'850)), 1u);
  // Asleep until 10 s: every tick of it is owed at once (10,001.5 ticks).
  EXPECT_EQ(schedule.Collect(t0 + std::chrono::seconds(10)), 10000u);
  EXPECT_EQ(schedule.Collect(t0 + std::chrono::seconds(10)), 0u);
  // After an hour the deadlines still fall on k x 1193 input cycles.
  uint64_t total = 10001 + schedule.Collect(t0 + std::chrono::hours(1));
  // 3,600,543 ticks. Adding up the rounded period of 999,850 ns instead would give 3,600,540,
  // three too few after one hour.
  EXPECT_EQ(total, 3600ull * 1193180 / 1193);
}

}  // namespace
}  // namespace lifebench
