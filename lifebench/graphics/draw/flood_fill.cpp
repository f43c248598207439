// FloodFill: a span fill with an explicit stack.
//
// Each stack entry is a span of row y, already filled, whose neighbours on
// row y + Dy are still to be looked at. Popping it scans that part of the
// next row for runs of the old colour; each run is extended past the span's
// ends, filled with one HLine and pushed to go on in the same direction.
// Where a run reaches beyond the parent span, the part beyond is pushed to
// be looked at in the opposite direction too, since only there can the area
// turn back. Every pixel is filled once, so the fill ends, and each filled
// run pushes at most three entries.
#include <vector>

#include "lifebench/graphics/surface/surface.h"

namespace lifebench::graphics {
namespace {

struct Span {
  int16_t Left, Right, Y;
  int8_t Dy;
};

}  // namespace

void Surface::FloodFill(int16_t x, int16_t y, uint8_t colour) {
  if (!Contains(x, y)) return;
  const uint8_t old = GetPixel(x, y);
  if (old == colour) return;
  const int32_t max_x = MaxX, max_y = MaxY;
  auto inside = [&](int32_t px, int32_t py) {
    return px >= 0 && px <= max_x &&
           GetPixel(static_cast<int16_t>(px), static_cast<int16_t>(py)) == old;
  };
  // Each pixel is filled once on a surface whose reads show its writes; on
  // one whose reads do not (a view of a write-only window), the same spans
  // would come back for ever, so the fill ends once it has drawn as many
  // pixels as the surface has.
  int64_t left_to_fill = int64_t{max_x + 1} * (max_y + 1);
  std::vector<Span> stack;
  auto push = [&](int32_t left, int32_t right, int32_t row, int32_t dy) {
    if (row < 0 || row > max_y) return;
    stack.push_back({static_cast<int16_t>(left), static_cast<int16_t>(right),
                     static_cast<int16_t>(row), static_cast<int8_t>(dy)});
  };
  push(x, x, y, 1);
  push(x, x, y - 1, -1);
  while (!stack.empty() && left_to_fill > 0) {
    const Span s = stack.back();
    stack.pop_back();
    int32_t x1 = s.Left;
    const int32_t x2 = s.Right, row = s.Y, dy = s.Dy;
    int32_t start = x1;
    if (inside(x1, row)) {
      while (inside(start - 1, row)) --start;
      if (start < x1) push(start, x1 - 1, row - dy, -dy);
    }
    while (x1 <= x2) {
      while (inside(x1, row)) ++x1;
      if (x1 > start) {
        HLine(static_cast<int16_t>(start), static_cast<int16_t>(x1 - 1), static_cast<int16_t>(row),
              colour);
        left_to_fill -= x1 - start;
        push(start, x1 - 1, row + dy, dy);
        if (x1 - 1 > x2) push(x2 + 1, x1 - 1, row - dy, -dy);
      }
      ++x1;
      while (x1 < x2 && !inside(x1, row)) ++x1;
      start = x1;
    }
  }
}

}  // namespace lifebench::graphics
