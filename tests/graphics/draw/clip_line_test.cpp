#include <gtest/gtest.h>

#include <vector>

#include "recording_surface.h"

namespace lifebench {
namespace {

using draw_testing::Call;
using draw_testing::kColour;
using draw_testing::Piece;
using draw_testing::RecordingSurface;

struct ClipCase {
  const char* Name;
  int16_t X1, Y1, X2, Y2;
  std::vector<Call> Drawn;
};

// On a 320 x 200 surface.
TEST(ClipLine, CutsToTheSurface) {
  const ClipCase cases[] = {
      {"BothInside", 10, 10, 20, 30, {Piece(10, 10, 20, 30)}},
      {"SinglePoint", 300, 100, 300, 100, {Piece(300, 100, 300, 100)}},
      {"LeftEdge", -10, 5, 10, 5, {Piece(0, 5, 10, 5)}},
      {"LeftThenTop", -10, -10, 100, 50, {Piece(8, 0, 100, 50)}},
      {"LeftOneEndTopTheOther", -10, 20, 20, -10, {Piece(0, 10, 10, 0)}},
      {"BesideACorner", -10, 5, 5, -10, {}},
      // The left cut truncates -0.79 to row 0; the top cut then lands at
      // column -3, beside the corner.
      {"BesideACornerAfterTruncation", 142, -31, -46, 9, {}},
      {"BothLeft", -5, -5, -1, 300, {}},
      {"BothRight", 400, 10, 500, 20, {}},
      {"BothBelow", 0, 200, 319, 32767, {}},
      {"RightAndBottom", 310, 190, 330, 210, {Piece(310, 190, 319, 199)}},
      {"BottomTruncates", 100, 150, 120, 250, {Piece(100, 150, 109, 199)}},
      {"RightAndLeftCutOneEndEach", 400, 100, -100, 100, {Piece(319, 100, 0, 100)}},
      {"TopAndBottomCutOneEndEach", 50, -50, 50, 300, {Piece(50, 0, 50, 199)}},
      {"AcrossTheWholeRange", -32768, -32768, 32767, 32767, {Piece(0, 0, 199, 199)}},
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.Name);
    RecordingSurface s;
    s.ClipLine(c.X1, c.Y1, c.X2, c.Y2, kColour);
    EXPECT_EQ(s.Calls, c.Drawn);
  }
}

// The cuts come from the given points alone: the other way round gives the
// same line, reversed.
TEST(ClipLine, ReversedSegmentGivesTheReversedLine) {
  RecordingSurface s;
  s.ClipLine(100, 50, -10, -10, kColour);
  EXPECT_EQ(s.Take(), std::vector<Call>{Piece(100, 50, 8, 0)});
}

// A surface without rows or columns (MaxY or MaxX of -1) gets no line at all:
// the cuts would otherwise leave a row of -1.
TEST(ClipLine, DrawsNothingOnASurfaceWithoutPixels) {
  const RecordingSurface::Limits limits[] = {{8, -1}, {-1, 8}, {-1, -1}};
  for (const auto& l : limits) {
    RecordingSurface s(l.MaxX, l.MaxY);
    s.ClipLine(-10, -10, 20, 20, kColour);
    s.ClipLine(3, -5, 3, 5, kColour);
    s.ClipLine(-5, 0, 5, 0, kColour);
    EXPECT_EQ(s.Calls, std::vector<Call>{}) << l.MaxX << " x " << l.MaxY;
  }
}

}  // namespace
}  // namespace lifebench
