// ClipLine: a straight line between any two points, cut to the surface and
// drawn with the surface's own Line.
#include "lifebench/graphics/draw/clip_rule.h"
#include "lifebench/graphics/surface/surface.h"

namespace lifebench::graphics {
namespace {

// numerator div divisor as the 32-bit machine does it: the numerator wraps to
// 32 bits, the quotient truncates toward zero and keeps its low 16 bits.
int16_t Quotient(int64_t numerator, int32_t divisor) {
  const int32_t wrapped = static_cast<int32_t>(numerator);
  return static_cast<int16_t>(static_cast<int64_t>(wrapped) / divisor);
}

}  // namespace

// Every cut is computed from the four given coordinates, never from a point
// already cut, so the order of the cuts changes no intersection. The left and
// right cuts test the given x's; the top and bottom cuts test the y's those
// left behind. A point cut at a vertical border may be cut again at a
// horizontal one; what is still off the surface after that is rejected.
bool CutAtBorders(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t max_x, int16_t max_y,
                  Segment& cut) {
  // 32-bit products of 16-bit values and 32-bit sums, formed exactly in 64
  // bits; Quotient wraps them to 32.
  const int64_t left = int64_t{x2} * y1 - int64_t{x1} * y2;
  const int64_t right = int64_t{y2} * (max_x - x1) + int64_t{y1} * (x2 - max_x);
  const int64_t top = int64_t{x1} * y2 - int64_t{x2} * y1;
  const int64_t bottom = int64_t{x2} * (max_y - y1) + int64_t{x1} * (y2 - max_y);
  const int32_t dx = x2 - x1, dy = y2 - y1;
  cut = {x1, y1, x2, y2};

  // Neither divisor below can be 0: a cut at a vertical border needs x1 and
  // x2 on its two sides, and y1 = y2 leaves both cut y's equal, so a
  // horizontal cut is only reached when y1 and y2 differ.
  if (x1 < 0) {
    cut.Y1 = Quotient(left, dx);
    cut.X1 = 0;
  } else if (x2 < 0) {
    cut.Y2 = Quotient(left, dx);
    cut.X2 = 0;
  }
  if (x1 > max_x) {
    cut.Y1 = Quotient(right, dx);
    cut.X1 = max_x;
  } else if (x2 > max_x) {
    cut.Y2 = Quotient(right, dx);
    cut.X2 = max_x;
  }

  if ((cut.Y1 < 0 && cut.Y2 < 0) || (cut.Y1 > max_y && cut.Y2 > max_y)) return false;

  if (cut.Y1 < 0) {
    cut.X1 = Quotient(top, dy);
    cut.Y1 = 0;
  } else if (cut.Y2 < 0) {
    cut.X2 = Quotient(top, dy);
    cut.Y2 = 0;
  }
  if (cut.Y1 > max_y) {
    cut.X1 = Quotient(bottom, dy);
    cut.Y1 = max_y;
  } else if (cut.Y2 > max_y) {
    cut.X2 = Quotient(bottom, dy);
    cut.Y2 = max_y;
  }

  // Still beside the surface: the line passes a corner. The rows are in
  // range after the cuts unless the surface has none (max_y below 0).
  return cut.X1 >= 0 && cut.X1 <= max_x && cut.X2 >= 0 && cut.X2 <= max_x && cut.Y1 >= 0 &&
         cut.Y1 <= max_y && cut.Y2 >= 0 && cut.Y2 <= max_y;
}

void Surface::ClipLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
  Segment s;
  if (ClipToSurface(x1, y1, x2, y2, MaxX, MaxY, s)) Line(s.X1, s.Y1, s.X2, s.Y2, colour);
}

}  // namespace lifebench::graphics
