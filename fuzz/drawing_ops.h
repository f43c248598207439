// Drawing operations read from a fuzz input, so that the same operation can
// be drawn on several surfaces and the results compared.
//
// An operation is an operation byte, a colour byte and its arguments (16-bit
// little-endian coordinates; point lists as a count byte and the points).
#pragma once

#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "lifebench/graphics/draw/point.h"
#include "lifebench/graphics/surface/surface.h"

namespace lifebench::fuzzing {

class Plotter;

class Operation {
 public:
  // The clipping operations take any 16-bit arguments: HLine, VLine,
  // ClipLine, FillRect, Rectangle, Polygon, FillPolygon, Circle, Arc, the
  // three curves and StretchCopy (its source rectangle kept inside the
  // source). With `width` and `height` given, the operations that do not
  // clip come too, their arguments brought inside a surface of that size:
  // PutPixel (any arguments; it discards), Line, PutImage, GetImage,
  // PutSprite, CopyRect, CopySurface and Clear, and the filled shapes
  // (FillCircle, Ellipse, FillEllipse, FillAnyPolygon, FloodFill).
  static Operation Read(Input& in, uint16_t width = 0, uint16_t height = 0);
  // One of the filled shapes or FlipVertical, with any 16-bit arguments;
  // FloodFill's seed mostly brought inside a surface of `width` x `height`.
  static Operation ReadShape(Input& in, uint16_t width, uint16_t height);

  const char* Name() const;
  bool Clears() const { return kind_ == kClear; }
  uint8_t Colour() const { return colour_; }
  // Fails unless the source the copies read from is as it was made.
  static void CheckSourceUnchanged(const char* what);
  // Draws on `s`; GetImage leaves the block it read in Output().
  void Draw(graphics::Surface& s);
  const std::vector<uint8_t>& Output() const { return output_; }
  // Draws on the plain plotter (plotter.h): the spans, rectangles, ClipLine,
  // Polygon, the filled shapes and FlipVertical; false for the operations
  // it does not draw.
  bool Plot(Plotter& plotter) const;

 private:
  enum Kind : uint8_t {
    kHLine,
    kVLine,
    kClipLine,
    kFillRect,
    kRectangle,
    kPolygon,
    kFillPolygon,
    kCircle,
    kArc,
    kQuadBezier,
    kCubicBezier,
    kBSpline,
    kStretchCopy,
    kClippedKinds,
    kPutPixel = kClippedKinds,
    kLine,
    kPutImage,
    kGetImage,
    kPutSprite,
    kCopyRect,
    kCopySurface,
    kClear,
    kFillCircle,
    kEllipse,
    kFillEllipse,
    kFillAnyPolygon,
    kFloodFill,
    kAllKinds,
    kFlipVertical = kAllKinds,
    kShapeKinds
  };

  void ReadArguments(Input& in, uint16_t width, uint16_t height);

  Kind kind_ = kHLine;
  uint8_t colour_ = 1;
  int16_t a_[8] = {};
  uint16_t w_[3] = {};
  graphics::FillRule rule_ = graphics::FillRule::EvenOdd;
  std::vector<graphics::Point> points_;
  std::vector<uint8_t> bytes_;  // an image or sprite block
  std::vector<uint8_t> output_;
};

}  // namespace lifebench::fuzzing
