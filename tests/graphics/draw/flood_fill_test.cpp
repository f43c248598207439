#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../surface/board_fixture.h"

namespace lifebench {
namespace {

using testing_support::Picture;
using testing_support::SurfaceTest;
using Rows = std::vector<std::string>;

// Paints a board from a picture: '.' is colour 0, a hex digit its colour.
void Paint(graphics::Surface& s, const Rows& rows) {
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) {
      const char c = rows[y][x];
      s.PutPixel(static_cast<int16_t>(x), static_cast<int16_t>(y),
                 static_cast<uint8_t>(c == '.' ? 0 : std::stoi(std::string(1, c), nullptr, 16)));
    }
}

TEST_F(SurfaceTest, FloodFillFillsTheFourConnectedArea) {
  struct Case {
    const char* Name;
    Rows Before;
    int16_t X, Y;
    uint8_t Colour;
    Rows After;
  };
  // A closed wall round a corridor that winds left and right, so the area
  // inside turns back on itself at every bend.
  const Rows snake = {".........", ".1111111.", ".1.....1.", ".11111.1.", ".1.....1.",
                      ".1.11111.", ".1.....1.", ".1111111.", "........."};
  const Case cases[] = {
      {"AroundTheWall",
       snake,
       0,
       0,
       5,
       {"555555555", "511111115", "51.....15", "511111.15", "51.....15", "51.111115", "51.....15",
        "511111115", "555555555"}},
      {"AlongTheCorridor",
       snake,
       2,
       6,
       5,
       {".........", ".1111111.", ".1555551.", ".1111151.", ".1555551.", ".1511111.", ".1555551.",
        ".1111111.", "........."}},
      {"TheWallItself",
       snake,
       1,
       1,
       9,
       {".........", ".9999999.", ".9.....9.", ".99999.9.", ".9.....9.", ".9.99999.", ".9.....9.",
        ".9999999.", "........."}},
      {"DiagonalGapHolds",
       {"..1.", ".1..", "1...", "...."},
       0,
       0,
       5,
       {"551.", "51..", "1...", "...."}},
      {"SameColourDoesNothing", snake, 0, 0, 0, snake},
      {"SeedLeftOfTheBoard", snake, -1, 0, 5, snake},
      {"SeedBelowTheBoard", snake, 0, 9, 5, snake},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    graphics::Surface& s = GuardedBoard(static_cast<uint16_t>(c.Before[0].size()),
                                        static_cast<uint16_t>(c.Before.size()));
    Paint(s, c.Before);
    s.FloodFill(c.X, c.Y, c.Colour);
    EXPECT_EQ(Picture(s), c.After);
  }
  ExpectGuardsIntact();
}

// The largest board, every pixel one area, and a comb of 1-pixel teeth that
// makes the most spans: every pixel of the area filled, nothing else.
TEST_F(SurfaceTest, FloodFillFillsLargeBoardsWithoutRecursion) {
  graphics::Surface& whole = Board(1280, 1024);
  whole.FloodFill(640, 512, 3);
  for (int16_t y = 0; y < 1024; y += 31)
    for (int16_t x = 0; x < 1280; x += 7) ASSERT_EQ(whole.GetPixel(x, y), 3);
  EXPECT_EQ(whole.GetPixel(1279, 1023), 3);

  graphics::Surface& comb = Board(640, 480);
  for (int16_t x = 1; x < 640; x += 2) comb.VLine(x, 0, 478, 1);
  comb.FloodFill(0, 0, 2);
  for (int16_t y = 0; y < 480; ++y)
    for (int16_t x = 0; x < 640; ++x)
      ASSERT_EQ(comb.GetPixel(x, y), (x % 2 == 1 && y < 479) ? 1 : 2) << x << "," << y;
}

// A surface whose reads never show its writes: every pixel stays colour 0.
class UnchangingSurface : public graphics::Surface {
 public:
  UnchangingSurface() {
    MaxX = 63;
    MaxY = 47;
  }
  uint8_t GetPixel(int16_t, int16_t) override { return 0; }
  void HLine(int16_t x1, int16_t x2, int16_t, uint8_t) override { Filled += x2 - x1 + 1; }
  long Filled = 0;
};

TEST(FloodFill, EndsOnASurfaceWhoseReadsDoNotShowItsWrites) {
  UnchangingSurface s;
  s.FloodFill(10, 10, 5);
  EXPECT_GE(s.Filled, 64 * 48);
  EXPECT_LT(s.Filled, 2 * 64 * 48);
}

}  // namespace
}  // namespace lifebench
