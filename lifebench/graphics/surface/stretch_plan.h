// What every StretchCopy works out before it reads a pixel: the corners
// sorted, the 16.16 steps taken from the rectangle before clipping (so a
// clipped copy keeps its scale), and the destination clipped to the surface.
#pragma once

#include <cstdint>

namespace lifebench::graphics {

struct StretchPlan {
  int16_t X1, Y1, X2, Y2;     // the destination, sorted and clipped
  uint16_t SourceX, SourceY;  // the source's top-left corner once sorted
  uint32_t StepX, StepY;      // source pixels per destination pixel, 16.16
};

// False when nothing is drawn: a destination of no width or height (the
// extents as 16-bit values) or one wholly outside 0..max_x, 0..max_y.
bool PlanStretch(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t sx1, int16_t sy1,
                 int16_t sx2, int16_t sy2, int16_t max_x, int16_t max_y, StretchPlan& plan);

}  // namespace lifebench::graphics
