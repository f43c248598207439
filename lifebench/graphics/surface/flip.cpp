// FlipHorizontal: every row mirrored left to right in place.
#include <algorithm>

#include "lifebench/graphics/surface/flat_access.h"
#include "lifebench/graphics/surface/surface.h"

namespace lifebench::graphics {

// Column i changes place with column MaxX - i; the middle pixel of an odd
// width stays.
void Surface::FlipHorizontal() {
  if (MaxY < 0) return;
  uint32_t rows = static_cast<uint32_t>(MaxY) + 1;
  uint32_t width = static_cast<uint16_t>(MaxX + 1);
  if (width < 2) return;
  uint32_t offset = BaseOffset;
  for (uint32_t r = 0; r < rows; ++r, offset += BytesPerRow) {
    if (flat::CanRead(Selector, offset, width) && flat::CanWrite(Selector, offset, width)) {
      uint8_t* row = machine::cpu::WriteRange(Selector, offset, width);
      std::reverse(row, row + width);
      continue;
    }
    for (uint32_t i = 0, j = width - 1; i < j; ++i, --j) {
      uint8_t left = machine::cpu::Read8(Selector, offset + i);
      uint8_t right = machine::cpu::Read8(Selector, offset + j);
      machine::cpu::Write8(Selector, offset + i, right);
      machine::cpu::Write8(Selector, offset + j, left);
    }
  }
}

}  // namespace lifebench::graphics
