/*
 * Checks the curve methods by the straight pieces they leave on a recording surface, and the
 * spline's rounding directly through SplineCoordinate. In a recorded piece, A and B are the start
 * and C and D the end, so a chain joins when each start equals the end before it. The curves
 * differ in direction and in how they treat segment counts: QuadBezier runs backwards and raises 0
 * and 1 to two pieces, CubicBezier runs forwards and draws nothing for 0, and both stop at 128.
 * BSpline draws nothing for a count of 40000 rather than cutting it down.
 */
#include "lifebench/graphics/draw/curves.h"

#include <gtest/gtest.h>

#include <vector>

#include "lifebench/graphics/draw/point.h"
#include "recording_surface.h"

namespace lifebench {
namespace {

using draw_testing::Call;
using draw_testing::kColour;
using draw_testing::Piece;
using draw_testing::RecordingSurface;
using graphics::Point;

struct QuadCase {
  const char* Name;
  int16_t X0, Y0, Xm, Ym, X2, Y2;
  uint16_t Segments;
  std::vector<Call> Drawn;
};

// Pieces run from the end point back to the start point.
TEST(QuadBezier, DrawsThePiecesThroughTheMiddlePoint) {
  // The curve passes through (Xm, Ym) halfway, so the control point is twice the middle less half
  // the sum of the ends. For FourPieces that is (50, 100); a quarter of the way along, y is 2 x
  // 1/4 x 3/4 x 100 = 37.5, which is cut to 37, not rounded.
  const QuadCase cases[] = {
      {"FourPieces",
       0,
       0,
       50,
       50,
       100,
       0,
       4,
       {Piece(100, 0, 75, 37), Piece(75, 37, 50, 50), Piece(50, 50, 25, 37), Piece(25, 37, 0, 0)}},
      {"Straight",
       0,
       0,
       50,
       0,
       100,
       0,
       4,
       {Piece(100, 0, 75, 0), Piece(75, 0, 50, 0), Piece(50, 0, 25, 0), Piece(25, 0, 0, 0)}},
      {"NoSegmentsMeansTwo", 0, 0, 50, 50, 100, 0, 0, {Piece(100, 0, 50, 50), Piece(50, 50, 0, 0)}},
      {"OneSegmentMeansTwo", 0, 0, 50, 50, 100, 0, 1, {Piece(100, 0, 50, 50), Piece(50, 50, 0, 0)}},
      // The ends sum to -2, which halves as the unsigned 65534 to 32767: the
      // control point is (1, 0) and the middle of the curve (0, 0). A signed
      // half would put the control point at (-32767, 0), the curve off the
      // surface.
      {"UnsignedHalfOfTheEndSum",
       -1,
       0,
       16384,
       0,
       -1,
       0,
       2,
       {Piece(0, 0, 0, 0), Piece(0, 0, 0, 0)}},
  };
  for (const QuadCase& c : cases) {
    SCOPED_TRACE(c.Name);
    RecordingSurface s;
    s.QuadBezier(c.X0, c.Y0, c.Xm, c.Ym, c.X2, c.Y2, c.Segments, kColour);
    EXPECT_EQ(s.Calls, c.Drawn);
  }
}

TEST(QuadBezier, DrawsAtMost128Pieces) {
  RecordingSurface s;
  s.QuadBezier(0, 0, 50, 50, 100, 0, 1000, kColour);
  ASSERT_EQ(s.Calls.size(), 128u);
  EXPECT_EQ(s.Calls.front().A, 100);
  // The call's own start is put back into the expected piece, so the comparison pins down the end
  // at (0, 0) and leaves the start open.
  EXPECT_EQ(s.Calls.back(), Piece(s.Calls.back().A, s.Calls.back().B, 0, 0));
  for (size_t k = 1; k < s.Calls.size(); ++k) {
    ASSERT_EQ(s.Calls[k].A, s.Calls[k - 1].C) << "pieces join";
    ASSERT_EQ(s.Calls[k].B, s.Calls[k - 1].D) << "pieces join";
  }
}

TEST(CubicBezier, DrawsNPiecesFromTheStart) {
  struct Case {
    uint16_t Segments;
    std::vector<Call> Drawn;
  };
  // A third of the way along, x is 7.78 and y is 20, which gives (8, 20).
  const Case cases[] = {
      {3, {Piece(0, 0, 8, 20), Piece(8, 20, 22, 20), Piece(22, 20, 30, 0)}},
      {1, {Piece(0, 0, 30, 0)}},
      {0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Segments);
    RecordingSurface s;
    s.CubicBezier(0, 0, 0, 30, 30, 30, 30, 0, c.Segments, kColour);
    EXPECT_EQ(s.Calls, c.Drawn);
  }
  // Halfway, x = 4t^3 and y = 20t^3 are 0.5 and 2.5, which round away from 0.
  RecordingSurface halves;
  halves.CubicBezier(0, 0, 0, 0, 0, 0, 4, 20, 2, kColour);
  EXPECT_EQ(halves.Calls, (std::vector<Call>{Piece(0, 0, 1, 3), Piece(1, 3, 4, 20)}));
  RecordingSurface many;
  many.CubicBezier(0, 0, 0, 30, 30, 30, 30, 0, 60000, kColour);
  ASSERT_EQ(many.Calls.size(), 128u);
  EXPECT_EQ(many.Calls.back().C, 30);
  EXPECT_EQ(many.Calls.back().D, 0);
}

TEST(BSpline, DrawsOneChainPerSpan) {
  const Point points[] = {{0, 0}, {60, 0}, {60, 60}, {0, 60}, {0, 0}};
  struct Case {
    uint16_t Count, Segments;
    std::vector<Call> Drawn;
  };
  // Four neighbouring points make a span, so five points make two and three make none. A span
  // starts at (P0 + 4 P1 + P2) / 6: here x = (0 + 240 + 60) / 6 = 50 and y = 60 / 6 = 10. The
  // second span starts where the first ended, at (50, 50).
  const Case cases[] = {
      {4, 1, {Piece(50, 10, 50, 50)}},
      {4, 2, {Piece(50, 10, 58, 30), Piece(58, 30, 50, 50)}},
      {5,
       2,
       {Piece(50, 10, 58, 30), Piece(58, 30, 50, 50), Piece(50, 50, 30, 58),
        Piece(30, 58, 10, 50)}},
      {3, 2, {}},
      {4, 0, {}},
      {4, 40000, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Count << " points, " << c.Segments << " segments");
    RecordingSurface s;
    s.BSpline(c.Count, points, c.Segments, kColour);
    EXPECT_EQ(s.Calls, c.Drawn);
  }
}

// Counts above 16383 draw nothing, whatever the array holds; nothing of it is
// read.
TEST(BSpline, RefusesMoreThan16383Points) {
  RecordingSurface s;
  s.BSpline(16384, nullptr, 4, kColour);
  s.BSpline(65535, nullptr, 4, kColour);
  EXPECT_TRUE(s.Calls.empty());
}

TEST(SplineCoordinate, RoundsToTheNearest) {
  struct Case {
    double T;
    int16_t P0, P1, P2, P3, Expected;
  };
  // Halfway the weights are 1, 23, 23 and 1 over 48, so 0, 60, 60, 0 gives 57.5 and rounds to 58;
  // the negated points give -58, so halves go away from 0.
  const Case cases[] = {
      {0.0, 0, 60, 60, 0, 50},
      {1.0, 0, 60, 60, 0, 50},
      {0.5, 0, 60, 60, 0, 58},
      {0.5, 0, -60, -60, 0, -58},
      {0.0, 1, 1, 1, 0, 1},
      // 3 x the system's sixth lies just above a half.
      {0.0, 3, 0, 0, 0, 1},
      {0.0, -3, 0, 0, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.T << ": " << c.P0 << " " << c.P1 << " " << c.P2 << " " << c.P3);
    EXPECT_EQ(graphics::SplineCoordinate(c.T, c.P0, c.P1, c.P2, c.P3), c.Expected);
  }
}

}  // namespace
}  // namespace lifebench
