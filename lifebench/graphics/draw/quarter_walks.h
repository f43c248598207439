// The quarter walks that the circle and ellipse outlines and fills share:
// each calls visit(i, j) for the distances (i across, j down) of one quarter
// of the figure, which the caller mirrors about the centre. Along a walk j
// never grows and i never shrinks, or the other way round, so the points of
// one row come one after another.
#pragma once

#include <cstdint>

#include "lifebench/graphics/surface/surface.h"

namespace lifebench::graphics {

// The four mirror images of distance (i, j) about (x, y), in Circle's order,
// through the surface's PutPixel. Coordinates wrap at the ends of the 16-bit
// range.
inline void PutMirrored(Surface& s, int16_t x, int16_t y, int32_t i, int32_t j, uint8_t colour) {
  const auto left = static_cast<int16_t>(x - i), right = static_cast<int16_t>(x + i);
  const auto up = static_cast<int16_t>(y - j), down = static_cast<int16_t>(y + j);
  s.PutPixel(right, down, colour);
  s.PutPixel(right, up, colour);
  s.PutPixel(left, down, colour);
  s.PutPixel(left, up, colour);
}

// Circle's walk: from the top point (i = 0) to the horizontal axis (j = 0)
// with error term d. The walk runs in 32 bits: in 16 bits the error term
// overflows from radius 10367 on and the walk can then stop moving and never
// end. Up to that radius the two agree step for step. For radius 3 and up it
// reaches one column past the radius on the horizontal axis. A negative
// radius visits nothing.
template <class Visit>
void WalkCircle(int32_t r, Visit&& visit) {
  int32_t i = 0, j = r, d = 2 - 2 * j;
  while (j >= 0) {
    visit(i, j);
    if (d + j > 0) {
      --j;
      d -= 2 * j + 1;
    }
    if (i > d) {
      ++i;
      d += 2 * i + 1;
    }
  }
}

// The ellipse's walk for radii a (across) and b (down), both 0 or more:
// from the end of the horizontal axis (a, 0) up to the top (0, b). With
// err the value of b^2 x^2 + a^2 y^2 - a^2 b^2 at the diagonal neighbour, x = -i,
// each step moves across when twice the error has reached the error of the
// across step, up when it is at most the error of the up step, or both.
// Flat ellipses leave the loop before the top; the rest of the vertical axis
// is then walked straight up. Values stay below 2^50 for radii up to 32767.
template <class Visit>
void WalkEllipse(int64_t a, int64_t b, Visit&& visit) {
  const int64_t aa = a * a, bb = b * b;
  int64_t x = -a, y = 0;
  int64_t err = x * (2 * bb + x) + bb;
  do {
    visit(static_cast<int32_t>(-x), static_cast<int32_t>(y));
    const int64_t e2 = 2 * err;
    if (e2 >= (x * 2 + 1) * bb) {
      ++x;
      err += (x * 2 + 1) * bb;
    }
    if (e2 <= (y * 2 + 1) * aa) {
      ++y;
      err += (y * 2 + 1) * aa;
    }
  } while (x <= 0);
  while (y < b) visit(0, static_cast<int32_t>(++y));
}

// Either walk for radii rx and ry: Circle's where they are equal, so the
// ellipse of two equal radii is that circle. Negative radii visit nothing.
template <class Visit>
void WalkQuarter(int16_t rx, int16_t ry, Visit&& visit) {
  if (rx < 0 || ry < 0) return;
  if (rx == ry)
    WalkCircle(rx, visit);
  else
    WalkEllipse(rx, ry, visit);
}

}  // namespace lifebench::graphics
