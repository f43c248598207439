// Line: an unclipped Bresenham walk over pixel addresses.
#include <cstdlib>

#include "lifebench/graphics/surface/flat_access.h"
#include "lifebench/graphics/surface/surface.h"

namespace graphics {

// The walk steps the major coordinate every pixel and the minor one whenever
// the error term is not negative; the error starts at half a step below the
// minor/major slope so the minor steps fall at the rounded positions. Both
// end points are drawn, max(|dx|, |dy|) + 1 pixels in all. The error term is
// kept in 32 bits so a long line cannot overflow it.
void Surface::Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
  uint32_t address = flat::RowStart(*this, static_cast<uint16_t>(y1)) + static_cast<uint16_t>(x1);
  uint32_t x_step = x2 < x1 ? 0xFFFFFFFFu : 1u;
  uint32_t y_step = y2 < y1 ? 0u - BytesPerRow : BytesPerRow;
  int32_t a = 2 * std::abs(int32_t{x2} - x1);
  int32_t b = 2 * std::abs(int32_t{y2} - y1);
  uint32_t major_step = x_step, minor_step = y_step;
  int32_t major = a, minor = b;
  if (a <= b) {  // y-major, also when a = b
    major_step = y_step;
    minor_step = x_step;
    major = b;
    minor = a;
  }
  int32_t error = minor - major / 2;
  flat::PixelWriter pixels(Selector);
  for (int32_t left = major / 2;; --left) {
    pixels.Write8(address, colour);
    if (left == 0) return;
    if (error >= 0) {
      address += minor_step;
      error -= major;
    }
    address += major_step;
    error += minor;
  }
}

}  // namespace graphics
