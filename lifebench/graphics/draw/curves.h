// Helpers of the curve operations that tests and other drawing code share.
#pragma once

#include <cstdint>

namespace lifebench::graphics {

// One coordinate of the uniform cubic B-spline segment with control values
// p0..p3 at parameter t (0 to 1), rounded to the nearest, halves away from
// zero, and kept to its low 16 bits.
int16_t SplineCoordinate(double t, int16_t p0, int16_t p1, int16_t p2, int16_t p3);

}  // namespace lifebench::graphics
