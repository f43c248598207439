// CopySurface and CopyRect: rows of another surface copied into this one.
//
// A source in ordinary flat memory is moved row by row, each row one
// forward block move in double words as CopyFlat makes it. A
// source on VideoSelector lies behind the VGA window, where only the screen
// knows which bank is visible, so the screen is asked for each row through
// its ReadSpan. A view of the screen is not a screen and has no ReadSpan; it
// is read through its selector as it stands, as all of its own operations
// read and write it.
#include <algorithm>
#include <span>

#include "lifebench/graphics/display/graphics_module.h"
#include "lifebench/graphics/display/screen_surface.h"
#include "lifebench/graphics/surface/flat_access.h"
#include "lifebench/graphics/surface/row_moves.h"
#include "lifebench/graphics/surface/surface.h"

namespace graphics {
namespace {

ScreenSurface* BehindWindow(Surface& source) {
  if (source.Selector != Graphics->VideoSelector) return nullptr;
  return dynamic_cast<ScreenSurface*>(&source);
}

// Rows of 64 bytes or more. Runs of rows that lie inside both segments and
// do not overlap move in wide units with the limits read once; a row outside
// them, or overlapping, takes CopyFlat's own checks and moves.
void CopyWideRows(Surface& source, uint16_t source_x, uint32_t first, Surface& target,
                  uint16_t target_x, uint16_t target_first, uint32_t count, uint16_t width) {
  for (uint32_t i = 0; i < count;) {
    // Row indices from 1200 up have no row table entry; RowStart faults on them.
    uint32_t last_row = std::max(first + i, uint32_t{target_first} + i);
    if (last_row < kMaxRows) {
      std::span<const uint8_t> from = flat::Readable(source.Selector);
      std::span<uint8_t> to = flat::Writable(target.Selector);
      i += flat::MoveRowsWhileInside(
          {from.data(), from.size(), &source.RowOffset[first + i], source.BaseOffset + source_x},
          {to.data(), to.size(), &target.RowOffset[target_first + i], target.BaseOffset + target_x},
          std::min(count - i, kMaxRows - last_row), width);
      if (i == count) return;
    }
    uint32_t from = flat::RowStart(source, first + i) + source_x;
    uint32_t to = flat::RowStart(target, static_cast<uint16_t>(target_first + i)) + target_x;
    flat::CopySpan(source.Selector, from, target.Selector, to, width);
    ++i;
  }
}

// Rows under 64 bytes that all lie inside both segments, checked once for the
// whole rectangle and then copied inline, each as CopyFlat copies it. False,
// with nothing copied, when a row would leave a segment or the row table:
// the row-by-row path then faults at that row.
bool CopyNarrowRowsInside(Surface& source, uint16_t source_x, uint32_t first, Surface& target,
                          uint16_t target_x, uint16_t target_first, uint32_t count,
                          uint16_t width) {
  if (first + count > kMaxRows || uint32_t{target_first} + count > kMaxRows) return false;
  uint64_t source_end = uint64_t{flat::HighestRowStart(source, first, count, source_x)} + width;
  uint64_t target_end =
      uint64_t{flat::HighestRowStart(target, target_first, count, target_x)} + width;
  uint32_t readable = flat::ReadableBytes(source.Selector, 0);
  uint32_t writable = flat::WritableBytes(target.Selector, 0);
  if (source_end > readable || target_end > writable) return false;
  const uint8_t* from = machine::cpu::ReadRange(source.Selector, 0, readable);
  uint8_t* to = machine::cpu::WriteRange(target.Selector, 0, writable);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t source_at = source.BaseOffset + source.RowOffset[first + i] + source_x;
    uint32_t target_at = target.BaseOffset + target.RowOffset[target_first + i] + target_x;
    flat::CopyChecked(to + target_at, from + source_at, width);
  }
  return true;
}

// Copies `count` rows of `width` bytes, source row `first` + i at column
// `source_x` to destination row `target_first` + i (16-bit) at `target_x`.
// Rows that lie back to back on both sides, in memory that does not overlap,
// are one block move: the same bytes as one CopyFlat per row.
void CopyRows(Surface& source, uint16_t source_x, uint32_t first, Surface& target,
              uint16_t target_x, uint16_t target_first, uint32_t count, uint16_t width) {
  if (width == 0 || count == 0) return;
  // The pitches tell at once when either side has gaps; only then are the
  // row tables scanned.
  if (source.BytesPerRow == width && target.BytesPerRow == width &&
      flat::BackToBack(source, first, count, width) &&
      flat::BackToBack(target, target_first, count, width)) {
    uint32_t from = flat::RowStart(source, first) + source_x;
    uint32_t to = flat::RowStart(target, target_first) + target_x;
    uint64_t total = uint64_t{count} * width;
    if (flat::CanRead(source.Selector, from, total) && flat::CanWrite(target.Selector, to, total)) {
      auto bytes = static_cast<uint32_t>(total);
      const uint8_t* host_from = machine::cpu::ReadRange(source.Selector, from, bytes);
      uint8_t* host_to = machine::cpu::WriteRange(target.Selector, to, bytes);
      if (flat::Disjoint(host_from, host_to, bytes)) {
        flat::CopyBytes(host_to, host_from, bytes);
        return;
      }
    }
  }
  if (width >= 64) {
    CopyWideRows(source, source_x, first, target, target_x, target_first, count, width);
    return;
  }
  // A few rows cost less to check one by one than to scan for the highest.
  if (count >= 4 &&
      CopyNarrowRowsInside(source, source_x, first, target, target_x, target_first, count, width))
    return;
  // One CopyFlat per row, its checks and its double-word moves inlined.
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t from = flat::RowStart(source, first + i) + source_x;
    uint32_t to = flat::RowStart(target, static_cast<uint16_t>(target_first + i)) + target_x;
    flat::CopySpan(source.Selector, from, target.Selector, to, width);
  }
}

}  // namespace

// Copies the overlap of the two surfaces at their top-left corners.
void Surface::CopySurface(Surface& source) {
  if (source.Selector == 0) return;
  uint16_t width =
      std::min(static_cast<uint16_t>(source.MaxX + 1), static_cast<uint16_t>(MaxX + 1));
  uint32_t last = std::min(static_cast<uint16_t>(source.MaxY), static_cast<uint16_t>(MaxY));
  if (ScreenSurface* screen = BehindWindow(source)) {
    for (uint32_t i = 0; i <= last; ++i)
      screen->ReadSpan(0, static_cast<int16_t>(i), FlatPointer{flat::RowStart(*this, i), Selector},
                       width);
    return;
  }
  CopyRows(source, 0, 0, *this, 0, 0, last + 1, width);
}

// Neither sorts nor clips: the caller keeps the rectangle inside the source
// and its copy inside this surface.
void Surface::CopyRect(int16_t dest_x, int16_t dest_y, Surface& source, int16_t x1, int16_t y1,
                       int16_t x2, int16_t y2) {
  if (source.Selector == 0) return;
  auto width = static_cast<uint16_t>(x2 - x1 + 1);
  auto first = static_cast<uint16_t>(y1), end = static_cast<uint16_t>(y2);
  if (first > end) return;
  uint32_t rows = uint32_t{end} - first + 1;
  if (ScreenSurface* screen = BehindWindow(source)) {
    for (uint32_t i = 0; i < rows; ++i) {
      auto row = static_cast<uint16_t>(dest_y + i);
      FlatPointer to{flat::RowStart(*this, row) + static_cast<uint16_t>(dest_x), Selector};
      screen->ReadSpan(x1, static_cast<int16_t>(first + i), to, width);
    }
    return;
  }
  CopyRows(source, static_cast<uint16_t>(x1), first, *this, static_cast<uint16_t>(dest_x),
           static_cast<uint16_t>(dest_y), rows, width);
}

}  // namespace graphics
