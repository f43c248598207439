#include "lifebench/graphics/surface/stretch_plan.h"

#include <utility>

namespace lifebench::graphics {
namespace {

// Puts the pair in ascending order as unsigned values.
void SortUnsigned(int16_t& a, int16_t& b) {
  if (static_cast<uint16_t>(a) >= static_cast<uint16_t>(b)) std::swap(a, b);
}

// Source pixels per destination pixel in 16.16 fixed point: the 16-bit source
// extent shifted into the upper half, divided as a signed 32-bit value.
uint32_t Step(int16_t first, int16_t last, int16_t destination_extent) {
  auto extent = static_cast<uint16_t>(last - first + 1);
  auto scaled = static_cast<int32_t>(uint32_t{extent} << 16);
  return static_cast<uint32_t>(scaled / destination_extent);
}

}  // namespace

bool PlanStretch(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t sx1, int16_t sy1,
                 int16_t sx2, int16_t sy2, int16_t max_x, int16_t max_y, StretchPlan& plan) {
  SortUnsigned(sx1, sx2);
  SortUnsigned(sy1, sy2);
  SortUnsigned(x1, x2);
  SortUnsigned(y1, y2);
  auto width = static_cast<int16_t>(x2 - x1 + 1);
  if (width <= 0) return false;
  uint32_t step_x = Step(sx1, sx2, width);
  auto height = static_cast<int16_t>(y2 - y1 + 1);
  if (height <= 0) return false;
  uint32_t step_y = Step(sy1, sy2, height);

  if (x1 < 0) x1 = 0;
  if (y1 < 0) y1 = 0;
  if (x2 > max_x) x2 = max_x;
  if (y2 > max_y) y2 = max_y;
  if (x2 < x1 || y2 < y1) return false;
  plan = {x1, y1, x2, y2, static_cast<uint16_t>(sx1), static_cast<uint16_t>(sy1), step_x, step_y};
  return true;
}

}  // namespace lifebench::graphics
