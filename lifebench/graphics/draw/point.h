// A point of a polygon or a curve's control polygon.
#pragma once

#include <cstdint>

namespace graphics {

struct Point {
  int16_t X = 0;
  int16_t Y = 0;
};

}  // namespace graphics
