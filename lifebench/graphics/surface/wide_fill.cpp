#include "lifebench/graphics/surface/wide_fill.h"

#include <cstring>

#include "lifebench/graphics/surface/wide_units.h"
#include "lifebench/machine/cpu.h"

namespace graphics::flat {
namespace {

// A unit is one store where the processor has 64-byte stores, two or four
// otherwise; between the two ends no unit crosses a line.
inline void StoreUnits(uint8_t* p, uint32_t count, uint8_t value) {
  Unit64 unit = Unit64{} + value;
  uint8_t* last = p + count - 64;
  std::memcpy(p, &unit, 64);
  auto* q = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(p) + 64) & ~uintptr_t{63});
  for (; q < last; q += 64) *reinterpret_cast<Unit64*>(q) = unit;
  std::memcpy(last, &unit, 64);
}

// Out of line, so FillLongSpan keeps nothing live across a call and saves
// no registers; WriteRange takes the stop.
[[gnu::noinline, gnu::cold]] void FillLongSpanAfterStop(uint16_t selector, uint32_t offset,
                                                        uint32_t count, uint8_t value) {
  StoreUnits(machine::cpu::WriteRange(selector, offset, count), count, value);
}

}  // namespace

LIFEBENCH_WIDEST_UNITS void FillLongSpan(uint16_t selector, uint32_t offset, uint32_t count,
                                         uint8_t value) {
  if (machine::cpu::StopWaiting()) [[unlikely]]
    return FillLongSpanAfterStop(selector, offset, count, value);
  StoreUnits(machine::cpu::WriteRangeOnceStopChecked(selector, offset, count), count, value);
}

}  // namespace graphics::flat
