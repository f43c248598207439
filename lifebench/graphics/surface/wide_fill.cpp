/*
 * Fills spans of more than 64 bytes in a selector's memory with one byte value. FillLongSpan goes
 * through a pointer that its first call sets to the clone for the processor's level, and that
 * clone stores 64-byte units. FillHugeSpan has no clones and hands the whole span to memset. Both
 * ask StopWaiting first: normally the range comes from WriteRangeOnceStopChecked, and with a stop
 * waiting a cold function goes through WriteRange instead.
 */
#include "lifebench/graphics/surface/wide_fill.h"

#include <cstring>

#include "lifebench/graphics/surface/wide_units.h"
#include "lifebench/machine/access/cpu.h"

namespace lifebench::graphics::flat {
namespace {

// Out of line, so FillLongSpan keeps nothing live across a call and saves
// no registers; WriteRange takes the stop.
[[gnu::noinline, gnu::cold]] void FillLongSpanAfterStop(uint16_t selector, uint32_t offset,
                                                        uint32_t count, uint8_t value) {
  StoreUnits<64, Lane16>(machine::cpu::WriteRange(selector, offset, count), count, value);
}

template <class Lane>
LIFEBENCH_CLONE_BODY void FillLongSpanWith(uint16_t selector, uint32_t offset, uint32_t count,
                                           uint8_t value) {
  // This test has to come before WriteRangeOnceStopChecked below, which relies on the caller
  // having looked for a stop.
  if (machine::cpu::StopWaiting()) [[unlikely]]
    return FillLongSpanAfterStop(selector, offset, count, value);
  // StoreUnits needs a count of at least 64, since its last unit starts at count - 64. For 100
  // bytes the end units cover 0 to 63 and 36 to 99, and their overlap is harmless because both
  // store the same value.
  StoreUnits<64, Lane>(machine::cpu::WriteRangeOnceStopChecked(selector, offset, count), count,
                       value);
}

void FillLongSpanBaseline(uint16_t selector, uint32_t offset, uint32_t count, uint8_t value) {
  FillLongSpanWith<Lane16>(selector, offset, count, value);
}
LIFEBENCH_FOR_V3 void FillLongSpanV3(uint16_t selector, uint32_t offset, uint32_t count,
                                     uint8_t value) {
  FillLongSpanWith<Lane32>(selector, offset, count, value);
}
LIFEBENCH_FOR_V4 void FillLongSpanV4(uint16_t selector, uint32_t offset, uint32_t count,
                                     uint8_t value) {
  FillLongSpanWith<Lane64>(selector, offset, count, value);
}

// Out of line for the same reason, for FillHugeSpan.
[[gnu::noinline, gnu::cold]] void FillHugeSpanAfterStop(uint16_t selector, uint32_t offset,
                                                        uint32_t count, uint8_t value) {
  std::memset(machine::cpu::WriteRange(selector, offset, count), value, count);
}

// Indexed by DispatchLevel(), so the order must follow the levels. The second level repeats the
// baseline clone, as both work in 16-byte lanes.
constexpr std::array kFillLongSpanClones{&FillLongSpanBaseline, &FillLongSpanBaseline,
                                         &FillLongSpanV3, &FillLongSpanV4};

}  // namespace

void FillHugeSpan(uint16_t selector, uint32_t offset, uint32_t count, uint8_t value) {
  if (machine::cpu::StopWaiting()) [[unlikely]]
    return FillHugeSpanAfterStop(selector, offset, count, value);
  std::memset(machine::cpu::WriteRangeOnceStopChecked(selector, offset, count), value, count);
}

void FillLongSpan(uint16_t selector, uint32_t offset, uint32_t count, uint8_t value) {
  Dispatch<kFillLongSpanClones>::Call(selector, offset, count, value);
}

}  // namespace lifebench::graphics::flat
