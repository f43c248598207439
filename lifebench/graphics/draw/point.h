/// @file
/// A vertex of a polygon or a control point of a curve.
#pragma once

#include <cstdint>

namespace lifebench::graphics {

/// One point; arrays of them are contiguous, element 0 first.
struct Point {
  int16_t X = 0;  ///< column, from the left
  int16_t Y = 0;  ///< row, from the top
};

}  // namespace lifebench::graphics
