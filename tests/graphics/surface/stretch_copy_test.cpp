#include <gtest/gtest.h>

#include "board_fixture.h"

namespace {

using testing_support::Picture;
using testing_support::SurfaceTest;
using Rows = std::vector<std::string>;

class StretchCopyTest : public SurfaceTest {
 protected:
  // Source pixel (c, r) holds 1 + c + 4r: rows "1234", "5678", "9abc", "def0".
  graphics::Surface& Source() {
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
  EXPECT_THROW(s.StretchCopy(0, 0, 3, 5, source, 0, 0, 3, 5), machine::ProtectionFault);
  EXPECT_EQ(Picture(s)[3], "def0");
  ExpectGuardsIntact();
}

TEST_F(StretchCopyTest, OntoItselfReadsEachPixelBeforeItIsOverwritten) {
  graphics::Surface& s = Source();
  s.StretchCopy(0, 0, 3, 0, s, 0, 0, 1, 0);
  EXPECT_EQ(Picture(s)[0], "1111") << "column 1 was read after column 1 received 1";
}

}  // namespace
