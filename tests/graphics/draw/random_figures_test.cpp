// Random figures over the whole 16-bit coordinate range: what the clipped
// operations hand on to the surface's own operations stays on the surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "lifebench/graphics/draw/point.h"
#include "recording_surface.h"

namespace lifebench {
namespace {

using draw_testing::Call;
using draw_testing::kColour;
using draw_testing::RecordingSurface;
using draw_testing::ScopedEdgeTable;
using graphics::Point;

// Coordinates from the whole range, and (half the time) from near the surface,
// where the cuts happen.
class Coordinates {
 public:
  explicit Coordinates(uint32_t seed) : rng_(seed) {}
  int16_t Next() {
    if (rng_() % 2) return static_cast<int16_t>(rng_());
    return static_cast<int16_t>(static_cast<int>(rng_() % 1400) - 500);
  }
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(rng_() % n); }

 private:
  std::mt19937 rng_;
};

// Every Line call has both end points on the surface.
void ExpectLinesOnTheSurface(const RecordingSurface& s) {
  for (const Call& c : s.Calls) {
    if (c.What != Call::kLine) continue;
    ASSERT_TRUE(s.Contains(c.A, c.B) && s.Contains(c.C, c.D)) << c;
  }
}

// On two shapes: the usual one and a narrow, short one, so rows and columns
// beyond the limits are near.
const RecordingSurface::Limits kShapes[] = {{319, 199}, {7, 49}};

TEST(RandomFigures, LinesHandedOnLieOnTheSurface) {
  for (auto shape : kShapes) {
    Coordinates r(1234 + shape.MaxX);
    RecordingSurface s(shape.MaxX, shape.MaxY);
    for (int k = 0; k < 20000; ++k) {
      s.ClipLine(r.Next(), r.Next(), r.Next(), r.Next(), kColour);
      Point points[6];
      for (Point& p : points) p = {r.Next(), r.Next()};
      s.Polygon(static_cast<uint16_t>(r.Below(7)), points, kColour);
      s.QuadBezier(r.Next(), r.Next(), r.Next(), r.Next(), r.Next(), r.Next(),
                   static_cast<uint16_t>(r.Below(20)), kColour);
      s.CubicBezier(r.Next(), r.Next(), r.Next(), r.Next(), r.Next(), r.Next(), r.Next(), r.Next(),
                    static_cast<uint16_t>(r.Below(20)), kColour);
      s.BSpline(6, points, static_cast<uint16_t>(r.Below(8)), kColour);
      ExpectLinesOnTheSurface(s);
      if (HasFatalFailure()) return;
      s.Calls.clear();
    }
  }
}

TEST(RandomFigures, FillsStayWithinTheRowsOfTheSurface) {
  for (auto shape : kShapes) {
    Coordinates r(99 + shape.MaxY);
    RecordingSurface s(shape.MaxX, shape.MaxY);
    ScopedEdgeTable table;
    for (int k = 0; k < 5000; ++k) {
      Point points[6];
      for (Point& p : points) p = {r.Next(), r.Next()};
      s.FillPolygon(static_cast<uint16_t>(1 + r.Below(6)), points, kColour);
      s.FillRect(r.Next(), r.Next(), r.Next(), r.Next(), kColour);
      for (const Call& c : s.Calls) {
        ASSERT_EQ(c.What, Call::kHLine);
        ASSERT_TRUE(c.C >= 0 && c.C <= shape.MaxY) << c;
      }
      ASSERT_TRUE(table.UntouchedOutside(shape.MaxY)) << "after figure " << k;
      s.Calls.clear();
    }
  }
}

// A cut segment lies on the given line, and what is dropped does not reach
// into the surface. A cut is only made between coordinates on both sides of a
// border, so no 32-bit intersection product overflows, even at the ends of
// the 16-bit range.
TEST(RandomFigures, CutsLieOnTheGivenLine) {
  std::mt19937 rng(77);
  auto coordinate = [&] {
    return rng() % 2 ? static_cast<int16_t>(rng())
                     : static_cast<int16_t>(static_cast<int>(rng() % 3000) - 1300);
  };
  RecordingSurface s;
  int drawn = 0;
  for (int k = 0; k < 50000; ++k) {
    const double x1 = coordinate(), y1 = coordinate(), x2 = coordinate(), y2 = coordinate();
    s.Calls.clear();
    s.ClipLine(static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
               static_cast<int16_t>(y2), kColour);
    // Liang-Barsky against the surface shrunk by one pixel: a segment that
    // reaches into it must be drawn.
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    auto clip = [&](double p, double q) {
      if (p == 0) return q >= 0;
      const double t = q / p;
      if (p < 0)
        t0 = std::max(t0, t);
      else
        t1 = std::min(t1, t);
      return t0 <= t1;
    };
    const bool reaches =
        clip(-dx, x1 - 1) && clip(dx, 318 - x1) && clip(-dy, y1 - 1) && clip(dy, 198 - y1);
    if (s.Calls.empty()) {
      ASSERT_FALSE(reaches && t1 - t0 > 1e-9) << x1 << "," << y1 << " " << x2 << "," << y2;
      continue;
    }
    ++drawn;
    ASSERT_EQ(s.Calls.size(), 1u);
    const Call& c = s.Calls[0];
    const double length = std::hypot(dx, dy);
    for (auto [px, py] : {std::pair<double, double>{c.A, c.B}, {c.C, c.D}}) {
      const double off_line = std::abs(dx * (py - y1) - dy * (px - x1)) / length;
      ASSERT_LE(off_line, 1.0) << x1 << "," << y1 << " " << x2 << "," << y2 << " drew " << c;
    }
  }
  EXPECT_GT(drawn, 2000);
}

}  // namespace
}  // namespace lifebench
