/// @file
/// A 6-byte pointer into flat memory: a 32-bit offset, then a 16-bit selector.
#pragma once

#include <cstdint>

namespace lifebench::pmode {

/// Where a buffer lies: an offset in the segment of a selector. Buffers of
/// more than 64 KB are reached through one selector with 32-bit offsets.
struct FlatPointer {
  uint32_t Offset = 0;    ///< offset in the segment
  uint16_t Selector = 0;  ///< the segment's selector; 0 is none
};

}  // namespace lifebench::pmode
