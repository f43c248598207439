/*
 * Tests circles and ellipses in two ways: as pictures of small real boards, and as calls on a
 * recording surface. The outline serves as the reference for the fills: OutlineRows reduces its
 * points to a leftmost and rightmost column per row, and the fill must produce just those spans
 * after cutting to the surface. Ellipse in turn is held to Circle's calls when its radii are
 * equal. In a recorded span A is the left end, B the right end and C the row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "../surface/board_fixture.h"
#include "recording_surface.h"

namespace lifebench {
namespace {

using draw_testing::Call;
using draw_testing::kColour;
using draw_testing::RecordingSurface;
using draw_testing::Span;
using testing_support::Picture;
using testing_support::SurfaceTest;
using Rows = std::vector<std::string>;

TEST_F(SurfaceTest, FilledAndOutlinedFiguresOnSmallBoards) {
  struct Case {
    const char* Name;
    uint16_t Width, Height;
    // A plain function pointer, so the lambdas below cannot capture anything and carry their
    // coordinates as constants.
    void (*Draw)(graphics::Surface&);
    Rows Expected;
  };
  // In the pictures a dot is colour 0. FillCircle of radius 3 follows Circle's walk: (1, 3) makes
  // row 2 run from 4 to 6, and (4, 0) makes row 5 run from 1 to 9, one column beyond the radius on
  // each side.
  const Case cases[] = {
      {"FillCircleRadiusThree",
       11,
       11,
       [](graphics::Surface& s) { s.FillCircle(5, 5, 3, 7); },
       {"...........", "...........", "....777....", "...77777...", "..7777777..", ".777777777.",
        "..7777777..", "...77777...", "....777....", "...........", "..........."}},
      {"FillCircleRadiusZeroIsTheCentre",
       3,
       3,
       [](graphics::Surface& s) { s.FillCircle(1, 1, 0, 7); },
       {"...", ".7.", "..."}},
      {"FillCircleNegativeRadius",
       3,
       3,
       [](graphics::Surface& s) { s.FillCircle(1, 1, -1, 7); },
       {"...", "...", "..."}},
      {"EllipseWide",
       11,
       7,
       [](graphics::Surface& s) { s.Ellipse(5, 3, 4, 2, 7); },
       {"...........", "...77777...", "..7.....7..", ".7.......7.", "..7.....7..", "...77777...",
        "..........."}},
      {"FillEllipseWide",
       11,
       7,
       [](graphics::Surface& s) { s.FillEllipse(5, 3, 4, 2, 7); },
       {"...........", "...77777...", "..7777777..", ".777777777.", "..7777777..", "...77777...",
        "..........."}},
      {"EllipseTall",
       7,
       11,
       [](graphics::Surface& s) { s.Ellipse(3, 5, 2, 4, 7); },
       {".......", "...7...", "..7.7..", ".7...7.", ".7...7.", ".7...7.", ".7...7.", ".7...7.",
        "..7.7..", "...7...", "......."}},
      {"EllipseZeroHeightIsARow",
       7,
       3,
       [](graphics::Surface& s) { s.Ellipse(3, 1, 3, 0, 7); },
       {".......", "7777777", "......."}},
      {"FillEllipseZeroWidthIsAColumn",
       3,
       5,
       [](graphics::Surface& s) { s.FillEllipse(1, 2, 0, 2, 7); },
       {".7.", ".7.", ".7.", ".7.", ".7."}},
      {"FillEllipseClippedAtTheCorner",
       4,
       3,
       [](graphics::Surface& s) { s.FillEllipse(0, 0, 4, 2, 7); },
       {"7777", "7777", "777."}},
      {"EllipseNegativeRadius",
       3,
       3,
       [](graphics::Surface& s) { s.Ellipse(1, 1, 1, -1, 7); },
       {"...", "...", "..."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    graphics::Surface& s = GuardedBoard(c.Width, c.Height);
    c.Draw(s);
    EXPECT_EQ(Picture(s), c.Expected);
  }
  // Runs once after the last board, outside the trace, so a failure here does not name the case.
  ExpectGuardsIntact();
}

// Ellipse of two equal radii makes exactly Circle's calls.
TEST(Ellipse, EqualRadiiPlotTheCircle) {
  // Whole recordings are compared, so the order of the mirrored points and their repeats must
  // agree as well, also at 32767, where x - r no longer fits 16 bits.
  for (int16_t r : std::initializer_list<int16_t>{0, 1, 2, 3, 5, 17, 100, 10367, 32767}) {
    SCOPED_TRACE(r);
    RecordingSurface circle, ellipse;
    circle.Circle(-40, 30, r, kColour);
    ellipse.Ellipse(-40, 30, r, r, kColour);
    EXPECT_EQ(ellipse.Calls, circle.Calls);
  }
}

// Per row, the leftmost and rightmost points an outline drew (unclipped).
std::map<int, std::pair<int, int>> OutlineRows(const std::vector<Call>& calls) {
  std::map<int, std::pair<int, int>> rows;
  for (const Call& c : calls) {
    // The first point of a row enters as both ends; later points leave the entry in place and only
    // widen it below.
    auto [it, fresh] = rows.try_emplace(c.B, c.A, c.A);
    it->second.first = std::min<int>(it->second.first, c.A);
    it->second.second = std::max<int>(it->second.second, c.A);
  }
  return rows;
}

// The fills make one span per row the outline reaches, top row first, from
// its leftmost to its rightmost point, cut to the surface.
TEST(FillEllipse, CoversExactlyTheOutlinesRows) {
  // The fixed seed repeats the same figures on each run with the same library.
  std::mt19937 random(27);
  std::uniform_int_distribution<int> centre(-60, 380), radius(0, 300);
  for (int round = 0; round < 300; ++round) {
    const auto x = static_cast<int16_t>(centre(random)), y = static_cast<int16_t>(centre(random));
    auto rx = static_cast<int16_t>(radius(random)), ry = static_cast<int16_t>(radius(random));
    // Sends at least every third round through FillCircle, since equal radii would otherwise be
    // rare.
    if (round % 3 == 0) ry = rx;
    SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ") radii " << rx << ", " << ry);
    RecordingSurface outline(1000, 1000), fill(319, 199);
    outline.Ellipse(x, y, rx, ry, kColour);
    if (rx == ry)
      fill.FillCircle(x, y, rx, kColour);
    else
      fill.FillEllipse(x, y, rx, ry, kColour);
    std::vector<Call> expected;
    for (auto [row, ends] : OutlineRows(outline.Calls)) {
      // A row wholly beside the surface ends up with left > right: columns -50 to -3 become 0 and
      // -3, and no span is expected.
      const int left = std::max(ends.first, 0), right = std::min(ends.second, 319);
      if (row < 0 || row > 199 || left > right) continue;
      expected.push_back(
          Span(static_cast<int16_t>(row), static_cast<int16_t>(left), static_cast<int16_t>(right)));
    }
    // Takes the fill's own row order out of the comparison; the expected spans are already sorted
    // because they come from a map. A row filled twice still fails, as the lists then differ in
    // length.
    std::sort(fill.Calls.begin(), fill.Calls.end(),
              [](const Call& a, const Call& b) { return a.C < b.C; });
    ASSERT_EQ(fill.Calls, expected);
  }
}

// The largest radii end, and their spans are cut in full precision: in 16
// bits x - i of a centre far left would wrap round onto the surface.
TEST(FillEllipse, LargestRadiiCutInFullPrecision) {
  RecordingSurface s(319, 199);
  // The right end lies near -32768 + 30000 = -2768, left of column 0. The next figure does reach
  // column 0, but its lowest row is near -2768, above the surface.
  s.FillEllipse(-32768, 100, 30000, 30000, kColour);
  s.FillEllipse(32767, -32768, 32767, 30000, kColour);
  EXPECT_TRUE(s.Calls.empty());
  // Reuses the surface, whose recording must still be empty for the comparison below. The circle
  // is so large that each of the 200 rows is cut to the full width.
  s.FillCircle(160, 100, 32767, kColour);
  std::vector<Call> whole;
  for (int16_t y = 0; y <= 199; ++y) whole.push_back(Span(y, 0, 319));
  std::sort(s.Calls.begin(), s.Calls.end(), [](const Call& a, const Call& b) { return a.C < b.C; });
  EXPECT_EQ(s.Calls, whole);
}

}  // namespace
}  // namespace lifebench
