// Random figures drawn by every clipped operation on real boards write no
// pixel outside the board: the guard pixels around it keep their colour.
#include <gtest/gtest.h>

#include "graphics/surface/board_fixture.h"
#include "random_figures.h"
#include "recording_surface.h"

namespace lifebench {
namespace {

using testing_support::SurfaceTest;

class DrawGuards : public SurfaceTest {};

TEST_F(DrawGuards, RandomFiguresStayOnTheBoard) {
  draw_testing::ScopedEdgeTable table;
  struct Shape {
    uint16_t Width, Height;
  };
  for (Shape shape : {Shape{320, 200}, Shape{37, 11}, Shape{1, 1}}) {
    SCOPED_TRACE(testing::Message() << shape.Width << " x " << shape.Height);
    graphics::Surface& board = GuardedBoard(shape.Width, shape.Height);
    draw_testing::RandomFigures figures(shape.Width * 1000u + shape.Height, shape.Width,
                                        shape.Height);
    for (int round = 0; round < 10; ++round) {
      figures.Draw(board, 110);
      ExpectGuardsIntact();
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
}  // namespace lifebench
