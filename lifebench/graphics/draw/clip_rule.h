// The clipping rule that ClipLine draws by and the polygon fill records its
// edges by: outside codes, then one pass of cuts over the four borders.
#pragma once

#include <cstdint>

namespace lifebench::graphics {

// 8: left of column 0; 4: right of max_x; 2: above row 0; 1: below max_y.
inline uint8_t OutsideCode(int16_t x, int16_t y, int16_t max_x, int16_t max_y) {
  return static_cast<uint8_t>((x < 0 ? 8 : 0) | (x > max_x ? 4 : 0) | (y < 0 ? 2 : 0) |
                              (y > max_y ? 1 : 0));
}

struct Segment {
  int16_t X1, Y1, X2, Y2;
};

// Cuts (x1, y1)-(x2, y2), of which at least one end lies off the surface and
// which is not wholly beyond one side, to the surface 0..max_x, 0..max_y.
// Returns false when the cut segment passes beside the surface.
bool CutAtBorders(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t max_x, int16_t max_y,
                  Segment& cut);

// The segment as it is drawn on the surface: the given end points when both
// lie on it, the cut ones otherwise. False when nothing of it is drawn.
inline bool ClipToSurface(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t max_x,
                          int16_t max_y, Segment& out) {
  const uint8_t c1 = OutsideCode(x1, y1, max_x, max_y);
  const uint8_t c2 = OutsideCode(x2, y2, max_x, max_y);
  if ((c1 & c2) != 0) return false;
  if ((c1 | c2) == 0) {
    out = {x1, y1, x2, y2};
    return true;
  }
  return CutAtBorders(x1, y1, x2, y2, max_x, max_y, out);
}

}  // namespace lifebench::graphics
