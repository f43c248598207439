/*
 * Runs a faulting timer tick on another thread so that its stop is left carried, then checks that
 * the next drawing call throws the fault and leaves the surface all zero. The same drawing is made
 * again with nothing carried and must reach its pixels. A parameter table supplies the drawings,
 * which differ in span length, shape and whether they fill or copy.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <thread>

#include "lifebench/graphics/surface/surface.h"
#include "lifebench/machine/access/cpu.h"
#include "lifebench/machine/machine.h"
#include "support/machine_fixture.h"

namespace lifebench {
namespace {

using machine::Machine;
using machine::Registers;

void FaultingTick(Registers&) {
  // Offset 10000h is one past FFFFh, the last a 16-bit offset can reach, and the write there
  // raises the fault that becomes the stop.
  machine::cpu::Write8(Machine::Current().ProgramDataSelector(), 0x10000, 1);
}

// A fill or a copy into `s`; `source` holds colour 9 everywhere.
struct Drawing {
  const char* Name;
  // Has to colour pixel (4, 2) with 9, the one pixel checked after the second call.
  void (*Draw)(graphics::Surface& s, graphics::Surface& source);
};
void PrintTo(const Drawing& drawing, std::ostream* os) { *os << drawing.Name; }

// A fresh machine for each drawing, with a stop carried from the interrupt
// thread.
class CarriedStop : public testing_support::ManualClockTest,
                    public testing::WithParamInterface<Drawing> {};

// Every path of the span fills and of the copies takes the stop, once,
// before storing a byte.
TEST_P(CarriedStop, IsTakenBeforeAnythingIsStored) {
  graphics::Surface s, source;
  ASSERT_TRUE(s.Allocate(600, 8));
  ASSERT_TRUE(source.Allocate(600, 8));
  // Comes before the tick: this is a fill too, and could take the stop meant for the drawing under
  // test.
  source.Clear(9);
  pc.SetVector(0x08, pc.ProgramCode(&FaultingTick));
  pc.Interrupts().BeginProgram();
  // The join makes sure the tick has finished before this thread looks for its stop.
  std::thread([&] { pc.Interrupts().Tick(); }).join();
  ASSERT_TRUE(pc.Interrupts().StopCarried());
  EXPECT_THROW(GetParam().Draw(s, source), machine::ProtectionFault);
  EXPECT_FALSE(pc.Interrupts().StopCarried());
  // Points at the surface's live bytes, so the check after the second drawing can read through it
  // too.
  const uint8_t* bytes = machine::cpu::ReadRange(s.Selector, 0, 600 * 8);
  for (int i = 0; i < 600 * 8; ++i) ASSERT_EQ(bytes[i], 0) << i;
  GetParam().Draw(s, source);
  EXPECT_EQ(bytes[2 * 600 + 4], 9);
  s.Done();
  source.Done();
}

// Corners are inclusive: NarrowCopy puts a 3 x 2 block at (3, 1), which spans columns 3 to 5 and
// rows 1 to 2 and so covers (4, 2).
INSTANTIATE_TEST_SUITE_P(
    EveryPath, CarriedStop,
    testing::Values(
        Drawing{"ShortSpan",
                [](graphics::Surface& s, graphics::Surface&) { s.HLine(3, 40, 2, 9); }},
        Drawing{"LongSpan", [](graphics::Surface& s, graphics::Surface&) { s.HLine(0, 99, 2, 9); }},
        Drawing{"WideSpan",
                [](graphics::Surface& s, graphics::Surface&) { s.HLine(0, 599, 2, 9); }},
        Drawing{"Pixel",
                [](graphics::Surface& s, graphics::Surface&) { s.FillRect(4, 2, 4, 2, 9); }},
        Drawing{"ClippedRectangle",
                [](graphics::Surface& s, graphics::Surface&) { s.FillRect(-3, -1, 40, 7, 9); }},
        Drawing{"SmallRectangle",
                [](graphics::Surface& s, graphics::Surface&) { s.FillRect(3, 1, 5, 2, 9); }},
        Drawing{"ShortRows",
                [](graphics::Surface& s, graphics::Surface&) { s.FillRect(3, 0, 60, 7, 9); }},
        Drawing{"LongRows",
                [](graphics::Surface& s, graphics::Surface&) { s.FillRect(1, 0, 98, 7, 9); }},
        Drawing{"WholeRows",
                [](graphics::Surface& s, graphics::Surface&) { s.FillRect(0, 0, 599, 7, 9); }},
        Drawing{"PixelCopy", [](graphics::Surface& s,
                                graphics::Surface& from) { s.CopyRect(4, 2, from, 0, 0, 0, 0); }},
        Drawing{"NarrowCopy", [](graphics::Surface& s,
                                 graphics::Surface& from) { s.CopyRect(3, 1, from, 0, 0, 2, 1); }},
        Drawing{"WideCopy", [](graphics::Surface& s,
                               graphics::Surface& from) { s.CopyRect(0, 0, from, 0, 0, 99, 3); }},
        Drawing{"WholeRowsCopy",
                [](graphics::Surface& s, graphics::Surface& from) { s.CopySurface(from); }}),
    [](const testing::TestParamInfo<Drawing>& drawing) { return drawing.param.Name; });

}  // namespace
}  // namespace lifebench
