#include "lifebench/graphics/surface/wide_fill.h"

#include "lifebench/graphics/surface/wide_units.h"
#include "lifebench/machine/cpu.h"

namespace lifebench::graphics::flat {
namespace {

// Out of line, so FillLongSpan keeps nothing live across a call and saves
// no registers; WriteRange takes the stop.
[[gnu::noinline, gnu::cold]] void FillLongSpanAfterStop(uint16_t selector, uint32_t offset,
                                                        uint32_t count, uint8_t value) {
  StoreUnits<Unit64>(machine::cpu::WriteRange(selector, offset, count), count, value);
}

}  // namespace

LIFEBENCH_WIDEST_UNITS void FillLongSpan(uint16_t selector, uint32_t offset, uint32_t count,
                                         uint8_t value) {
  if (machine::cpu::StopWaiting()) [[unlikely]]
    return FillLongSpanAfterStop(selector, offset, count, value);
  StoreUnits<Unit64>(machine::cpu::WriteRangeOnceStopChecked(selector, offset, count), count,
                     value);
}

}  // namespace lifebench::graphics::flat
