// The clipping drawing operations with any 16-bit arguments on a fenced
// board: a run of operations, each of which must draw only on the board
// (the guard pixels around it and the fence past the segment stay as they
// were) and never fault. StretchCopy's source rectangle is kept inside its
// source, as its contract asks; its destination is anything.
//
// Input: width and height (16-bit each), then operations: an operation byte
// and its arguments, 16-bit little-endian coordinates, until the input ends.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "graphics/draw/edge_table.h"
#include "graphics/draw/point.h"
#include "graphics/surface/surface.h"

using fuzzing::Fail;

namespace {

constexpr int kMostOperations = 24;
constexpr uint16_t kMostPoints = 80;
// BSpline and CubicBezier draw count x segments pieces; this bounds the time
// an input takes.
constexpr uint32_t kMostPieces = 1u << 17;

std::vector<graphics::Point> Points(fuzzing::Input& in, uint16_t count) {
  std::vector<graphics::Point> points(count);
  for (auto& p : points) {
    p.X = in.Short();
    p.Y = in.Short();
  }
  return points;
}

// The source of StretchCopy: a small board with a pattern on it, and a
// rectangle inside it.
void Stretch(fuzzing::Input& in, graphics::Surface& target) {
  uint16_t sw = 1 + in.Byte() % 64, sh = 1 + in.Byte() % 64;
  fuzzing::FencedBoard source(sw, sh);
  graphics::Surface& s = source.Surface();
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x)
      s.PutPixel(static_cast<int16_t>(x), static_cast<int16_t>(y),
                 static_cast<uint8_t>(1 + (x * 7 + y * 13) % 200));
  auto sx1 = static_cast<int16_t>(in.Byte() % sw), sx2 = static_cast<int16_t>(in.Byte() % sw);
  auto sy1 = static_cast<int16_t>(in.Byte() % sh), sy2 = static_cast<int16_t>(in.Byte() % sh);
  int16_t x1 = in.Short(), y1 = in.Short(), x2 = in.Short(), y2 = in.Short();
  std::vector<uint8_t> before(source.Segment().Bytes(),
                              source.Segment().Bytes() + source.Segment().Size());
  target.StretchCopy(x1, y1, x2, y2, s, sx1, sy1, sx2, sy2);
  source.Segment().CheckFence("StretchCopy (source)");
  if (fuzzing::FirstDifference(source.Segment().Bytes(), before.data(), before.size()) >= 0)
    Fail("StretchCopy changed its source");
}

const char* Draw(fuzzing::Input& in, graphics::Surface& s) {
  const uint8_t op = in.Byte();
  const uint8_t colour = static_cast<uint8_t>(1 + in.Byte() % 200);
  switch (op % 13) {
    case 0: {
      int16_t x1 = in.Short(), x2 = in.Short(), y = in.Short();
      s.HLine(x1, x2, y, colour);
      return "HLine";
    }
    case 1: {
      int16_t x = in.Short(), y1 = in.Short(), y2 = in.Short();
      s.VLine(x, y1, y2, colour);
      return "VLine";
    }
    case 2: {
      int16_t x1 = in.Short(), y1 = in.Short(), x2 = in.Short(), y2 = in.Short();
      s.ClipLine(x1, y1, x2, y2, colour);
      return "ClipLine";
    }
    case 3: {
      int16_t x1 = in.Short(), y1 = in.Short(), x2 = in.Short(), y2 = in.Short();
      s.FillRect(x1, y1, x2, y2, colour);
      return "FillRect";
    }
    case 4: {
      int16_t x1 = in.Short(), y1 = in.Short(), x2 = in.Short(), y2 = in.Short();
      s.Rectangle(x1, y1, x2, y2, colour);
      return "Rectangle";
    }
    case 5: {
      auto points = Points(in, in.Byte() % kMostPoints);
      s.Polygon(static_cast<uint16_t>(points.size()), points.data(), colour);
      return "Polygon";
    }
    case 6: {
      auto points = Points(in, in.Byte() % kMostPoints);
      s.FillPolygon(static_cast<uint16_t>(points.size()), points.data(), colour);
      return "FillPolygon";
    }
    case 7: {
      int16_t x = in.Short(), y = in.Short(), r = in.Short();
      s.Circle(x, y, r, colour);
      return "Circle";
    }
    case 8: {
      int16_t x = in.Short(), y = in.Short();
      uint16_t r = in.Word(), a1 = in.Word(), a2 = in.Word();
      s.Arc(x, y, r, a1, a2, colour);
      return "Arc";
    }
    case 9: {
      int16_t x0 = in.Short(), y0 = in.Short(), xm = in.Short(), ym = in.Short();
      int16_t x2 = in.Short(), y2 = in.Short();
      s.QuadBezier(x0, y0, xm, ym, x2, y2, in.Word(), colour);
      return "QuadBezier";
    }
    case 10: {
      int16_t c[8];
      for (int16_t& v : c) v = in.Short();
      s.CubicBezier(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], in.Word(), colour);
      return "CubicBezier";
    }
    case 11: {
      uint16_t segments = in.Word();
      uint16_t count = in.Byte() % kMostPoints;
      if (segments != 0)
        count = static_cast<uint16_t>(std::min<uint32_t>(count, 3 + kMostPieces / segments));
      auto points = Points(in, count);
      s.BSpline(count, points.data(), segments, colour);
      return "BSpline";
    }
    default: Stretch(in, s); return "StretchCopy";
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The polygon fill's table, on the host heap so that a row past its end
  // is a sanitizer report.
  static std::unique_ptr<graphics::EdgeEntry[]> table = [] {
    fuzzing::Pc();
    auto t = std::make_unique<graphics::EdgeEntry[]>(graphics::kEdgeTableRows);
    graphics::EdgeTable = t.get();
    return t;
  }();
  fuzzing::Input in(data, size);
  uint16_t width = in.Word(), height = in.Word();
  // Mostly small boards; now and then one up to the largest sizes.
  if ((width & 0x8000) == 0) width %= 97;
  if ((height & 0x8000) == 0) height %= 71;
  width &= 0x7FFF;
  height &= 0x7FFF;
  fuzzing::FencedBoard::Fit(width, height);
  fuzzing::FencedBoard board(width, height);
  for (int i = 0; i < kMostOperations && !in.Empty(); ++i) {
    const char* what = "";
    if (fuzzing::Faults([&] { what = Draw(in, board.Surface()); }))
      Fail("a drawing operation faulted on a %u x %u board", width, height);
    board.CheckOutside(what);
  }
  return 0;
}
