/*
 * Checks both flips of a surface against small pictures written out by hand, then on larger boards
 * by flipping twice and comparing with the start. The small boards are fenced views whose rows lie
 * further apart than they are wide, so a flip that mirrored the whole row distance would pull
 * guard pixels, shown as 'e', into the picture.
 */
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
  // Width 5 has a middle pixel that stays put (the 3 of 12345), width 4 has none, and width 1 must
  // come back unchanged.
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

TEST_F(SurfaceTest, FlipVerticalMirrorsEveryColumn) {
  struct Case {
    Rows Before, After;
  };
  const Case cases[] = {
      {{"123", "456", "789"}, {"789", "456", "123"}},
      {{"12", "34", "56", "78"}, {"78", "56", "34", "12"}},
      {{"1234"}, {"1234"}},
  };
  for (const Case& c : cases) {
    const auto width = static_cast<uint16_t>(c.Before[0].size());
    const auto height = static_cast<uint16_t>(c.Before.size());
    SCOPED_TRACE(height);
    graphics::Surface& s = GuardedBoard(width, height);
    for (int16_t y = 0; y < height; ++y)
      for (int16_t x = 0; x < width; ++x)
        s.PutPixel(x, y, static_cast<uint8_t>(c.Before[y][x] - '0'));
    s.FlipVertical();
    EXPECT_EQ(Picture(s), c.After);
  }
  ExpectGuardsIntact();
}

TEST_F(SurfaceTest, FlipVerticalTwiceRestores) {
  for (int height : {6, 7, 1200}) {
    graphics::Surface& s = Board(13, static_cast<uint16_t>(height));
    Pattern(s, height);
    Rows before = Picture(s);
    s.FlipVertical();
    // A flip that did nothing would also pass the double-flip check, so a single flip has to
    // change the picture.
    EXPECT_NE(Picture(s), before);
    s.FlipVertical();
    EXPECT_EQ(Picture(s), before) << height;
  }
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
