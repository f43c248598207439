// The filled shapes (FillCircle, Ellipse, FillEllipse, FillAnyPolygon by
// either rule, FloodFill) and FlipVertical with any 16-bit arguments on a
// fenced board of any size down to no pixels: each must draw only on the
// board, never fault, and leave every pixel as the plain plotter
// (plotter.h) draws it. The shapes drawn before give the flood fill its
// walls.
//
// Input: width and height (16-bit each), then operations (drawing_ops.h,
// Operation::ReadShape) until the input ends.
#include <cstdint>

#include "fuzz/drawing_ops.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/plotter.h"

using lifebench::fuzzing::Fail;

namespace {

constexpr int kMostOperations = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lifebench::fuzzing::ChooseGuard(data, size);
  lifebench::fuzzing::Pc();
  lifebench::fuzzing::Input in(data, size);
  uint16_t width = in.Word(), height = in.Word();
  // Mostly small boards; now and then one up to 511 x 400 (the plotter
  // tests every pixel against every edge).
  width = (width & 0x8000) != 0 ? width % 512 : width % 97;
  height = (height & 0x8000) != 0 ? height % 401 : height % 71;
  lifebench::fuzzing::FencedBoard::Fit(width, height);
  lifebench::fuzzing::FencedBoard board(width, height);
  lifebench::fuzzing::Plotter plotter(width, height);
  for (int i = 0; i < kMostOperations && !in.Empty(); ++i) {
    lifebench::fuzzing::Operation op = lifebench::fuzzing::Operation::ReadShape(in, width, height);
    if (lifebench::fuzzing::Faults([&] { op.Draw(board.Surface()); }))
      Fail("%s faulted on a %u x %u board", op.Name(), width, height);
    board.CheckOutside(op.Name());
    op.Plot(plotter);
    plotter.Compare(board, op.Name());
  }
  return 0;
}
