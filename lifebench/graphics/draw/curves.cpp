// Quadratic and cubic Bezier curves and uniform cubic B-splines, drawn as
// chains of straight pieces with ClipLine, so they may run off the surface.
#include "lifebench/graphics/draw/curves.h"

#include <algorithm>
#include <cmath>

#include "lifebench/graphics/surface/surface.h"

namespace lifebench::graphics {
namespace {

// The system's value of 1/6.
constexpr double kOneSixth = 0.16666666666674246;

// A real rounded to the nearest integer, halves away from zero, low 16 bits.
int16_t RoundToCoordinate(double value) {
  return static_cast<int16_t>(static_cast<int64_t>(std::round(value)));
}

// 16-bit two's complement of an integer sum.
int16_t Wrap16(int32_t value) { return static_cast<int16_t>(value); }

// The upper 16 bits of a 32-bit value, as a signed value: value / 65536
// rounded down.
int32_t High16(uint32_t value) { return static_cast<int32_t>(value) >> 16; }

}  // namespace

// The control point C is chosen so that the curve passes through (xm, ym) at
// t = 1/2. The curve P(t) = P0 + 2t(C - P0) + t^2(P2 - 2C + P0) is evaluated
// in 16.16 fixed point at t = i/N as ((B i + A) i) >> 16, with A = 2(C - P0)/N
// and B = (P2 - 2C + P0)/N^2, from the end point back to the start point.
void Surface::QuadBezier(int16_t x0, int16_t y0, int16_t xm, int16_t ym, int16_t x2, int16_t y2,
                         uint16_t segments, uint8_t colour) {
  // The sum is halved as an unsigned value: -2 gives 32767.
  auto half = [](int16_t a, int16_t b) { return static_cast<uint16_t>(Wrap16(a + b)) >> 1; };
  const int16_t xc = Wrap16(2 * xm - half(x0, x2));
  const int16_t yc = Wrap16(2 * ym - half(y0, y2));
  const int32_t n = std::clamp<int32_t>(segments, 2, 128);

  // The 16-bit differences, sign-extended, then shifted in wrapping 32 bits.
  auto linear = [n](int16_t c, int16_t p0) {
    return static_cast<int32_t>(static_cast<uint32_t>(int32_t{Wrap16(c - p0)}) << 17) / n;
  };
  auto square = [n](int16_t p2, int16_t c, int16_t p0) {
    return int32_t{Wrap16(p2 - 2 * c + p0)} * 65536 / (n * n);
  };
  const int32_t ax = linear(xc, x0), ay = linear(yc, y0);
  const int32_t bx = square(x2, xc, x0), by = square(y2, yc, y0);
  auto at = [](int32_t a, int32_t b, int32_t i) {
    const uint32_t u = static_cast<uint32_t>(i);
    return High16((static_cast<uint32_t>(b) * u + static_cast<uint32_t>(a)) * u);
  };

  int16_t x = x2, y = y2;
  for (int32_t i = n - 1; i >= 1; --i) {
    const int16_t next_x = Wrap16(x0 + at(ax, bx, i));
    const int16_t next_y = Wrap16(y0 + at(ay, by, i));
    ClipLine(x, y, next_x, next_y, colour);
    x = next_x;
    y = next_y;
  }
  ClipLine(x, y, x0, y0, colour);
}

// The parameter advances by repeated addition of 1/N, so the last point is
// the curve's end only up to rounding.
void Surface::CubicBezier(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                          int16_t x3, int16_t y3, uint16_t segments, uint8_t colour) {
  if (segments == 0) return;
  const int n = std::min<int>(segments, 128);
  const double dt = 1.0 / n;
  // Power-basis coefficients, formed in 16 bits.
  const double ax = Wrap16(x3 - 3 * x2 + 3 * x1 - x0), ay = Wrap16(y3 - 3 * y2 + 3 * y1 - y0);
  const double bx = Wrap16(3 * x0 - 6 * x1 + 3 * x2), by = Wrap16(3 * y0 - 6 * y1 + 3 * y2);
  const double cx = Wrap16(3 * x1 - 3 * x0), cy = Wrap16(3 * y1 - 3 * y0);

  int16_t x = x0, y = y0;
  double t = dt;
  for (int k = 0; k < n; ++k) {
    const double t2 = t * t, t3 = t2 * t;
    const int16_t next_x = RoundToCoordinate(((ax * t3 + bx * t2) + cx * t) + x0);
    const int16_t next_y = RoundToCoordinate(((ay * t3 + by * t2) + cy * t) + y0);
    ClipLine(x, y, next_x, next_y, colour);
    t += dt;
    x = next_x;
    y = next_y;
  }
}

int16_t SplineCoordinate(double t, int16_t p0, int16_t p1, int16_t p2, int16_t p3) {
  const double t2 = t * t, t3 = t2 * t;
  const double c0 = Wrap16(p0 + 4 * p1 + p2);
  const double c1 = Wrap16(3 * p2 - 3 * p0);
  const double c2 = Wrap16(3 * p0 - 6 * p1 + 3 * p2);
  const double c3 = Wrap16(-p0 + 3 * p1 - 3 * p2 + p3);
  return RoundToCoordinate((((c3 * t3 + c2 * t2) + c1 * t) + c0) * kOneSixth);
}

// Each span of four consecutive control points is drawn in Segments pieces;
// a span ends near where the next one starts, so the spans join. The curve
// does not pass through the first and last control points.
void Surface::BSpline(uint16_t count, const Point* points, uint16_t segments, uint8_t colour) {
  if (count < 4 || count > 16383 || segments == 0) return;
  const double dt = 1.0 / segments;
  // The piece count is a signed 16-bit count: from 32768 on there are none.
  const int16_t pieces = static_cast<int16_t>(segments);
  for (unsigned k = 3; k < count; ++k) {
    const Point &p0 = points[k - 3], &p1 = points[k - 2], &p2 = points[k - 1], &p3 = points[k];
    double t = 0;
    int16_t x = SplineCoordinate(t, p0.X, p1.X, p2.X, p3.X);
    int16_t y = SplineCoordinate(t, p0.Y, p1.Y, p2.Y, p3.Y);
    t += dt;
    for (int j = 1; j <= pieces; ++j) {
      const int16_t next_x = SplineCoordinate(t, p0.X, p1.X, p2.X, p3.X);
      const int16_t next_y = SplineCoordinate(t, p0.Y, p1.Y, p2.Y, p3.Y);
      ClipLine(x, y, next_x, next_y, colour);
      t += dt;
      x = next_x;
      y = next_y;
    }
  }
}

}  // namespace lifebench::graphics
