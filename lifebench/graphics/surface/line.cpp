// Line: an unclipped Bresenham walk over pixel addresses.
#include "lifebench/graphics/surface/flat_access.h"
#include "lifebench/graphics/surface/line_walk.h"
#include "lifebench/graphics/surface/surface.h"

namespace lifebench::graphics {

void Surface::Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
  // Only the first row goes through the row table; later addresses are stepped by BytesPerRow.
  uint32_t start = flat::RowStart(*this, static_cast<uint16_t>(y1)) + static_cast<uint16_t>(x1);
  flat::PixelWriter pixels(Selector);
  // Each store is checked on its own, so a line leaving the segment faults there with its earlier
  // pixels drawn.
  WalkLine(start, x1, y1, x2, y2, BytesPerRow,
           [&](uint32_t address) { pixels.Write8(address, colour); });
}

}  // namespace lifebench::graphics
