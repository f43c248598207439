// The Bresenham walk of Line over pixel addresses, shared by the flat board
// and the banked screen, which differ only in how a pixel is stored.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace lifebench::graphics {

// The walk steps the major coordinate every pixel and the minor one whenever
// the error term is not negative; the error starts at half a step below the
// minor/major slope so the minor steps fall at the rounded positions. Both
// end points are drawn, max(|dx|, |dy|) + 1 pixels in all, so only the first
// pixel's address is looked up. The error term is kept in 32 bits so a long
// line cannot overflow it. `plot` gets each address in turn.
template <class Plot>
void WalkLine(uint32_t address, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
              uint16_t bytes_per_row, Plot&& plot) {
  uint32_t x_step = x2 < x1 ? 0xFFFFFFFFu : 1u;
  uint32_t y_step = y2 < y1 ? 0u - bytes_per_row : uint32_t{bytes_per_row};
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
  for (int32_t left = major / 2;; --left) {
    plot(address);
    if (left == 0) return;
    if (error >= 0) {
      address += minor_step;
      error -= major;
    }
    address += major_step;
    error += minor;
  }
}

}  // namespace lifebench::graphics
