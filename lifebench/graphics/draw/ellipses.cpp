// FillCircle, Ellipse and FillEllipse: the circle's and the ellipse's quarter
// walks, mirrored four ways into pixels or into one span per row.
#include <algorithm>

#include "lifebench/graphics/draw/quarter_walks.h"
#include "lifebench/graphics/surface/surface.h"

namespace lifebench::graphics {
namespace {

// Draws rows y - j and y + j (once for j = 0) from x - i to x + i, in full
// precision and cut to the surface before HLine sees them.
class SpanFill {
 public:
  SpanFill(Surface& s, int16_t x, int16_t y, uint8_t colour)
      : s_(s), x_(x), y_(y), colour_(colour) {}

  // One point of the walk: rows come one after another, so a row is drawn
  // once the walk has left it, with the widest distance it reached there.
  void Visit(int32_t i, int32_t j) {
    if (j != row_) {
      Flush();
      row_ = j;
      widest_ = i;
    } else {
      widest_ = std::max(widest_, i);
    }
  }

  void Flush() {
    if (row_ < 0) return;
    Row(int32_t{y_} - row_);
    if (row_ != 0) Row(int32_t{y_} + row_);
    row_ = -1;
  }

 private:
  void Row(int32_t y) {
    if (y < 0 || y > s_.MaxY) return;
    const int32_t left = std::max<int32_t>(int32_t{x_} - widest_, 0);
    const int32_t right = std::min<int32_t>(int32_t{x_} + widest_, s_.MaxX);
    if (left > right) return;
    s_.HLine(static_cast<int16_t>(left), static_cast<int16_t>(right), static_cast<int16_t>(y),
             colour_);
  }

  Surface& s_;
  const int16_t x_, y_;
  const uint8_t colour_;
  int32_t row_ = -1, widest_ = 0;
};

void FillQuarters(Surface& s, int16_t x, int16_t y, int16_t rx, int16_t ry, uint8_t colour) {
  SpanFill fill(s, x, y, colour);
  WalkQuarter(rx, ry, [&](int32_t i, int32_t j) { fill.Visit(i, j); });
  fill.Flush();
}

}  // namespace

void Surface::FillCircle(int16_t x, int16_t y, int16_t r, uint8_t colour) {
  FillQuarters(*this, x, y, r, r, colour);
}

void Surface::Ellipse(int16_t x, int16_t y, int16_t rx, int16_t ry, uint8_t colour) {
  WalkQuarter(rx, ry, [&](int32_t i, int32_t j) { PutMirrored(*this, x, y, i, j, colour); });
}

void Surface::FillEllipse(int16_t x, int16_t y, int16_t rx, int16_t ry, uint8_t colour) {
  FillQuarters(*this, x, y, rx, ry, colour);
}

}  // namespace lifebench::graphics
