#include <gtest/gtest.h>

#include "board_fixture.h"

namespace lifebench {
namespace {

using testing_support::Pattern;
using testing_support::Picture;
using testing_support::SurfaceTest;
using Rows = std::vector<std::string>;

TEST_F(SurfaceTest, FlipHorizontalMirrorsEveryRow) {
  struct Case {
    uint16_t Width;
    Rows Before, After;
  };
  const Case cases[] = {
      {5, {"12345", "6789a"}, {"54321", "a9876"}},
      {4, {"1234", "5678"}, {"4321", "8765"}},
      {1, {"7", "8"}, {"7", "8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Width);
    graphics::Surface& s = GuardedBoard(c.Width, 2);
    for (int16_t y = 0; y < 2; ++y)
      for (int16_t x = 0; x < c.Width; ++x)
        s.PutPixel(x, y,
                   static_cast<uint8_t>(std::stoi(std::string(1, c.Before[y][x]), nullptr, 16)));
    s.FlipHorizontal();
    EXPECT_EQ(Picture(s), c.After);
  }
  ExpectGuardsIntact();
}

TEST_F(SurfaceTest, FlipHorizontalTwiceRestores) {
  for (int width : {6, 7, 320}) {
    graphics::Surface& s = Board(static_cast<uint16_t>(width), 5);
    Pattern(s, width);
    Rows before = Picture(s);
    s.FlipHorizontal();
    EXPECT_NE(Picture(s), before);
    s.FlipHorizontal();
    EXPECT_EQ(Picture(s), before) << width;
  }
}

}  // namespace
}  // namespace lifebench
