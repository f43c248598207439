/*
 * Checks scaled rectangle copies between 8-bit surfaces in two ways. Small boards filled with
 * known digits are compared with hand-written pictures, covering scaling, clipping, reversed
 * corners, a source that runs out of memory and a copy onto itself. A seeded random run then
 * predicts the whole destination from a pixel-by-pixel model and compares bytes. The model works
 * on host copies taken before the call, so the prediction doesn't depend on what the copy under
 * test wrote.
 */
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "board_fixture.h"

namespace lifebench {
namespace {

using testing_support::Picture;
using testing_support::SurfaceTest;
using Rows = std::vector<std::string>;

class StretchCopyTest : public SurfaceTest {
 protected:
  // Source pixel (c, r) holds 1 + c + 4r: rows "1234", "5678", "9abc", "def0".
  graphics::Surface& Source() {
    // The last pixel is 16 and shows as "0" in a picture, while an untouched pixel of value 0
    // shows as ".", so the two can't be confused.
    graphics::Surface& s = Board(4, 4);
    for (int16_t r = 0; r < 4; ++r)
      for (int16_t c = 0; c < 4; ++c) s.PutPixel(c, r, static_cast<uint8_t>(1 + c + 4 * r));
    return s;
  }
};

TEST_F(StretchCopyTest, ScalesUpDownAndUnevenly) {
  struct Case {
    const char* Name;
    int16_t X1, Y1, X2, Y2, SX1, SY1, SX2, SY2;
    Rows Expected;  // the 6 x 4 destination afterwards
  };
  // Expected pixels follow from the step, source size over unclipped destination size. Three
  // columns onto two step by 1.5, so offsets 0 and 1.5 truncate to columns 0 and 1, giving "12".
  // Columns 2 to 9 on a board 6 wide keep the step 4/8, so the four visible pixels read 0, 0, 1,
  // 1.
  const Case cases[] = {
      {"TwoByTwoOntoFourByFour", 0, 0, 3, 3, 0, 0, 1, 1, {"1122..", "1122..", "5566..", "5566.."}},
      {"FourByFourOntoTwoByTwo", 1, 1, 2, 2, 0, 0, 3, 3, {"......", ".13...", ".9b...", "......"}},
      {"ThreeColumnsOntoTwo", 0, 0, 1, 0, 0, 0, 2, 0, {"12....", "......", "......", "......"}},
      {"SameSizeIsACopy", 2, 0, 5, 3, 0, 0, 3, 3, {"..1234", "..5678", "..9abc", "..def0"}},
      {"CornersEitherWay", 3, 3, 0, 0, 2, 2, 1, 1, {"6677..", "6677..", "aabb..", "aabb.."}},
      {"RowOntoAColumnRepeatsItsFirstPixel",
       0,
       0,
       0,
       3,
       0,
       1,
       3,
       1,
       {"5.....", "5.....", "5.....", "5....."}},
      {"ClippedAtMaxXKeepsItsScale",
       2,
       0,
       9,
       1,
       0,
       0,
       3,
       0,
       {"..1122", "..1122", "......", "......"}},
      {"ClippedAtMaxYKeepsItsScale",
       0,
       2,
       1,
       9,
       0,
       0,
       1,
       3,
       {"......", "......", "12....", "12...."}},
      {"NegativeLeftDrawsNothing",
       -1,
       0,
       3,
       3,
       0,
       0,
       3,
       3,
       {"......", "......", "......", "......"}},
      {"NegativeTopDrawsNothing",
       0,
       -2,
       3,
       3,
       0,
       0,
       3,
       3,
       {"......", "......", "......", "......"}},
      {"BothNegativeDrawsNothing",
       -4,
       -4,
       -1,
       -1,
       0,
       0,
       3,
       3,
       {"......", "......", "......", "......"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    graphics::Surface& source = Source();
    graphics::Surface& s = GuardedBoard(6, 4);
    s.StretchCopy(c.X1, c.Y1, c.X2, c.Y2, source, c.SX1, c.SY1, c.SX2, c.SY2);
    EXPECT_EQ(Picture(s), c.Expected);
  }
  ExpectGuardsIntact();
}

// A source rectangle past the end of the source's memory is read through
// its selector: the read faults, and the rows before it were drawn.
TEST_F(StretchCopyTest, SourcePastItsMemoryFaults) {
  graphics::Surface& source = Source();
  graphics::Surface& s = GuardedBoard(4, 6);
  // Both rectangles are 4 x 6, so the step is 1 and destination row 3 comes from the last real
  // source row.
  EXPECT_THROW(s.StretchCopy(0, 0, 3, 5, source, 0, 0, 3, 5), machine::ProtectionFault);
  EXPECT_EQ(Picture(s)[3], "def0");
  ExpectGuardsIntact();
}

TEST_F(StretchCopyTest, OntoItselfReadsEachPixelBeforeItIsOverwritten) {
  graphics::Surface& s = Source();
  // The step is 2/4, so the columns read are 0, 0, 1, 1. Working from a snapshot would give "1122"
  // instead.
  s.StretchCopy(0, 0, 3, 0, s, 0, 0, 1, 0);
  EXPECT_EQ(Picture(s)[0], "1111") << "column 1 was read after column 1 received 1";
}

// Random scaled copies on 70 x 40 boards, onto another board and onto the
// same board (source and destination rows overlapping), against the
// operation's rule applied pixel by pixel to a host copy of the pixels.
TEST_F(StretchCopyTest, MatchesThePixelRuleOnRandomRectangles) {
  constexpr int kW = 70, kH = 40;
  // The fixed seed and plain modulo give the same rectangles on each run and library. Adding or
  // reordering draws changes the later trials.
  std::mt19937 rng(5);
  auto below = [&](int n) { return static_cast<int16_t>(rng() % static_cast<unsigned>(n)); };
  for (int trial = 0; trial < 300; ++trial) {
    SCOPED_TRACE(::testing::Message() << "trial " << trial);
    bool onto_itself = trial % 3 == 0;
    graphics::Surface& source = Board(kW, kH);
    testing_support::Pattern(source, trial);
    graphics::Surface& target = onto_itself ? source : Board(kW, kH);
    auto bytes = [](graphics::Surface& s) {
      const uint8_t* p = machine::cpu::ReadRange(s.Selector, 0, kW * kH);
      return std::vector<uint8_t>(p, p + kW * kH);
    };
    std::vector<uint8_t> src = bytes(source), dst = bytes(target);
    // For a copy onto itself the model must read and write one buffer, so that later samples see
    // pixels already overwritten, as in the real copy.
    std::vector<uint8_t>& out = onto_itself ? src : dst;
    int16_t sx1 = below(kW), sx2 = below(kW), sy1 = below(kH), sy2 = below(kH);
    // The left edge runs from -10 to 79, so some rectangles start off the board and others pass
    // its right edge at 69.
    int16_t x1 = static_cast<int16_t>(below(kW + 20) - 10),
            x2 = static_cast<int16_t>(below(kW + 20));
    int16_t y1 = static_cast<int16_t>(below(kH + 10) - 5),
            y2 = static_cast<int16_t>(below(kH + 10));
    target.StretchCopy(x1, y1, x2, y2, source, sx1, sy1, sx2, sy2);

    // The rule: unsigned sort, 16.16 steps from the unclipped rectangle,
    // signed clip of the destination, truncating samples.
    auto sort = [](int16_t& a, int16_t& b) {
      // As unsigned values a negative edge sorts last: -5 and 20 become 20 and -5, the width comes
      // out as -24, and nothing is drawn.
      if (static_cast<uint16_t>(a) >= static_cast<uint16_t>(b)) std::swap(a, b);
    };
    sort(sx1, sx2), sort(sy1, sy2), sort(x1, x2), sort(y1, y2);
    auto w = static_cast<int16_t>(x2 - x1 + 1), h = static_cast<int16_t>(y2 - y1 + 1);
    if (w > 0 && h > 0) {
      auto step = [](int16_t a, int16_t b, int16_t n) {
        return static_cast<uint32_t>(
            static_cast<int32_t>(uint32_t{static_cast<uint16_t>(b - a + 1)} << 16) / n);
      };
      uint32_t step_x = step(sx1, sx2, w), step_y = step(sy1, sy2, h);
      int cx1 = std::max<int>(x1, 0), cy1 = std::max<int>(y1, 0);
      int cx2 = std::min<int>(x2, kW - 1), cy2 = std::min<int>(y2, kH - 1);
      // Rows go top down and pixels left to right. The order matters when source and target are
      // one board.
      for (int r = 0; r <= cy2 - cy1; ++r) {
        uint32_t sy = ((uint32_t{static_cast<uint16_t>(sy1)} << 16) + r * step_y) >> 16;
        for (int k = 0; k <= cx2 - cx1; ++k) {
          // The last step stays below the source width, so a sample never passes sx2 and the index
          // stays inside the host copy.
          uint32_t sx = static_cast<uint16_t>(sx1) + ((k * step_x) >> 16);
          out[(cy1 + r) * kW + cx1 + k] = src[sy * kW + sx];
        }
      }
    }
    // Comparing the whole board also catches stray writes outside the rectangle.
    ASSERT_EQ(bytes(target), out);
  }
}

}  // namespace
}  // namespace lifebench
