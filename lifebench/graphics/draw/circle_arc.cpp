// Circle and arc outlines, pixel by pixel through the surface's PutPixel,
// which drops whatever falls off the surface.
#include <cmath>
#include <utility>

#include "lifebench/graphics/draw/quarter_walks.h"
#include "lifebench/graphics/surface/surface.h"

namespace lifebench::graphics {
namespace {

// The system's value of 180 / pi.
constexpr double kDegreesPerRadian = 57.29577951307874;

// A coordinate plus a distance, wrapping at the ends of the 16-bit range.
int16_t Offset(int16_t at, int32_t by) { return static_cast<int16_t>(at + by); }

}  // namespace

// Walks the quarter from the top point to the horizontal axis and mirrors
// each step four ways; points on the axes come out twice. The points wrap in
// 16 bits.
void Surface::Circle(int16_t x, int16_t y, int16_t r, uint8_t colour) {
  WalkCircle(r, [&](int32_t i, int32_t j) { PutMirrored(*this, x, y, i, j, colour); });
}

// Walks one eighth, from the top point to the diagonal, and tests each of the
// eight mirror images by its angle: degrees from straight up, growing towards
// the left (90 is the left point, 180 the bottom, 270 the right). The error
// term is kept in 32 bits: in 16 bits it overflows from radius 8346 on and the
// points leave the circle; below that the walks are the same.
void Surface::Arc(int16_t x, int16_t y, uint16_t r, uint16_t start_angle, uint16_t end_angle,
                  uint8_t colour) {
  if (r == 0) {
    PutPixel(x, y, colour);
    return;
  }
  // 361 becomes 0; the arc runs from the smaller angle to the larger one and
  // never across 0.
  unsigned a1 = start_angle % 361u, a2 = end_angle % 361u;
  if (a1 > a2) std::swap(a1, a2);
  const double low = a1, high = a2;
  auto draw = [&](double angle, int32_t dx, int32_t dy) {
    if (low <= angle && angle <= high) PutPixel(Offset(x, dx), Offset(y, dy), colour);
  };

  int32_t i = 0, j = r, d = 3 - 2 * j;
  while (i <= j) {
    // j > 0 here: j drops by at most one per step while i grows by one.
    const double theta =
        std::atan(static_cast<double>(i) / static_cast<double>(j)) * kDegreesPerRadian;
    draw(theta, -i, -j);
    draw(90 - theta, -j, -i);
    draw(90 + theta, -j, i);
    draw(180 - theta, -i, j);
    draw(180 + theta, i, j);
    draw(270 - theta, j, i);
    draw(270 + theta, j, -i);
    draw(360 - theta, i, -j);
    if (d < 0) {
      d += 4 * i + 6;
    } else {
      d += 4 * (i - j) + 10;
      --j;
    }
    ++i;
  }
}

}  // namespace lifebench::graphics
