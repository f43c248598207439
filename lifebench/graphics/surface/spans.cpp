// Clear, HLine and VLine: whole rows and clipped spans.
#include <utility>

#include "lifebench/graphics/surface/flat_access.h"
#include "lifebench/graphics/surface/surface.h"
#include "lifebench/pmode/flat_memory.h"

namespace lifebench::graphics {

// Fills MaxX + 1 bytes of each row, leaving the bytes between MaxX + 1 and
// BytesPerRow alone, so a view clears exactly its rectangle.
void Surface::Clear(uint8_t colour) {
  if (MaxY < 0) return;
  uint32_t rows = static_cast<uint32_t>(MaxY) + 1;
  uint32_t width = static_cast<uint16_t>(MaxX + 1);
  if (width == 0) return;
  // Rows back to back make one fill. It is taken only when the whole range
  // can be written, so a surface reaching past its segment faults at the same
  // row as the row-by-row fill does.
  if (width == BytesPerRow && flat::CanWrite(Selector, BaseOffset, uint64_t{rows} * width)) {
    pmode::FillFlat(Selector, BaseOffset, rows * width, colour);
    return;
  }
  uint32_t offset = BaseOffset;
  for (uint32_t r = 0; r < rows; ++r, offset += BytesPerRow)
    pmode::FillFlat(Selector, offset, width, colour);
}

namespace {

// Every span HLine's quick test does not take: ends in either order or off
// the surface, or a row past the table.
[[gnu::noinline]] void FillAnySpan(const Surface& s, int16_t x1, int16_t x2, int16_t y,
                                   uint8_t colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (static_cast<uint16_t>(y) > s.MaxY) return;
  if (!ClipSpan(x1, x2, s.MaxX)) return;
  uint32_t start = flat::RowStart(s, static_cast<uint16_t>(y)) + static_cast<uint16_t>(x1);
  flat::FillSpan(s.Selector, start, static_cast<uint32_t>(x2 - x1 + 1), colour);
}

}  // namespace

// The usual span, 0 <= x1 <= x2 <= MaxX on a row of the table, takes one
// test of each end and goes straight to the stores; the others are sorted
// and clipped out of line.
void Surface::HLine(int16_t x1, int16_t x2, int16_t y, uint8_t colour) {
  auto first = static_cast<uint16_t>(x1), last = static_cast<uint16_t>(x2),
       row = static_cast<uint16_t>(y);
  if (first <= last && last <= MaxX && row <= MaxY && row < kMaxRows) [[likely]]
    return flat::FillSpan(Selector, BaseOffset + RowOffset[row] + first,
                          uint32_t{last} - first + 1u, colour);
  FillAnySpan(*this, x1, x2, y, colour);
}

void Surface::VLine(int16_t x, int16_t y1, int16_t y2, uint8_t colour) {
  if (y1 > y2) std::swap(y1, y2);
  if (static_cast<uint16_t>(x) > MaxX) return;
  if (!ClipSpan(y1, y2, MaxY)) return;
  uint32_t offset = flat::RowStart(*this, static_cast<uint16_t>(y1)) + static_cast<uint16_t>(x);
  auto count = static_cast<uint32_t>(y2 - y1 + 1);
  flat::PixelWriter pixels(Selector);
  // A column that lies wholly inside the segment is stored unchecked;
  // otherwise each pixel is checked, so a fault comes at the same pixel.
  if (pixels.CanWriteEvery(offset, BytesPerRow, count)) {
    uint8_t* p = pixels.WriteHost() + offset;
    for (uint32_t i = 0; i < count; ++i, p += BytesPerRow) *p = colour;
    return;
  }
  for (uint32_t i = 0; i < count; ++i, offset += BytesPerRow) pixels.Write8(offset, colour);
}

}  // namespace lifebench::graphics
