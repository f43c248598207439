// Runs of rows: whether a surface's rows lie back to back, and row copies
// between two segments whose limits are read once for a whole run of rows,
// for the copies and fills of whole surfaces and rectangles.
#pragma once

#include <cstdint>

#include "lifebench/graphics/surface/surface.h"

namespace lifebench::graphics::flat {

// True when the `count` row offsets at `rows` follow one another with no
// gap, each `width` bytes long. One pass with no early exit, each offset
// against the one before it through one pointer, in a clone per processor
// level: the loop compiles to vector compares as wide as the level's.
bool RowOffsetsBackToBack(const uint32_t* rows, uint32_t count, uint32_t width);

// True when `count` rows from `first` follow one another with no gap, each
// `width` bytes long.
inline bool BackToBack(const Surface& s, uint32_t first, uint32_t count, uint32_t width) {
  if (first + count > kMaxRows) return false;
  return RowOffsetsBackToBack(&s.RowOffset[first], count, width);
}

// Copies `count` rows of `width` bytes (64 or more), row i from
// from + i * from_pitch to to + i * to_pitch: host ranges already checked
// that do not overlap.
void MoveEvenRows(uint8_t* to, uint32_t to_pitch, const uint8_t* from, uint32_t from_pitch,
                  uint32_t count, uint32_t width);

// One side of a run of rows: row i lies at offset Rows[i] + Add (modulo
// 2^32) of a segment whose bytes start at Host and end before End.
template <class Byte>
struct RowSide {
  Byte* Host;
  uint64_t End;
  const uint32_t* Rows;
  uint32_t Add;
};

// Copies rows 0, 1, ... of `width` bytes from `source` to `target` as long
// as a row lies inside both ends and its two ranges do not overlap; returns
// how many it copied, at most `count`. The row it stopped at is left to the
// caller's own checked path, which faults there or moves overlapping bytes
// as a block move does.
uint32_t MoveRowsWhileInside(const RowSide<const uint8_t>& source, const RowSide<uint8_t>& target,
                             uint32_t count, uint16_t width);

}  // namespace lifebench::graphics::flat
