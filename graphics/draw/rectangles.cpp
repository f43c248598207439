// Rectangle outlines and filled rectangles, drawn with the surface's spans.
#include <typeinfo>
#include <utility>

#include "graphics/surface/flat_access.h"
#include "graphics/surface/surface.h"

namespace graphics {

// The span operations sort and clip the corners; each corner pixel is drawn
// twice.
void Surface::Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
  HLine(x1, x2, y1, colour);
  VLine(x2, y1, y2, colour);
  VLine(x1, y1, y2, colour);
  HLine(x1, x2, y2, colour);
}

// Rows are clipped here, columns by HLine. On a surface of exactly this
// class, whose HLine is Surface's own, the rows are stored here as that HLine
// stores them, with its column clip worked out once; every other surface (the
// screen, a surface that watches its spans) gets one HLine call per row.
void Surface::FillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const int top = y1 < 0 ? 0 : y1;
  const int bottom = y2 > MaxY ? MaxY : y2;
  if (typeid(*this) != typeid(Surface)) {
    for (int y = top; y <= bottom; ++y) HLine(x1, x2, static_cast<int16_t>(y), colour);
    return;
  }
  if (top > bottom) return;
  if (x1 < 0) {
    if (x2 < 0) return;
    x1 = 0;
  }
  if (x2 > MaxX) {
    if (x1 > MaxX) return;
    x2 = MaxX;
  }
  auto count = static_cast<uint32_t>(x2 - x1 + 1);
  for (int y = top; y <= bottom; ++y)
    flat::FillSpan(Selector,
                   flat::RowStart(*this, static_cast<uint32_t>(y)) + static_cast<uint16_t>(x1),
                   count, colour);
}

}  // namespace graphics
