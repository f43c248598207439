/*
 * Fills polygons on a recording surface and checks the horizontal spans row by row. FillPolygon
 * works with the edge table reached through the global Graphics, so each test sets up a
 * ScopedEdgeTable before it fills. Expected rows are written as Row values and turned into calls
 * by Spans; in those calls A is the left end, B the right end and C the row. Larger shapes are
 * checked by their row count, row order and a few known spans.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lifebench/graphics/display/graphics_module.h"
#include "lifebench/graphics/draw/point.h"
#include "lifebench/machine/access/cpu.h"
#include "recording_surface.h"

namespace lifebench {
namespace {

using draw_testing::Call;
using draw_testing::kColour;
using draw_testing::RecordingSurface;
using draw_testing::ScopedEdgeTable;
using draw_testing::Span;
using graphics::Point;

// The row comes first here, whereas a recorded HLine call holds it last, in C.
struct Row {
  int16_t Y, Left, Right;
};

std::vector<Call> Spans(const std::vector<Row>& rows) {
  std::vector<Call> calls;
  for (const Row& r : rows) calls.push_back(Span(r.Y, r.Left, r.Right));
  return calls;
}

std::vector<Row> Block(int16_t first, int16_t last, int16_t left, int16_t right) {
  std::vector<Row> rows;
  // Counts in int, so a last row of 32767 would still end the loop; an int16_t counter could never
  // pass it.
  for (int y = first; y <= last; ++y) rows.push_back({static_cast<int16_t>(y), left, right});
  return rows;
}

struct FillCase {
  const char* Name;
  std::vector<Point> Points;
  std::vector<Row> Rows;
};

// On a 320 x 200 surface, one HLine(Left, Right, y) per row.
TEST(FillPolygon, FillsOneSpanPerRow) {
  // The sides move half a column per row and the left one is drawn up to a column inside: on row
  // 12 it is exactly at 14 but the span starts at 15. The order of the points matters only on row
  // 20, where the span starts at 10 in one order and at 11 in the other.
  const std::vector<Row> triangle = {{10, 15, 15}, {11, 15, 16}, {12, 15, 16}, {13, 14, 17},
                                     {14, 14, 17}, {15, 13, 18}, {16, 13, 18}, {17, 12, 19},
                                     {18, 12, 19}, {19, 11, 20}, {20, 10, 20}};
  std::vector<Row> triangle_left_ends_slanted = triangle;
  triangle_left_ends_slanted.back() = {20, 11, 20};
  // Figures whose points all share one row draw nothing, and neither does the two-row one with a
  // pointed top, while the flat top gives both rows.
  const FillCase cases[] = {
      {"Square", {{10, 10}, {20, 10}, {20, 20}, {10, 20}}, Block(10, 20, 10, 20)},
      {"SquareOtherWayRound", {{10, 20}, {20, 20}, {20, 10}, {10, 10}}, Block(10, 20, 10, 20)},
      {"Triangle", {{15, 10}, {20, 20}, {10, 20}}, triangle},
      {"TriangleOtherWayRound", {{15, 10}, {10, 20}, {20, 20}}, triangle_left_ends_slanted},
      {"Segment", {{15, 10}, {25, 12}}, {{10, 15, 15}, {11, 19, 19}, {12, 22, 22}}},
      {"TwoRowsPointedTop", {{15, 10}, {25, 11}, {5, 11}}, {}},
      {"TwoRowsFlatTop", {{15, 10}, {25, 10}, {5, 11}}, {{10, 15, 25}, {11, 10, 15}}},
      {"OneRow", {{5, 7}, {50, 7}, {9, 7}}, {}},
      {"OnePoint", {{5, 7}}, {}},
      {"CrossesTheLeftBorder", {{-10, 0}, {10, 0}, {10, 4}, {-10, 4}}, Block(0, 4, 0, 10)},
      {"CrossesTheRightBorder",
       {{300, 10}, {400, 10}, {400, 14}, {300, 14}},
       Block(10, 14, 300, 319)},
      {"AllLeft", {{-50, 10}, {-1, 10}, {-1, 100}}, {}},
      {"AllBelow", {{0, 200}, {300, 250}, {100, 32767}}, {}},
      {"LowerRightOutsideCorner", {{320, 200}, {400, 300}, {330, 400}}, {}},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ScopedEdgeTable table;
    RecordingSurface s;
    s.FillPolygon(static_cast<uint16_t>(c.Points.size()), c.Points.data(), kColour);
    EXPECT_EQ(s.Calls, Spans(c.Rows));
  }
}

TEST(FillPolygon, ZeroPointsDrawNothing) {
  ScopedEdgeTable table;
  RecordingSurface s;
  // The null array shows that a count of 0 returns before a point is read.
  s.FillPolygon(0, nullptr, kColour);
  EXPECT_TRUE(s.Calls.empty());
}

// Before the graphics start-up there is no table: the fill faults as an
// access through a nil pointer would, and draws nothing.
TEST(FillPolygon, WithoutTheEdgeTableFaults) {
  ScopedEdgeTable table;
  // Clears the pointer after the table has been set up, so the missing table is the one thing that
  // keeps this triangle from being filled.
  graphics::Graphics->EdgeTable = nullptr;
  RecordingSurface s;
  const Point points[] = {{15, 0}, {30, 20}, {0, 20}};
  EXPECT_THROW(s.FillPolygon(3, points, kColour), machine::ProtectionFault);
  EXPECT_TRUE(s.Calls.empty());
}

// A point above the surface: rows 0 to 20, from 10-20 on row 0 to 0-30 on 20.
TEST(FillPolygon, CutsEdgesAtTheTop) {
  ScopedEdgeTable table;
  RecordingSurface s;
  // Each side moves half a column per row. Ten rows are cut off at the top, so row 0 runs from 15
  // - 5 = 10 to 15 + 5 = 20.
  const Point points[] = {{15, -10}, {30, 20}, {0, 20}};
  s.FillPolygon(3, points, kColour);
  ASSERT_EQ(s.Calls.size(), 21u);
  EXPECT_EQ(s.Calls.front(), Span(0, 10, 20));
  EXPECT_EQ(s.Calls.back(), Span(20, 0, 30));
  for (size_t y = 1; y < s.Calls.size(); ++y) {
    EXPECT_EQ(s.Calls[y].C, static_cast<int16_t>(y));
    EXPECT_LE(s.Calls[y].A, s.Calls[y - 1].A) << "the left side widens downward";
    EXPECT_GE(s.Calls[y].B, s.Calls[y - 1].B) << "the right side widens downward";
  }
}

// More than 32767 rows from top to bottom: in 16 bits the height would turn
// negative and nothing would be drawn.
TEST(FillPolygon, FillsPolygonsTallerThanTheSixteenBitRange) {
  ScopedEdgeTable table;
  RecordingSurface s;
  // The height is 40000, which 16 bits would hold as -25536. Row 0 lies halfway down, where the
  // sides are at 50 and 150; over 200 rows they move only half a column, hence the tolerance of 1.
  const Point points[] = {{100, -20000}, {200, 20000}, {0, 20000}};
  s.FillPolygon(3, points, kColour);
  ASSERT_EQ(s.Calls.size(), 200u);
  for (int16_t y = 0; y < 200; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(s.Calls[y].C, y);
    EXPECT_NEAR(s.Calls[y].A, 50, 1);
    EXPECT_NEAR(s.Calls[y].B, 150, 1);
  }
}

// Rows a polygon covers from border to border while none of its edges
// crosses them are filled across the surface.
TEST(FillPolygon, FillsRowsCoveredFromBorderToBorder) {
  struct Case {
    const char* Name;
    std::vector<Point> Points;
    size_t Rows;
    std::vector<Row> Known;
  };
  // On row 0 the tall triangle runs from -14920 to 15080, so both sides are far off the surface
  // and the row is still full. The last case is the counterpart: its rows overlap the surface, but
  // it ends at column -500 and must fill nothing.
  const Case cases[] = {
      {"CoversTheSurface",
       {{-10, -10}, {400, -10}, {400, 300}, {-10, 300}},
       200,
       {{0, 0, 319}, {199, 0, 319}}},
      {"TallTriangleAroundTheSurface",
       {{160, -20000}, {30000, 20000}, {-30000, 20000}},
       200,
       {{0, 0, 319}, {100, 0, 319}, {199, 0, 319}}},
      // The long side crosses the lower right corner from (319, 81) to
      // (201, 199); a steep edge going left ends a column short.
      {"CornerCutOff",
       {{-1000, -1000}, {1400, -1000}, {-1000, 1400}},
       200,
       {{0, 0, 319}, {80, 0, 319}, {199, 0, 202}}},
      {"BesideTheSurface", {{-1000, -1000}, {-500, -1000}, {-1000, 1400}}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ScopedEdgeTable table;
    RecordingSurface s;
    s.FillPolygon(static_cast<uint16_t>(c.Points.size()), c.Points.data(), kColour);
    ASSERT_EQ(s.Calls.size(), c.Rows);
    for (size_t y = 0; y < s.Calls.size(); ++y) ASSERT_EQ(s.Calls[y].C, static_cast<int16_t>(y));
    // Indexing by row is valid because the size check and the loop above have shown that call y
    // holds row y.
    for (const Row& r : c.Known) EXPECT_EQ(s.Calls[r.Y], Span(r.Y, r.Left, r.Right));
  }
}

}  // namespace
}  // namespace lifebench
