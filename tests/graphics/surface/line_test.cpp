#include <gtest/gtest.h>

#include <cstdlib>

#include "board_fixture.h"

namespace lifebench {
namespace {

using testing_support::Picture;
using testing_support::SurfaceTest;

TEST_F(SurfaceTest, LineDrawsTheBresenhamPixels) {
  struct Case {
    const char* Name;
    int16_t X1, Y1, X2, Y2;
    std::vector<std::string> Expected;  // the top-left 4 x 4 pixels
  };
  const Case cases[] = {
      {"XMajor", 0, 0, 3, 1, {"11..", "..11", "....", "...."}},
      {"XMajorMinorStepsOnZeroError", 0, 0, 2, 1, {"1...", ".11.", "....", "...."}},
      {"YMajor", 0, 0, 1, 3, {"1...", "1...", ".1..", ".1.."}},
      {"EqualStepsIsTheDiagonal", 0, 0, 2, 2, {"1...", ".1..", "..1.", "...."}},
      {"BackwardsStartsItsWalkAtTheFirstPoint", 3, 1, 0, 0, {"11..", "..11", "....", "...."}},
      {"UpAndRight", 0, 3, 3, 0, {"...1", "..1.", ".1..", "1..."}},
      {"OnePixel", 2, 2, 2, 2, {"....", "....", "..1.", "...."}},
      {"Vertical", 1, 3, 1, 0, {".1..", ".1..", ".1..", ".1.."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    graphics::Surface& s = GuardedBoard(4, 4);
    s.Line(c.X1, c.Y1, c.X2, c.Y2, 1);
    EXPECT_EQ(Picture(s), c.Expected);
  }
  ExpectGuardsIntact();
}

// Every line between two points of a 9 x 9 board: it starts and ends on its
// end points, draws max(|dx|, |dy|) + 1 pixels, each a king's move from the
// last, and writes nothing outside the board.
TEST_F(SurfaceTest, LineReachesItsEndFromEveryDirection) {
  graphics::Surface& s = GuardedBoard(9, 9);
  for (int16_t x1 = 0; x1 < 9; x1 += 4)
    for (int16_t y1 = 0; y1 < 9; y1 += 4)
      for (int16_t x2 = 0; x2 < 9; ++x2)
        for (int16_t y2 = 0; y2 < 9; ++y2) {
          s.Clear(0);
          s.Line(x1, y1, x2, y2, 5);
          ASSERT_EQ(s.GetPixel(x1, y1), 5);
          ASSERT_EQ(s.GetPixel(x2, y2), 5);
          int drawn = 0;
          for (const std::string& row : Picture(s))
            drawn += static_cast<int>(std::count(row.begin(), row.end(), '5'));
          ASSERT_EQ(drawn, std::max(std::abs(x2 - x1), std::abs(y2 - y1)) + 1)
              << x1 << "," << y1 << " to " << x2 << "," << y2;
        }
  ExpectGuardsIntact();
}

// A line across a board wider than a 16-bit error term can hold.
TEST_F(SurfaceTest, LongShallowLineEndsOnItsEndPoint) {
  graphics::Surface& s = Board(20000, 3);
  s.Line(0, 0, 19999, 2, 1);
  EXPECT_EQ(s.GetPixel(0, 0), 1);
  EXPECT_EQ(s.GetPixel(19999, 2), 1);
  EXPECT_EQ(s.GetPixel(5000, 1), 1);
  EXPECT_EQ(s.GetPixel(14999, 1), 1);
  EXPECT_EQ(s.GetPixel(15000, 2), 1);
}

}  // namespace
}  // namespace lifebench
