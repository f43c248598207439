// A row of 64 bytes or more moves in 32-byte units: an unaligned unit at
// each end, aligned target units between, four loads ahead of their stores
// where the row has room. Rows of a few hundred bytes go faster so than
// through a call of memcpy each.
#include "lifebench/graphics/surface/row_moves.h"

#include <cstring>

#include "lifebench/graphics/surface/flat_access.h"
#include "lifebench/graphics/surface/wide_units.h"

namespace lifebench::graphics::flat {
namespace {

// The units go by reference: passed or returned by value, a vector type
// would take a different calling convention in each clone.
inline void Load(Unit32& unit, const uint8_t* p) { std::memcpy(&unit, p, 32); }
inline void StoreAligned(uint8_t* p, const Unit32& unit) { *reinterpret_cast<Unit32*>(p) = unit; }

inline void MoveWideRow(uint8_t* t, const uint8_t* f, uint32_t width) {
  Unit32 head, tail, a, b, c, d;
  Load(head, f);
  Load(tail, f + width - 32);
  auto k = static_cast<uint32_t>(32 - (reinterpret_cast<uintptr_t>(t) & 31));
  for (; k + 128 < width; k += 128) {
    Load(a, f + k);
    Load(b, f + k + 32);
    Load(c, f + k + 64);
    Load(d, f + k + 96);
    StoreAligned(t + k, a);
    StoreAligned(t + k + 32, b);
    StoreAligned(t + k + 64, c);
    StoreAligned(t + k + 96, d);
  }
  for (; k + 32 < width; k += 32) {
    Load(a, f + k);
    StoreAligned(t + k, a);
  }
  std::memcpy(t, &head, 32);
  std::memcpy(t + width - 32, &tail, 32);
}

}  // namespace

LIFEBENCH_WIDEST_UNITS bool RowOffsetsBackToBack(const uint32_t* rows, uint32_t count,
                                                 uint32_t width) {
  uint32_t gaps = 0;
  for (uint32_t i = 1; i < count; ++i) gaps |= rows[i] - rows[i - 1] - width;
  return gaps == 0;
}

LIFEBENCH_WIDE_UNITS uint32_t MoveRowsWhileInside(const RowSide<const uint8_t>& source,
                                                  const RowSide<uint8_t>& target, uint32_t count,
                                                  uint16_t width) {
  // Copies kept in registers: the stores below may alias the callers' records.
  const RowSide<const uint8_t> from_side = source;
  const RowSide<uint8_t> to_side = target;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t from = from_side.Rows[i] + from_side.Add;
    uint32_t to = to_side.Rows[i] + to_side.Add;
    if (uint64_t{from} + width > from_side.End || uint64_t{to} + width > to_side.End) return i;
    const uint8_t* f = from_side.Host + from;
    uint8_t* t = to_side.Host + to;
    if (!Disjoint(f, t, width)) return i;
    if (width < 64)
      std::memcpy(t, f, width);
    else
      MoveWideRow(t, f, width);
  }
  return count;
}

}  // namespace lifebench::graphics::flat
