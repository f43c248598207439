// A 6-byte pointer into flat memory: a 32-bit offset, then a 16-bit selector.
#pragma once

#include <cstdint>

namespace pmode {

struct FlatPointer {
  uint32_t Offset = 0;
  uint16_t Selector = 0;
};

}  // namespace pmode
