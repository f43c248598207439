/*
 * Checks polygon filling in two ways: small shapes are compared as text pictures of a real
 * surface, and larger ones through a surface that records the horizontal spans it is asked to
 * draw. Both look at which pixel centres belong to a polygon under each fill rule. The recorded
 * spans also show overlaps and the exact number of calls, which a finished picture would hide.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../surface/board_fixture.h"
#include "lifebench/graphics/draw/point.h"
#include "recording_surface.h"

namespace lifebench {
namespace {

using draw_testing::Call;
using draw_testing::kColour;
using draw_testing::RecordingSurface;
using draw_testing::Span;
using graphics::FillRule;
using graphics::Point;
using testing_support::Picture;
using testing_support::SurfaceTest;
using Rows = std::vector<std::string>;

// The vertices skip every second tip, so the edges cross and go round the middle twice. Two is
// even, which leaves it empty under EvenOdd, but it is not zero, so NonZero fills it.
const std::vector<Point> kPentagram = {{5, 0}, {8, 10}, {0, 3}, {10, 3}, {2, 10}};
// A square and a smaller one inside it, both wound the same way.
const std::vector<Point> kSquareInSquare = {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0},
                                            {2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}};

// In the nested squares the path steps from (0, 0) to (2, 2) and the closing edge returns the same
// way, so the bridge cancels out and leaves no mark. CutAtEveryBorder has a height of 32767 + 5 =
// 32772, which no longer fits in 16 bits, so edge arithmetic has to be wider than the coordinates.
// Shapes with no area draw nothing.
TEST_F(SurfaceTest, FillAnyPolygonByEachRule) {
  struct Case {
    const char* Name;
    uint16_t Width, Height;
    std::vector<Point> Points;
    FillRule Rule;
    Rows Expected;
  };
  const Case cases[] = {
      {"PentagramEvenOddLeavesTheMiddle",
       11,
       11,
       kPentagram,
       FillRule::EvenOdd,
       {"...........", ".....7.....", ".....7.....", "77777.7777.", "..77...77..", "...7...7...",
        "...........", "...77.77...", "...77.77...", "...7...7...", "..........."}},
      {"PentagramNonZeroFillsIt",
       11,
       11,
       kPentagram,
       FillRule::NonZero,
       {"...........", ".....7.....", ".....7.....", "7777777777.", "..7777777..", "...77777...",
        "....777....", "...77777...", "...77.77...", "...7...7...", "..........."}},
      {"ConcaveArrow",
       9,
       9,
       {{0, 0}, {8, 4}, {0, 8}, {3, 4}},
       FillRule::EvenOdd,
       {".........", ".7.......", "..77.....", "...777...", "...77777.", "...777...", "..77.....",
        ".7.......", "........."}},
      {"NestedSquaresEvenOdd",
       7,
       7,
       kSquareInSquare,
       FillRule::EvenOdd,
       {"777777.", "777777.", "77..77.", "77..77.", "777777.", "777777.", "......."}},
      {"NestedSquaresNonZero",
       7,
       7,
       kSquareInSquare,
       FillRule::NonZero,
       {"777777.", "777777.", "777777.", "777777.", "777777.", "777777.", "......."}},
      {"CutAtEveryBorder",
       4,
       3,
       {{-5, -5}, {30000, -2}, {2, 32767}},
       FillRule::NonZero,
       {"7777", "7777", "7777"}},
      {"TwoPointsFillNothing", 4, 3, {{0, 0}, {3, 2}}, FillRule::NonZero, {"....", "....", "...."}},
      {"OneRowFillsNothing",
       4,
       3,
       {{0, 1}, {3, 1}, {1, 1}},
       FillRule::EvenOdd,
       {"....", "....", "...."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    graphics::Surface& s = GuardedBoard(c.Width, c.Height);
    s.FillAnyPolygon(static_cast<uint16_t>(c.Points.size()), c.Points.data(), c.Rule, 7);
    EXPECT_EQ(Picture(s), c.Expected);
  }
  ExpectGuardsIntact();
}

// Centres on a left or top edge are inside, on a right or bottom edge
// outside, whichever way round the vertices go.
TEST(FillAnyPolygon, SquareFillsFromItsTopLeftCornerUpToItsOtherEdges) {
  for (FillRule rule : {FillRule::EvenOdd, FillRule::NonZero}) {
    for (bool reversed : {false, true}) {
      std::vector<Point> square = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
      // The braces build a complete reversed vector before the assignment, so the points are not
      // overwritten while they are being read.
      if (reversed) square = {square.rbegin(), square.rend()};
      RecordingSurface s;
      s.FillAnyPolygon(4, square.data(), rule, kColour);
      std::vector<Call> expected;
      // Ten rows of columns 10 to 19, since spans include both ends while column 20 and row 20 lie
      // outside. Comparing whole lists also fixes the order from top to bottom and one span per
      // row.
      for (int16_t y = 10; y < 20; ++y) expected.push_back(Span(y, 10, 19));
      EXPECT_EQ(s.Calls, expected);
    }
  }
}

// Triangles that share edges tile a square: every pixel once, none twice.
TEST(FillAnyPolygon, ShapesSharingAnEdgeFillEachPixelOnce) {
  // The first triangle shares one edge with each of the others, and each shared edge is walked in
  // opposite directions by its two owners. Pixels on it must still go to one side only.
  const Point a[] = {{3, 1}, {40, 7}, {11, 33}};
  const Point b[] = {{40, 7}, {45, 40}, {11, 33}};
  const Point c[] = {{3, 1}, {11, 33}, {0, 38}};
  RecordingSurface s(63, 63);
  for (const Point* p : {a, b, c}) s.FillAnyPolygon(3, p, FillRule::EvenOdd, kColour);
  // One counter per pixel of a 64 × 64 surface; the constructor above takes the largest
  // coordinates, 63, not the size.
  std::vector<int> hits(64 * 64, 0);
  for (const Call& call : s.Calls)
    for (int x = call.A; x <= call.B; ++x) ++hits[call.C * 64 + x];
  for (int i = 0; i < 64 * 64; ++i) ASSERT_LE(hits[i], 1) << "pixel " << i % 64 << ", " << i / 64;
}

// A ten-pointed star: each filled pixel's centre lies inside the outline
// and each pixel well inside it is filled.
TEST(FillAnyPolygon, StarFillsOnlyInsideItsOutline) {
  std::vector<Point> star;
  for (int k = 0; k < 10; ++k) {
    // Tips at radius 90 alternate with notches at radius 35, 36 degrees apart. Subtracting the
    // cosine puts the first tip at the top, at (160, 10).
    const double angle = k * 3.14159265358979 / 5, r = k % 2 == 0 ? 90 : 35;
    star.push_back({static_cast<int16_t>(std::lround(160 + r * std::sin(angle))),
                    static_cast<int16_t>(std::lround(100 - r * std::cos(angle)))});
  }
  // An independent test that flips its answer for each edge crossed to the right of the point. An
  // edge counts only if its ends lie on different sides of y, so the division never meets a height
  // of zero. The star does not cross itself, so this agrees with NonZero.
  auto inside = [&](double x, double y) {
    bool in = false;
    for (size_t i = 0, j = star.size() - 1; i < star.size(); j = i++) {
      const double xi = star[i].X, yi = star[i].Y, xj = star[j].X, yj = star[j].Y;
      if ((yi > y) != (yj > y) && x < xi + (y - yi) * (xj - xi) / (yj - yi)) in = !in;
    }
    return in;
  };
  RecordingSurface s;
  s.FillAnyPolygon(10, star.data(), FillRule::NonZero, kColour);
  std::vector<bool> filled(320 * 200, false);
  for (const Call& call : s.Calls)
    for (int x = call.A; x <= call.B; ++x) filled[call.C * 320 + x] = true;
  int count = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      // A pixel counts as deep only if its four neighbours are inside too. Pixels near the outline
      // that are not deep may be left empty without failing.
      const bool deep = inside(x - 1, y) && inside(x + 1, y) && inside(x, y - 1) &&
                        inside(x, y + 1) && inside(x, y);
      if (filled[y * 320 + x]) {
        ++count;
        // Inside, or on the outline (a vertex, an edge).
        bool near = false;
        // A centre exactly on the outline can come out either way in floating point, so eight
        // points a tiny step away are tried and one inside is enough.
        for (double dx : {-0.01, 0.01})
          for (double dy : {-0.001, 0.001})
            near = near || inside(x + dx, y + dy) || inside(x + dy, y + dx);
        ASSERT_TRUE(near) << x << "," << y;
      } else {
        ASSERT_FALSE(deep) << x << "," << y;
      }
    }
  // The star covers about 9258 pixels (ten triangles of 90 * 35 * sin 36° / 2), so the bound
  // leaves ample room for the border.
  EXPECT_GT(count, 4000);
}

// Thousands of vertices: a comb of 8000 teeth, each one column wide.
TEST(FillAnyPolygon, ManyVertices) {
  std::vector<Point> comb = {{0, 20}};
  for (int16_t t = 0; t < 8000; ++t) {
    const auto left = static_cast<int16_t>(2 * t), right = static_cast<int16_t>(2 * t + 1);
    // The first tooth needs no point at its foot, because its left side runs straight up from (0,
    // 20). The other teeth add four points each, which makes 32001 vertices in all and still fits
    // the 16-bit count.
    if (t > 0) comb.push_back({left, 10});
    comb.push_back({left, 0});
    comb.push_back({right, 0});
    comb.push_back({right, 10});
  }
  comb.push_back({15999, 20});
  // Only the first 320 columns are visible, so 160 teeth are drawn and the remaining 7840 have to
  // be clipped away.
  RecordingSurface s(319, 199);
  s.FillAnyPolygon(static_cast<uint16_t>(comb.size()), comb.data(), FillRule::EvenOdd, kColour);
  // Rows 0 to 9: the teeth, one pixel wide in every second column; rows 10
  // to 19: the back, the whole width.
  size_t calls = 0;
  for (const Call& c : s.Calls) {
    if (c.C < 10) {
      // A tooth from 2t to 2t + 1 holds its left edge but not its right one, which leaves the
      // single even column 2t.
      ASSERT_EQ(c.A, c.B);
      ASSERT_EQ(c.A % 2, 0) << c;
    } else {
      ASSERT_EQ(c.A, 0);
      ASSERT_EQ(c.B, 319);
    }
    ++calls;
  }
  // Ten rows of 160 teeth and ten rows with one full span make 1610 calls; a back drawn in pieces
  // would raise the number.
  EXPECT_EQ(calls, 10u * 160 + 10);
}

}  // namespace
}  // namespace lifebench
