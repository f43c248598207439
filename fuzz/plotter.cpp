/*
 * Draws a fuzzed operation pixel by pixel into a row-major array of host bytes and checks a fenced
 * board against it. Operation::Plot picks the method by the operation's kind. Spans and rectangles
 * come down to FillRect, and polygon edges to ClipLine, which hands what is left of a segment to
 * Line. Compare then reads the board's rows through its row table and stops at the first
 * difference. After an operation that Plot declines, Take has to copy the board in before the next
 * Compare, or the two would differ for no fault of the drawing.
 */
#include "fuzz/plotter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "fuzz/drawing_ops.h"

namespace lifebench::fuzzing {

Plotter::Plotter(uint16_t width, uint16_t height)
    : width_(width), height_(height), pixels_(size_t{width} * height, 0) {}

void Plotter::Pixel(int32_t x, int32_t y, uint8_t c) {
  // Pixels off the board are dropped here, so a lone polygon point needs no clipping of its own.
  if (x >= 0 && x < width_ && y >= 0 && y < height_) pixels_[size_t(y) * width_ + x] = c;
}

void Plotter::HLine(int16_t x1, int16_t x2, int16_t y, uint8_t c) { FillRect(x1, y, x2, y, c); }

void Plotter::VLine(int16_t x, int16_t y1, int16_t y2, uint8_t c) { FillRect(x, y1, x, y2, c); }

// Every pixel of the rectangle that lies on the board (the loops skip the
// rest of the 16-bit plane).
void Plotter::FillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t c) {
  // The corners may come in any order. A rectangle wholly off the board leaves an empty range: x
  // from 12 to 15 on a width of 10 gives left 12 and right 9, and the loop draws nothing.
  const int32_t left = std::max<int32_t>(std::min(x1, x2), 0);
  const int32_t right = std::min<int32_t>(std::max(x1, x2), width_ - 1);
  const int32_t top = std::max<int32_t>(std::min(y1, y2), 0);
  const int32_t bottom = std::min<int32_t>(std::max(y1, y2), height_ - 1);
  for (int32_t y = top; y <= bottom; ++y)
    for (int32_t x = left; x <= right; ++x) Pixel(x, y, c);
}

void Plotter::Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t c) {
  HLine(x1, x2, y1, c);
  HLine(x1, x2, y2, c);
  VLine(x1, y1, y2, c);
  VLine(x2, y1, y2, c);
}

// Bresenham's walk from (x1, y1) to (x2, y2), both end points drawn; on a
// tie of the error term the minor coordinate steps.
void Plotter::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t c) {
  const int32_t dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int32_t sx = x2 < x1 ? -1 : 1, sy = y2 < y1 ? -1 : 1;
  int32_t x = x1, y = y1;
  if (dx > dy) {
    // From (0, 0) to (2, 1) the error starts at 0, so y steps at once and the pixels are (0, 0),
    // (1, 1), (2, 1).
    int32_t error = 2 * dy - dx;
    for (;;) {
      Pixel(x, y, c);
      if (x == x2) return;
      if (error >= 0) {
        y += sy;
        error -= 2 * dx;
      }
      x += sx;
      error += 2 * dy;
    }
  }
  // Steep lines, exact diagonals and single points come here; a single point is drawn once and
  // returns before any step.
  int32_t error = 2 * dx - dy;
  for (;;) {
    Pixel(x, y, c);
    if (y == y2) return;
    if (error >= 0) {
      x += sx;
      error -= 2 * dy;
    }
    y += sy;
    error += 2 * dx;
  }
}

// The segment cut to the board edge by edge, each crossing computed from the
// four given coordinates with a division that truncates toward zero, its low
// 16 bits kept.
void Plotter::ClipLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t c) {
  const int32_t right = width_ - 1, bottom = height_ - 1;
  auto outside = [&](int32_t x, int32_t y) {
    return (x < 0 ? 8 : 0) | (x > right ? 4 : 0) | (y < 0 ? 2 : 0) | (y > bottom ? 1 : 0);
  };
  const int code1 = outside(x1, y1), code2 = outside(x2, y2);
  // A shared bit means both ends lie past the same edge, so at most one end is past any given edge
  // below and the x divisions never see p equal to a.
  if ((code1 & code2) != 0) return;
  if ((code1 | code2) == 0) return Line(x1, y1, x2, y2, c);
  const int64_t a = x1, b = y1, p = x2, q = y2;
  // The numerator wraps to 32 bits; the quotient truncates and keeps 16.
  auto cut = [](int64_t numerator, int64_t divisor) {
    return int32_t{static_cast<int16_t>(int64_t{static_cast<int32_t>(numerator)} / divisor)};
  };
  int32_t cx1 = x1, cy1 = y1, cx2 = x2, cy2 = y2;
  // From (-4, 0) to (4, 4) the crossing at x = 0 is (0 + 16) / 8 = 2.
  if (a < 0) {
    cy1 = cut(p * b - a * q, p - a), cx1 = 0;
  } else if (p < 0) {
    cy2 = cut(p * b - a * q, p - a), cx2 = 0;
  }
  // Not an else of the left edge: one segment may cross both.
  if (a > right) {
    cy1 = cut(q * (right - a) + b * (p - right), p - a), cx1 = right;
  } else if (p > right) {
    cy2 = cut(q * (right - a) + b * (p - right), p - a), cx2 = right;
  }
  if ((cy1 < 0 && cy2 < 0) || (cy1 > bottom && cy2 > bottom)) return;
  // The divisor q - b is not 0 here: a level segment keeps its y through the x cuts, and one above
  // or below the board has already returned.
  if (cy1 < 0) {
    cx1 = cut(a * q - p * b, q - b), cy1 = 0;
  } else if (cy2 < 0) {
    cx2 = cut(a * q - p * b, q - b), cy2 = 0;
  }
  if (cy1 > bottom) {
    cx1 = cut(p * (bottom - b) + a * (q - bottom), q - b), cy1 = bottom;
  } else if (cy2 > bottom) {
    cx2 = cut(p * (bottom - b) + a * (q - bottom), q - b), cy2 = bottom;
  }
  // Truncation can keep a segment that misses a corner. On a 10 x 10 board, (0, -5) to (10, 0)
  // meets x = 9 at -0.5, cut to 0, but the top edge at x = 10, so nothing is drawn.
  if (cx1 < 0 || cx1 > right || cx2 < 0 || cx2 > right) return;
  Line(cx1, cy1, cx2, cy2, c);
}

void Plotter::Polygon(const std::vector<graphics::Point>& points, uint8_t c) {
  const size_t n = points.size();
  if (n == 1) return Pixel(points[0].X, points[0].Y, c);
  // Drawn once, not there and back: the way back can light other pixels, as (2, 1) to (0, 0)
  // passes (1, 0) and not (1, 1).
  if (n == 2) return ClipLine(points[0].X, points[0].Y, points[1].X, points[1].Y, c);
  for (size_t i = 0; i < n; ++i) {
    const graphics::Point &from = points[i], &to = points[(i + 1) % n];
    ClipLine(from.X, from.Y, to.X, to.Y, c);
  }
}

bool Operation::Plot(Plotter& plotter) const {
  const int16_t* a = a_;
  switch (kind_) {
    case kHLine: plotter.HLine(a[0], a[1], a[2], colour_); return true;
    case kVLine: plotter.VLine(a[0], a[1], a[2], colour_); return true;
    case kClipLine: plotter.ClipLine(a[0], a[1], a[2], a[3], colour_); return true;
    case kFillRect: plotter.FillRect(a[0], a[1], a[2], a[3], colour_); return true;
    case kRectangle: plotter.Rectangle(a[0], a[1], a[2], a[3], colour_); return true;
    case kPolygon: plotter.Polygon(points_, colour_); return true;
    case kFillCircle: plotter.FillCircle(a[0], a[1], a[2], colour_); return true;
    case kEllipse: plotter.Ellipse(a[0], a[1], a[2], a[3], colour_); return true;
    case kFillEllipse: plotter.FillEllipse(a[0], a[1], a[2], a[3], colour_); return true;
    case kFillAnyPolygon: plotter.FillAnyPolygon(points_, rule_, colour_); return true;
    case kFloodFill: plotter.FloodFill(a[0], a[1], colour_); return true;
    case kFlipVertical: plotter.FlipVertical(); return true;
    // The plotter's pixels are left as they were.
    default: return false;
  }
}

uint8_t* Plotter::Row(FencedBoard& board, uint32_t y) const {
  const graphics::Surface& s = board.Surface();
  return board.Segment().Bytes() + s.BaseOffset + s.RowOffset[y];
}

void Plotter::Take(FencedBoard& board) {
  // A board with no pixels has no row to look up.
  if (pixels_.empty()) return;
  for (int32_t y = 0; y < height_; ++y)
    std::memcpy(pixels_.data() + size_t(y) * width_, Row(board, y), width_);
}

void Plotter::Compare(FencedBoard& board, const char* what) const {
  if (pixels_.empty()) return;
  for (int32_t y = 0; y < height_; ++y) {
    const uint8_t* row = Row(board, y);
    const uint8_t* expected = pixels_.data() + size_t(y) * width_;
    // Only the surface's own columns are compared; the guard pixels beside them are left to
    // CheckOutside.
    long x = FirstDifference(row, expected, width_);
    if (x >= 0)
      Fail("%s left pixel (%ld, %d) of the %d x %d board %02x, the plain plotter %02x", what, x, y,
           width_, height_, row[x], expected[x]);
  }
}

}  // namespace lifebench::fuzzing
