// A row of 64 bytes or more moves in 32-byte units: an unaligned unit at
// each end, aligned target units between, four loads ahead of their stores
// where the row has room. Rows of a few hundred bytes go faster so than
// through a call of memcpy each.
#include "lifebench/graphics/surface/row_moves.h"

#include <cstring>
#include <type_traits>

#include "lifebench/graphics/surface/flat_access.h"
#include "lifebench/graphics/surface/wide_units.h"

namespace lifebench::graphics::flat {
namespace {

// A row of at least 32 bytes, its two end units loaded first.
template <class Lane>
LIFEBENCH_CLONE_BODY void MoveWideRow(uint8_t* t, const uint8_t* f, uint32_t width) {
  Units<32, Lane> head, tail, a, b, c, d;
  head.Load(f);
  tail.Load(f + width - 32);
  auto k = static_cast<uint32_t>(32 - (reinterpret_cast<uintptr_t>(t) & 31));
  for (; k + 128 < width; k += 128) {
    a.Load(f + k);
    b.Load(f + k + 32);
    c.Load(f + k + 64);
    d.Load(f + k + 96);
    a.Store(t + k);
    b.Store(t + k + 32);
    c.Store(t + k + 64);
    d.Store(t + k + 96);
  }
  for (; k + 32 < width; k += 32) {
    a.Load(f + k);
    a.Store(t + k);
  }
  head.Store(t);
  tail.Store(t + width - 32);
}

LIFEBENCH_CLONE_BODY bool RowOffsetsBackToBackWith(const uint32_t* rows, uint32_t count,
                                                   uint32_t width) {
  uint32_t gaps = 0;
  for (uint32_t i = 1; i < count; ++i) gaps |= rows[i] - rows[i - 1] - width;
  return gaps == 0;
}

bool RowOffsetsBackToBackBaseline(const uint32_t* rows, uint32_t count, uint32_t width) {
  return RowOffsetsBackToBackWith(rows, count, width);
}
LIFEBENCH_FOR_V3 bool RowOffsetsBackToBackV3(const uint32_t* rows, uint32_t count, uint32_t width) {
  return RowOffsetsBackToBackWith(rows, count, width);
}
LIFEBENCH_FOR_V4 bool RowOffsetsBackToBackV4(const uint32_t* rows, uint32_t count, uint32_t width) {
  return RowOffsetsBackToBackWith(rows, count, width);
}

constexpr std::array kRowOffsetsBackToBackClones{&RowOffsetsBackToBackBaseline,
                                                 &RowOffsetsBackToBackBaseline,
                                                 &RowOffsetsBackToBackV3, &RowOffsetsBackToBackV4};

// Rows whose checks were made once for all of them: nothing between the
// moves but the two pitches added. Lane void: a call of memcpy a row.
template <class Lane>
LIFEBENCH_CLONE_BODY void MoveEvenRowsWith(uint8_t* to, uint32_t to_pitch, const uint8_t* from,
                                           uint32_t from_pitch, uint32_t count, uint32_t width) {
  for (uint32_t i = 0; i < count; ++i, to += to_pitch, from += from_pitch) {
    if constexpr (std::is_void_v<Lane>)
      std::memcpy(to, from, width);
    else
      MoveWideRow<Lane>(to, from, width);
  }
}

// The baseline's 16-byte units beat memcpy on rows of a few hundred bytes
// (320 x 200 rectangles against pixman: 1.09-1.12 with the units, 0.96-1.00
// with memcpy); on longer rows memcpy, which takes AVX2 where the processor
// has it whatever the library's level, is as fast or faster.
constexpr uint32_t kBaselineUnitsBelow = 512;

void MoveEvenRowsBaseline(uint8_t* to, uint32_t to_pitch, const uint8_t* from, uint32_t from_pitch,
                          uint32_t count, uint32_t width) {
  if (width < kBaselineUnitsBelow)
    return MoveEvenRowsWith<Lane16>(to, to_pitch, from, from_pitch, count, width);
  MoveEvenRowsWith<void>(to, to_pitch, from, from_pitch, count, width);
}
// With AVX2 the 32-byte units match or beat memcpy at every width measured
// (1280 x 1024 rectangles against pixman: 0.99-1.02 with the units,
// 0.98-0.995 with memcpy).
LIFEBENCH_FOR_V3 void MoveEvenRowsV3(uint8_t* to, uint32_t to_pitch, const uint8_t* from,
                                     uint32_t from_pitch, uint32_t count, uint32_t width) {
  MoveEvenRowsWith<Lane32>(to, to_pitch, from, from_pitch, count, width);
}

constexpr std::array kMoveEvenRowsClones{&MoveEvenRowsBaseline, &MoveEvenRowsBaseline,
                                         &MoveEvenRowsV3, &MoveEvenRowsV3};

template <class Lane>
LIFEBENCH_CLONE_BODY uint32_t MoveRowsWhileInsideWith(const RowSide<const uint8_t>& source,
                                                      const RowSide<uint8_t>& target,
                                                      uint32_t count, uint16_t width) {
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
      MoveWideRow<Lane>(t, f, width);
  }
  return count;
}

uint32_t MoveRowsWhileInsideBaseline(const RowSide<const uint8_t>& source,
                                     const RowSide<uint8_t>& target, uint32_t count,
                                     uint16_t width) {
  return MoveRowsWhileInsideWith<Lane16>(source, target, count, width);
}
LIFEBENCH_FOR_V3 uint32_t MoveRowsWhileInsideV3(const RowSide<const uint8_t>& source,
                                                const RowSide<uint8_t>& target, uint32_t count,
                                                uint16_t width) {
  return MoveRowsWhileInsideWith<Lane32>(source, target, count, width);
}

constexpr std::array kMoveRowsWhileInsideClones{&MoveRowsWhileInsideBaseline,
                                                &MoveRowsWhileInsideBaseline,
                                                &MoveRowsWhileInsideV3, &MoveRowsWhileInsideV3};

}  // namespace

bool RowOffsetsBackToBack(const uint32_t* rows, uint32_t count, uint32_t width) {
  return Dispatch<kRowOffsetsBackToBackClones>::Call(rows, count, width);
}

void MoveEvenRows(uint8_t* to, uint32_t to_pitch, const uint8_t* from, uint32_t from_pitch,
                  uint32_t count, uint32_t width) {
  Dispatch<kMoveEvenRowsClones>::Call(to, to_pitch, from, from_pitch, count, width);
}

uint32_t MoveRowsWhileInside(const RowSide<const uint8_t>& source, const RowSide<uint8_t>& target,
                             uint32_t count, uint16_t width) {
  return Dispatch<kMoveRowsWhileInsideClones>::Call(source, target, count, width);
}

}  // namespace lifebench::graphics::flat
