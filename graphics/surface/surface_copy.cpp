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
#include <cstring>

#include "graphics/display/screen_surface.h"
#include "graphics/surface/flat_access.h"
#include "graphics/surface/surface.h"

namespace graphics {
namespace {

ScreenSurface* BehindWindow(Surface& source) {
  if (source.Selector != VideoSelector) return nullptr;
  return dynamic_cast<ScreenSurface*>(&source);
}

// True when `count` rows from `first` follow one another with no gap, each
// `width` bytes long. (No early exit: the loop compiles to vector compares.)
bool BackToBack(const Surface& s, uint32_t first, uint32_t count, uint32_t width) {
  if (s.BytesPerRow != width || first + count > kMaxRows) return false;
  uint32_t start = s.RowOffset[first], gaps = 0;
  for (uint32_t i = 1; i < count; ++i) gaps |= s.RowOffset[first + i] - (start + i * width);
  return gaps == 0;
}

// ThreadSanitizer's run-time is not up yet when the loader calls a clone's
// resolver, so a build under it takes the plain version.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
#define LIFEBENCH_WIDE_MOVES [[gnu::target_clones("avx2", "default")]]
#else
#define LIFEBENCH_WIDE_MOVES
#endif

typedef uint8_t Unit32 __attribute__((vector_size(32)));

// One CopyFlat per row of 64 bytes or more. A row whose source and target do
// not overlap moves here in 32-byte units (one load and store each where the
// processor has them): an unaligned unit at each end, aligned target units
// between. Rows of a few hundred bytes go faster so than through a call of
// memcpy each.
LIFEBENCH_WIDE_MOVES void CopyWideRows(Surface& source, uint16_t source_x, uint32_t first,
                                       Surface& target, uint16_t target_x, uint16_t target_first,
                                       uint32_t count, uint16_t width) {
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t from = flat::RowStart(source, first + i) + source_x;
    uint32_t to = flat::RowStart(target, static_cast<uint16_t>(target_first + i)) + target_x;
    const uint8_t* f = machine::cpu::ReadRange(source.Selector, from, width);
    uint8_t* t = machine::cpu::WriteRange(target.Selector, to, width);
    if (flat::Disjoint(f, t, width)) {
      Unit32 head, tail, unit;
      std::memcpy(&head, f, 32);
      std::memcpy(&tail, f + width - 32, 32);
      auto skip = static_cast<uint32_t>(32 - (reinterpret_cast<uintptr_t>(t) & 31));
      for (uint32_t k = skip; k + 32 < width; k += 32) {
        std::memcpy(&unit, f + k, 32);
        *reinterpret_cast<Unit32*>(t + k) = unit;
      }
      std::memcpy(t, &head, 32);
      std::memcpy(t + width - 32, &tail, 32);
      continue;
    }
    flat::CopySpan(source.Selector, from, target.Selector, to, width);
  }
}

// Copies `count` rows of `width` bytes, source row `first` + i at column
// `source_x` to destination row `target_first` + i (16-bit) at `target_x`.
// Rows that lie back to back on both sides, in memory that does not overlap,
// are one block move: the same bytes as one CopyFlat per row.
void CopyRows(Surface& source, uint16_t source_x, uint32_t first, Surface& target,
              uint16_t target_x, uint16_t target_first, uint32_t count, uint16_t width) {
  if (width == 0 || count == 0) return;
  if (BackToBack(source, first, count, width) && BackToBack(target, target_first, count, width)) {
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
