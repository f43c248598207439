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
#include <optional>
#include <span>

#include "lifebench/graphics/display/graphics_module.h"
#include "lifebench/graphics/display/screen_surface.h"
#include "lifebench/graphics/surface/flat_access.h"
#include "lifebench/graphics/surface/row_moves.h"
#include "lifebench/graphics/surface/surface.h"

namespace lifebench::graphics {
namespace {

ScreenSurface* BehindWindow(Surface& source) {
  if (source.Selector != Graphics->VideoSelector) return nullptr;
  return dynamic_cast<ScreenSurface*>(&source);
}

// `Count` rows of `Width` bytes, source row `First` + i at column `SourceX`
// to target row `TargetFirst` + i (16-bit) at column `TargetX`.
struct RowCopy {
  uint32_t SourceX, TargetX, TargetFirst, Width, First, Count;

  // The rows after the first `done`.
  RowCopy After(uint32_t done) const {
    return {SourceX, TargetX,      static_cast<uint16_t>(TargetFirst + done),
            Width,   First + done, Count - done};
  }
};

// One CopyFlat of row `i`, its checks and its double-word moves inlined:
// faults at a row outside a segment or the row table.
inline void CopyOneRow(Surface& source, Surface& target, const RowCopy& rows, uint32_t i) {
  uint32_t from = flat::RowStart(source, rows.First + i) + rows.SourceX;
  uint32_t to = flat::RowStart(target, static_cast<uint16_t>(rows.TargetFirst + i)) + rows.TargetX;
  flat::CopySpan(source.Selector, from, target.Selector, to, rows.Width);
}

// True when every row lies in the row table on both sides: row indices
// from 1200 up have no entry, and RowStart faults on them.
inline bool RowsInTable(const RowCopy& rows) {
  return std::max(rows.First, rows.TargetFirst) + rows.Count <= kMaxRows;
}

// Rows of 1 to 64 bytes, each segment's limit and host address read once:
// copies the rows that lie inside both segments, and whose targets do not
// start inside their sources, up to the first that does not; returns how
// many. With kDisjointSegments it copies nothing unless the two segments
// share no memory: then no target can start inside its source, and the
// check is left out.
template <bool kDisjointSegments>
[[gnu::always_inline]] inline uint32_t CopyNarrowRowsInside(Surface& source, Surface& target,
                                                            const RowCopy& rows) {
  uint32_t width = rows.Width, count = rows.Count;
  if (!RowsInTable(rows)) return 0;
  machine::cpu::MoveSegments segments =
      machine::cpu::SegmentsOfMove(source.Selector, target.Selector);
  if (segments.Readable < width || segments.Writable < width) return 0;
  if (kDisjointSegments && !(segments.From + segments.Readable <= segments.To ||
                             segments.To + segments.Writable <= segments.From))
    return 0;
  // A row lies inside a segment when it starts at or below its last offset.
  uint32_t from_last = segments.Readable - width, to_last = segments.Writable - width;
  const uint32_t* from_rows = &source.RowOffset[rows.First];
  const uint32_t* to_rows = &target.RowOffset[rows.TargetFirst];
  uint32_t from_add = source.BaseOffset + rows.SourceX, to_add = target.BaseOffset + rows.TargetX;
  return flat::WithNarrowCopy(width, [&](auto copy_row) {
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t from = from_rows[i] + from_add, to = to_rows[i] + to_add;
      if (from > from_last || to > to_last) return i;
      const uint8_t* f = segments.From + from;
      uint8_t* t = segments.To + to;
      // t - f from 1 to width - 1: the target starts inside the source.
      if (!kDisjointSegments &&
          reinterpret_cast<uintptr_t>(t) - reinterpret_cast<uintptr_t>(f) - 1 < width - 1)
        return i;
      copy_row(t, f, width);
    }
    return count;
  });
}

// Narrow rows inline while they are inside and their targets do not start
// inside their sources. The row where that stops takes CopyFlat's checks and
// moves, which fault at a row outside a segment or the row table and repeat
// the moved pattern in a target that starts inside its source; the rows
// after it go inline again. Out of line: CopyRect calls it only for the
// rows its inline copy leaves.
[[gnu::noinline]] void CopyNarrowRows(Surface& source, Surface& target, const RowCopy& all) {
  RowCopy rows = all.After(CopyNarrowRowsInside<false>(source, target, all));
  while (rows.Count != 0) {
    CopyOneRow(source, target, rows, 0);
    rows = rows.After(1);
    rows = rows.After(CopyNarrowRowsInside<false>(source, target, rows));
  }
}

// Rows of 64 bytes or more. Runs of rows that lie inside both segments and
// do not overlap move in wide units with the limits read once; a row outside
// them, or overlapping, takes CopyFlat's own checks and moves.
void CopyWideRows(Surface& source, Surface& target, const RowCopy& rows) {
  for (uint32_t i = 0; i < rows.Count;) {
    // Row indices from 1200 up have no row table entry; RowStart faults on them.
    uint32_t last_row = std::max(rows.First, rows.TargetFirst) + i;
    if (last_row < kMaxRows) {
      std::span<const uint8_t> from = flat::Readable(source.Selector);
      std::span<uint8_t> to = flat::Writable(target.Selector);
      i += flat::MoveRowsWhileInside({from.data(), from.size(), &source.RowOffset[rows.First + i],
                                      source.BaseOffset + rows.SourceX},
                                     {to.data(), to.size(), &target.RowOffset[rows.TargetFirst + i],
                                      target.BaseOffset + rows.TargetX},
                                     std::min(rows.Count - i, kMaxRows - last_row),
                                     static_cast<uint16_t>(rows.Width));
      if (i == rows.Count) return;
    }
    CopyOneRow(source, target, rows, i);
    ++i;
  }
}

// The pitch of `count` rows from `first` when their offsets are evenly
// spaced (any pitch for a single row), else nothing.
inline std::optional<uint32_t> EvenPitch(const Surface& s, uint32_t first, uint32_t count) {
  if (count < 2) return 0;
  uint32_t pitch = s.RowOffset[first + 1] - s.RowOffset[first];
  if (!flat::RowOffsetsBackToBack(&s.RowOffset[first], count, pitch)) return std::nullopt;
  return pitch;
}

// Rows of 64 bytes or more whose offsets are evenly spaced on both sides,
// in the row table, all of them inside both segments (checked once for the
// whole run: the first row's offset plus the pitch times the rows between
// stays below the end) and with no byte of the target range inside the
// source range (so that no row can overlap another's, nor itself): the rows
// moved in row order as CopyWideRows moves them, without a check a row.
// False, with nothing moved, otherwise; the row-by-row path then checks
// each row and faults at the first outside. SegmentsOfMove takes a carried
// stop before anything moves.
bool CopyEvenRows(Surface& source, Surface& target, const RowCopy& rows) {
  if (!RowsInTable(rows)) return false;
  std::optional<uint32_t> from_pitch = EvenPitch(source, rows.First, rows.Count);
  if (!from_pitch) return false;
  std::optional<uint32_t> to_pitch = EvenPitch(target, rows.TargetFirst, rows.Count);
  if (!to_pitch) return false;
  machine::cpu::MoveSegments segments =
      machine::cpu::SegmentsOfMove(source.Selector, target.Selector);
  uint32_t from = source.BaseOffset + source.RowOffset[rows.First] + rows.SourceX;
  uint32_t to = target.BaseOffset + target.RowOffset[rows.TargetFirst] + rows.TargetX;
  uint64_t between = rows.Count - 1u;
  uint64_t from_end = from + between * *from_pitch + rows.Width;
  uint64_t to_end = to + between * *to_pitch + rows.Width;
  if (from_end > segments.Readable || to_end > segments.Writable) return false;
  const uint8_t* host_from = segments.From + from;
  uint8_t* host_to = segments.To + to;
  if (!(host_from + (from_end - from) <= host_to || host_to + (to_end - to) <= host_from))
    return false;
  flat::MoveEvenRows(host_to, *to_pitch, host_from, *from_pitch, rows.Count, rows.Width);
  return true;
}

// Rows that lie back to back on both sides, in memory that does not overlap,
// are one block move: the same bytes as one CopyFlat per row.
void CopyRows(Surface& source, Surface& target, const RowCopy& rows) {
  uint32_t width = rows.Width;
  if (width == 0 || rows.Count == 0) return;
  // The pitches tell at once when either side has gaps; only then are the
  // row tables scanned.
  if (source.BytesPerRow == width && target.BytesPerRow == width &&
      flat::BackToBack(source, rows.First, rows.Count, width) &&
      flat::BackToBack(target, rows.TargetFirst, rows.Count, width)) {
    uint32_t from = flat::RowStart(source, rows.First) + rows.SourceX;
    uint32_t to = flat::RowStart(target, rows.TargetFirst) + rows.TargetX;
    uint64_t total = uint64_t{rows.Count} * width;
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
  if (width < 64) return CopyNarrowRows(source, target, rows);
  if (!CopyEvenRows(source, target, rows)) CopyWideRows(source, target, rows);
}

// CopyRect of every rectangle but the small ones CopyRect copies inline.
// A source on VideoSelector lies behind the VGA window: a screen is asked
// for each row, a view of it is read through its selector. Out of line and
// with CopyRect's own arguments, so that CopyRect jumps here and its inline
// path saves few registers.
[[gnu::noinline]] void CopyRectRows(Surface& target, int16_t dest_x, int16_t dest_y,
                                    Surface& source, int16_t x1, int16_t y1, int16_t x2,
                                    int16_t y2) {
  auto first = static_cast<uint16_t>(y1), end = static_cast<uint16_t>(y2);
  RowCopy rows{static_cast<uint16_t>(x1),
               static_cast<uint16_t>(dest_x),
               static_cast<uint16_t>(dest_y),
               static_cast<uint16_t>(x2 - x1 + 1),
               first,
               uint32_t{end} - first + 1};
  if (ScreenSurface* screen = BehindWindow(source)) {
    for (uint32_t i = 0; i < rows.Count; ++i) {
      auto row = static_cast<uint16_t>(rows.TargetFirst + i);
      FlatPointer to{flat::RowStart(target, row) + rows.TargetX, target.Selector};
      screen->ReadSpan(x1, static_cast<int16_t>(first + i), to, static_cast<uint16_t>(rows.Width));
    }
    return;
  }
  CopyRows(source, target, rows);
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
  CopyRows(source, *this, {0, 0, 0, width, 0, last + 1});
}

// Neither sorts nor clips: the caller keeps the rectangle inside the source
// and its copy inside this surface.
void Surface::CopyRect(int16_t dest_x, int16_t dest_y, Surface& source, int16_t x1, int16_t y1,
                       int16_t x2, int16_t y2) {
  if (source.Selector == 0) return;
  auto first = static_cast<uint16_t>(y1), end = static_cast<uint16_t>(y2);
  // A single pixel between rows of the table, with no stop waiting: CopyFlat
  // of one byte, the source's limit checked before the target's.
  const auto target_row = static_cast<uint16_t>(dest_y);
  if (x1 == x2 && first == end && first < kMaxRows && target_row < kMaxRows &&
      source.Selector != Graphics->VideoSelector && !machine::cpu::StopWaiting()) [[likely]] {
    const uint8_t pixel = machine::cpu::Read8(
        source.Selector, source.BaseOffset + source.RowOffset[first] + static_cast<uint16_t>(x1));
    return machine::cpu::Write8(
        Selector, BaseOffset + RowOffset[target_row] + static_cast<uint16_t>(dest_x), pixel);
  }
  if (first > end) return;
  const RowCopy rows{static_cast<uint16_t>(x1),
                     static_cast<uint16_t>(dest_x),
                     static_cast<uint16_t>(dest_y),
                     static_cast<uint16_t>(x2 - x1 + 1),
                     first,
                     uint32_t{end} - first + 1};
  // Small rectangles (rows of up to 64 bytes, four 16-byte units) inline,
  // unless the source is as wide as their rows: its rows may then lie back
  // to back and move as one block.
  if (rows.Width - 1u < 64u && source.BytesPerRow != rows.Width &&
      source.Selector != Graphics->VideoSelector) {
    uint32_t done = CopyNarrowRowsInside<true>(source, *this, rows);
    if (done != rows.Count) CopyNarrowRows(source, *this, rows.After(done));
    return;
  }
  CopyRectRows(*this, dest_x, dest_y, source, x1, y1, x2, y2);
}

}  // namespace lifebench::graphics
