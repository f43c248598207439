// FlipHorizontal and FlipVertical: the surface mirrored in place.
//
// Flat memory is moved through host pointers, a row range checked once; a
// row past the segment's limit is moved byte by byte, and faults there as
// any access past a limit does. A surface in the VGA window is read and
// written pixel by pixel through its own GetPixel and PutPixel, since only
// the screen knows which bank the window shows.
#include <algorithm>
#include <vector>

#include "lifebench/graphics/display/graphics_module.h"
#include "lifebench/graphics/surface/flat_access.h"
#include "lifebench/graphics/surface/surface.h"

namespace lifebench::graphics {
namespace {

bool InWindow(const Surface& s) { return s.Selector == Graphics->VideoSelector; }

// Row y through the surface's own pixel operations.
void ReadRow(Surface& s, int16_t y, std::vector<uint8_t>& row) {
  for (size_t x = 0; x < row.size(); ++x) row[x] = s.GetPixel(static_cast<int16_t>(x), y);
}
void WriteRow(Surface& s, int16_t y, const std::vector<uint8_t>& row) {
  for (size_t x = 0; x < row.size(); ++x) s.PutPixel(static_cast<int16_t>(x), y, row[x]);
}

// Host bytes of `count` bytes at `offset`, or null when they do not all lie
// inside the segment.
uint8_t* HostRow(uint16_t selector, uint32_t offset, uint32_t count) {
  if (!flat::CanRead(selector, offset, count) || !flat::CanWrite(selector, offset, count))
    return nullptr;
  return machine::cpu::WriteRange(selector, offset, count);
}

void SwapBytes(uint16_t selector, uint32_t a, uint32_t b) {
  const uint8_t at_a = machine::cpu::Read8(selector, a);
  const uint8_t at_b = machine::cpu::Read8(selector, b);
  machine::cpu::Write8(selector, a, at_b);
  machine::cpu::Write8(selector, b, at_a);
}

}  // namespace

// Column i changes place with column MaxX - i; the middle pixel of an odd
// width stays.
void Surface::FlipHorizontal() {
  if (MaxY < 0) return;
  const uint32_t rows = static_cast<uint32_t>(MaxY) + 1;
  const uint32_t width = static_cast<uint16_t>(MaxX + 1);
  if (width < 2) return;
  if (InWindow(*this)) {
    std::vector<uint8_t> row(width);
    for (uint32_t r = 0; r < rows; ++r) {
      ReadRow(*this, static_cast<int16_t>(r), row);
      std::reverse(row.begin(), row.end());
      WriteRow(*this, static_cast<int16_t>(r), row);
    }
    return;
  }
  uint32_t offset = BaseOffset;
  for (uint32_t r = 0; r < rows; ++r, offset += BytesPerRow) {
    if (uint8_t* row = HostRow(Selector, offset, width)) {
      std::reverse(row, row + width);
      continue;
    }
    for (uint32_t i = 0, j = width - 1; i < j; ++i, --j)
      SwapBytes(Selector, offset + i, offset + j);
  }
}

// Row i changes place with row MaxY - i; the middle row of an odd height
// stays.
void Surface::FlipVertical() {
  if (MaxY < 1 || MaxX < 0) return;
  const uint32_t width = static_cast<uint16_t>(MaxX + 1);
  const int32_t rows = MaxY + 1;
  if (InWindow(*this)) {
    std::vector<uint8_t> top(width), bottom(width);
    for (int32_t i = 0, j = rows - 1; i < j; ++i, --j) {
      ReadRow(*this, static_cast<int16_t>(i), top);
      ReadRow(*this, static_cast<int16_t>(j), bottom);
      WriteRow(*this, static_cast<int16_t>(i), bottom);
      WriteRow(*this, static_cast<int16_t>(j), top);
    }
    return;
  }
  for (int32_t i = 0, j = rows - 1; i < j; ++i, --j) {
    const uint32_t a = flat::RowStart(*this, static_cast<uint32_t>(i));
    const uint32_t b = flat::RowStart(*this, static_cast<uint32_t>(j));
    uint8_t* upper = HostRow(Selector, a, width);
    uint8_t* lower = HostRow(Selector, b, width);
    if (upper != nullptr && lower != nullptr) {
      std::swap_ranges(upper, upper + width, lower);
      continue;
    }
    for (uint32_t x = 0; x < width; ++x) SwapBytes(Selector, a + x, b + x);
  }
}

}  // namespace lifebench::graphics
