#include <gtest/gtest.h>

#include <thread>

#include "lifebench/graphics/surface/surface.h"
#include "lifebench/machine/cpu.h"
#include "lifebench/machine/machine.h"
#include "support/machine_fixture.h"

namespace {

using machine::Machine;
using machine::Registers;

void FaultingTick(Registers&) {
  machine::cpu::Write8(Machine::Current().ProgramDataSelector(), 0x10000, 1);
}

struct SpanFill {
  const char* Name;
  void (*Draw)(graphics::Surface&);
};

// A fresh machine for each fill, with a stop carried from the interrupt thread.
class CarriedStop : public testing_support::ManualClockTest,
                    public testing::WithParamInterface<SpanFill> {};

// Every path of the span fills takes the stop, once, before storing a byte.
TEST_P(CarriedStop, IsTakenByASpanFillBeforeItStoresAnything) {
  graphics::Surface s;
  ASSERT_TRUE(s.Allocate(600, 8));
  pc.SetVector(0x08, pc.ProgramCode(&FaultingTick));
  pc.Interrupts().BeginProgram();
  std::thread([&] { pc.Interrupts().Tick(); }).join();
  ASSERT_TRUE(pc.Interrupts().StopCarried());
  EXPECT_THROW(GetParam().Draw(s), machine::ProtectionFault);
  EXPECT_FALSE(pc.Interrupts().StopCarried());
  const uint8_t* bytes = machine::cpu::ReadRange(s.Selector, 0, 600 * 8);
  for (int i = 0; i < 600 * 8; ++i) ASSERT_EQ(bytes[i], 0) << i;
  GetParam().Draw(s);
  EXPECT_EQ(bytes[2 * 600 + 4], 9);
  s.Done();
}

INSTANTIATE_TEST_SUITE_P(
    EveryPath, CarriedStop,
    testing::Values(
        SpanFill{"ShortSpan", [](graphics::Surface& s) { s.HLine(3, 40, 2, 9); }},
        SpanFill{"LongSpan", [](graphics::Surface& s) { s.HLine(0, 99, 2, 9); }},
        SpanFill{"WideSpan", [](graphics::Surface& s) { s.HLine(0, 599, 2, 9); }},
        SpanFill{"SmallRectangle", [](graphics::Surface& s) { s.FillRect(3, 1, 5, 2, 9); }},
        SpanFill{"ShortRows", [](graphics::Surface& s) { s.FillRect(3, 0, 60, 7, 9); }},
        SpanFill{"LongRows", [](graphics::Surface& s) { s.FillRect(1, 0, 98, 7, 9); }},
        SpanFill{"WholeRows", [](graphics::Surface& s) { s.FillRect(0, 0, 599, 7, 9); }}),
    [](const testing::TestParamInfo<SpanFill>& fill) { return fill.param.Name; });

}  // namespace
