// A plain reference for the clipping drawing operations: a board of host
// pixels on which spans, rectangles, straight lines, polygon outlines, the
// filled shapes and the flip are drawn pixel by pixel from their
// definitions, with none of the library's code. The clipped drawing and
// filled shapes targets draw the same operation on both and compare every
// pixel.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "lifebench/graphics/draw/point.h"
#include "lifebench/graphics/surface/surface.h"

namespace lifebench::fuzzing {

class Plotter {
 public:
  // A board whose pixels are all 0, as a fresh FencedBoard's are.
  Plotter(uint16_t width, uint16_t height);

  void HLine(int16_t x1, int16_t x2, int16_t y, uint8_t c);
  void VLine(int16_t x, int16_t y1, int16_t y2, uint8_t c);
  void FillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t c);
  void Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t c);
  void ClipLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t c);
  void Polygon(const std::vector<graphics::Point>& points, uint8_t c);
  // The filled shapes and the flip (shape_plotter.cpp).
  void FillCircle(int16_t x, int16_t y, int16_t r, uint8_t c);
  void Ellipse(int16_t x, int16_t y, int16_t rx, int16_t ry, uint8_t c);
  void FillEllipse(int16_t x, int16_t y, int16_t rx, int16_t ry, uint8_t c);
  void FillAnyPolygon(const std::vector<graphics::Point>& points, graphics::FillRule rule,
                      uint8_t c);
  void FloodFill(int16_t x, int16_t y, uint8_t c);
  void FlipVertical();

  // Takes the board's pixels as they stand, after an operation the plotter
  // does not draw.
  void Take(FencedBoard& board);
  // Fails unless the board's pixels are the plotter's; `what` names the call.
  void Compare(FencedBoard& board, const char* what) const;

 private:
  void Pixel(int32_t x, int32_t y, uint8_t c);
  // Both end points on the board.
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t c);
  uint8_t* Row(FencedBoard& board, uint32_t y) const;
  // Each row an ellipse outline reaches (distance j from the centre) with
  // the widest distance across it reaches there.
  static std::vector<std::pair<int64_t, int64_t>> QuarterRows(int16_t rx, int16_t ry);
  void FillQuarters(int16_t x, int16_t y, int16_t rx, int16_t ry, uint8_t c);

  int32_t width_, height_;
  std::vector<uint8_t> pixels_;
};

}  // namespace lifebench::fuzzing
