// SetView: this surface becomes a window onto a rectangle of another
// surface's memory (or of its own, to narrow a view).
#include "lifebench/graphics/surface/flat_access.h"
#include "lifebench/graphics/surface/surface.h"

namespace lifebench::graphics {

// A surface that owns a block stays as it is. So does one asked for an empty
// view (Width or Height 0, where MaxX or MaxY would be -1 and the row table
// would be filled past its end) or for a top row beyond the source's row
// table: such a call changes nothing.
void Surface::SetView(Surface& source, uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
  if (MemoryKind == kOwnedMemory) return;
  if (height > kMaxRows) height = kMaxRows;
  if (width == 0 || height == 0 || y >= kMaxRows) return;
  // Everything taken from the source is read before anything is written,
  // since the source may be this surface.
  uint16_t bytes_per_row = source.BytesPerRow;
  uint16_t rows_of_memory = source.Height;
  uint16_t selector = source.Selector;
  uint32_t base = x + source.RowOffset[y] + source.BaseOffset;

  MemoryKind = kBorrowedMemory;
  BytesPerRow = bytes_per_row;
  Height = rows_of_memory;
  MaxX = static_cast<int16_t>(width - 1);
  MaxY = static_cast<int16_t>(height - 1);
  Selector = selector;
  flat::FillRowOffsets(*this, BytesPerRow, height);
  BaseOffset = base;
}

}  // namespace lifebench::graphics
