// Rectangle outlines and filled rectangles, drawn with the surface's spans.
#include <cstring>
#include <typeinfo>
#include <utility>

#include "lifebench/graphics/surface/flat_access.h"
#include "lifebench/graphics/surface/row_moves.h"
#include "lifebench/graphics/surface/surface.h"
#include "lifebench/graphics/surface/wide_units.h"

namespace lifebench::graphics {
namespace {

// Rows top to bottom of a rectangle already clipped to the surface, with the
// bytes and the faults of HLine called row by row. Full rows back to back are
// one block; rows of 64 to 512 bytes are stored here in 32-byte units (one
// store each where the processor has them, two otherwise): an unaligned unit
// at each end and aligned ones between, which beats a call of memset per row;
// the others go as HLine's do.
template <class Lane>
LIFEBENCH_CLONE_BODY void FillRowsWith(Surface& s, int top, int bottom, uint16_t x, uint32_t count,
                                       uint8_t colour) {
  // Whole rows back to back are one block: one fill, taken only when all of
  // it can be written, so a block reaching past its segment still faults at
  // the same row as the row-by-row fill.
  auto rows = static_cast<uint32_t>(bottom - top + 1);
  if (rows > 1 && count == s.BytesPerRow &&
      flat::BackToBack(s, static_cast<uint32_t>(top), rows, count)) {
    uint32_t start = flat::RowStart(s, static_cast<uint32_t>(top)) + x;
    uint64_t total = uint64_t{rows} * count;
    if (flat::CanWrite(s.Selector, start, total)) {
      std::memset(machine::cpu::WriteRange(s.Selector, start, static_cast<uint32_t>(total)), colour,
                  static_cast<std::size_t>(total));
      return;
    }
  }
  if (count < 64 || count > 512) {
    for (int y = top; y <= bottom; ++y)
      flat::FillSpan(s.Selector, flat::RowStart(s, static_cast<uint32_t>(y)) + x, count, colour);
    return;
  }
  for (int y = top; y <= bottom; ++y)
    flat::StoreUnits<32, Lane>(
        machine::cpu::WriteRange(s.Selector, flat::RowStart(s, static_cast<uint32_t>(y)) + x,
                                 count),
        count, colour);
}

void FillRowsBaseline(Surface& s, int top, int bottom, uint16_t x, uint32_t count, uint8_t colour) {
  FillRowsWith<flat::Lane16>(s, top, bottom, x, count, colour);
}
LIFEBENCH_FOR_V3 void FillRowsV3(Surface& s, int top, int bottom, uint16_t x, uint32_t count,
                                 uint8_t colour) {
  FillRowsWith<flat::Lane32>(s, top, bottom, x, count, colour);
}

constexpr std::array kFillRowsClones{&FillRowsBaseline, &FillRowsBaseline, &FillRowsV3,
                                     &FillRowsV3};

void FillRows(Surface& s, int top, int bottom, uint16_t x, uint32_t count, uint8_t colour) {
  flat::Dispatch<kFillRowsClones>::Call(s, top, bottom, x, count, colour);
}

}  // namespace

// The span operations sort and clip the corners; each corner pixel is drawn
// twice.
void Surface::Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
  HLine(x1, x2, y1, colour);
  VLine(x2, y1, y2, colour);
  VLine(x1, y1, y2, colour);
  HLine(x1, x2, y2, colour);
}

namespace {

// Rows `top` to `bottom` of the table, `count` bytes (1 to 64) from `start`
// in each, stored inline for a caller that has found no stop waiting. Each
// row is checked as HLine checks its span, against the segment read once for
// them all, as the highest offset a row may start at: one compare a row.
[[gnu::always_inline]] inline void FillShortRows(uint16_t selector, uint32_t start,
                                                 const uint32_t* row, const uint32_t* last,
                                                 uint32_t count, uint8_t colour) {
  const machine::cpu::StoreSegment segment = machine::cpu::StoreSegmentOnceStopChecked(selector);
  // Negative when no row fits.
  const int64_t last_start = int64_t{segment.Writable} - count;
  do {
    const uint32_t offset = start + *row;
    if (offset > last_start) [[unlikely]]
      machine::cpu::Fault(selector, offset);
    flat::FillShort(segment.To + offset, count, colour);
  } while (row++ != last);
}

// The rows top to bottom, already clipped, of FillRect on a surface of
// exactly this class; the columns are clipped here. Rows of up to 64 bytes
// are stored inline; the stop carried from the interrupt thread is looked at
// once for them all.
[[gnu::always_inline]] inline void FillPlain(Surface& s, int16_t x1, int16_t x2, int top,
                                             int bottom, uint8_t colour) {
  if (top > bottom) return;
  if (!ClipSpan(x1, x2, s.MaxX)) return;
  auto x = static_cast<uint16_t>(x1);
  auto count = static_cast<uint32_t>(x2 - x1 + 1);
  if (count <= 64 && bottom < kMaxRows && !machine::cpu::StopWaiting())
    return FillShortRows(s.Selector, s.BaseOffset + x, &s.RowOffset[top], &s.RowOffset[bottom],
                         count, colour);
  FillRows(s, top, bottom, x, count, colour);
}

// A surface whose type information is not Surface's own record: a derived
// class (the screen, a surface that watches its spans) gets one HLine call
// per row; Surface known through a second record fills as Surface does.
[[gnu::noinline]] void FillOther(Surface& s, int16_t x1, int16_t x2, int top, int bottom,
                                 uint8_t colour) {
  if (typeid(s) == typeid(Surface)) return FillPlain(s, x1, x2, top, bottom, colour);
  for (int y = top; y <= bottom; ++y) s.HLine(x1, x2, static_cast<int16_t>(y), colour);
}

// Every rectangle FillRect's quick tests leave: rows are clipped here,
// columns by HLine. On a surface of exactly this class, whose HLine is
// Surface's own, the rows are stored here as that HLine stores them, with its
// column clip worked out once; every other surface gets one HLine call per
// row.
[[gnu::noinline]] void FillAnyRect(Surface& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                   uint8_t colour) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const int top = y1 < 0 ? 0 : y1;
  const int bottom = y2 > s.MaxY ? s.MaxY : y2;
  if (&typeid(s) != &typeid(Surface)) [[unlikely]]
    return FillOther(s, x1, x2, top, bottom, colour);
  FillPlain(s, x1, x2, top, bottom, colour);
}

// A single pixel on a surface of exactly Surface's class with no stop
// waiting is stored as HLine stores a span of one; any other goes out of
// line. Apart from FillRect, so that the rows there save no registers for it.
[[gnu::noinline]] void FillPixel(Surface& s, int16_t x1, int16_t y1, uint8_t colour) {
  const auto x = static_cast<uint16_t>(x1), y = static_cast<uint16_t>(y1);
  if (x <= s.MaxX && y <= s.MaxY && y < kMaxRows && &typeid(s) == &typeid(Surface) &&
      !machine::cpu::StopWaiting()) [[likely]] {
    *machine::cpu::WriteRangeOnceStopChecked(s.Selector, s.BaseOffset + s.RowOffset[y] + x, 1) =
        colour;
    return;
  }
  FillAnyRect(s, x1, y1, x1, y1, colour);
}

}  // namespace

// The usual rectangles on a surface of exactly this class, with no stop
// waiting, are stored with HLine's checks and bytes: a single pixel, and
// corners in order inside the surface with rows of up to 64 bytes, whose
// segment is read once for all their rows. Everything else is sorted and
// clipped out of line.
void Surface::FillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
  if (x1 == x2 && y1 == y2) return FillPixel(*this, x1, y1, colour);
  const auto left = static_cast<uint16_t>(x1), right = static_cast<uint16_t>(x2),
             top = static_cast<uint16_t>(y1), bottom = static_cast<uint16_t>(y2);
  if (left <= right && right <= MaxX && top <= bottom && bottom <= MaxY && bottom < kMaxRows &&
      right - left < 64 && &typeid(*this) == &typeid(Surface) && !machine::cpu::StopWaiting())
      [[likely]]
    return FillShortRows(Selector, BaseOffset + left, &RowOffset[top], &RowOffset[bottom],
                         uint32_t{right} - left + 1u, colour);
  FillAnyRect(*this, x1, y1, x2, y2, colour);
}

}  // namespace lifebench::graphics
