// Closed polygon outlines through a list of points.
#include "lifebench/graphics/surface/surface.h"

namespace lifebench::graphics {

// One point is a pixel, two a single segment; from three on the outline is
// closed from the last point back to the first.
void Surface::Polygon(uint16_t count, const Point* points, uint8_t colour) {
  if (count == 0) return;
  if (count == 1) {
    PutPixel(points[0].X, points[0].Y, colour);
    return;
  }
  if (count == 2) {
    ClipLine(points[0].X, points[0].Y, points[1].X, points[1].Y, colour);
    return;
  }
  for (unsigned i = 0; i < count; ++i) {
    const Point& from = points[i];
    const Point& to = points[(i + 1) % count];
    ClipLine(from.X, from.Y, to.X, to.Y, colour);
  }
}

}  // namespace lifebench::graphics
