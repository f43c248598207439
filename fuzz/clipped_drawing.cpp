// The clipping drawing operations with any 16-bit arguments on a fenced
// board, of any size down to no pixels at all: a run of operations, each of
// which must draw only on the board (the guard pixels around it and the
// fence past the segment stay as they were) and never fault. The spans,
// rectangles, ClipLine and Polygon must leave every pixel as the plain
// plotter (plotter.h) draws it. StretchCopy's source rectangle is kept inside its
// source, as its contract asks, and the source must stay as it was; its
// destination is anything.
//
// Input: width and height (16-bit each), then operations (drawing_ops.h)
// until the input ends.
#include <cstdint>
#include <memory>

#include "fuzz/drawing_ops.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/plotter.h"
#include "lifebench/graphics/display/graphics_module.h"
#include "lifebench/graphics/draw/edge_table.h"

using lifebench::fuzzing::Fail;

namespace {

constexpr int kMostOperations = 24;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lifebench::fuzzing::ChooseGuard(data, size);
  // The polygon fill's table, on the host heap so that a row past its end
  // is a sanitizer report.
  static std::unique_ptr<lifebench::graphics::EdgeEntry[]> table = [] {
    lifebench::fuzzing::Pc();
    auto t =
        std::make_unique<lifebench::graphics::EdgeEntry[]>(lifebench::graphics::kEdgeTableRows);
    lifebench::graphics::Graphics->EdgeTable = t.get();
    return t;
  }();
  lifebench::fuzzing::Input in(data, size);
  uint16_t width = in.Word(), height = in.Word();
  // Mostly small boards; now and then one up to the largest sizes.
  if ((width & 0x8000) == 0) width %= 97;
  if ((height & 0x8000) == 0) height %= 71;
  width &= 0x7FFF;
  height &= 0x7FFF;
  lifebench::fuzzing::FencedBoard::Fit(width, height);
  lifebench::fuzzing::FencedBoard board(width, height);
  lifebench::fuzzing::Plotter plotter(width, height);
  for (int i = 0; i < kMostOperations && !in.Empty(); ++i) {
    lifebench::fuzzing::Operation op = lifebench::fuzzing::Operation::Read(in);
    if (lifebench::fuzzing::Faults([&] { op.Draw(board.Surface()); }))
      Fail("%s faulted on a %u x %u board", op.Name(), width, height);
    board.CheckOutside(op.Name());
    lifebench::fuzzing::Operation::CheckSourceUnchanged(op.Name());
    if (op.Plot(plotter)) {
      plotter.Compare(board, op.Name());
    } else {
      plotter.Take(board);
    }
  }
  return 0;
}
