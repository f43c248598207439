// NextGeneration on a 320 x 200 board on the machine, beside the same loop on
// the two no-machine boards: the plain array and the board laid out as
// Surface is. vs_reference is the faster reference's time over ours. Also,
// unlabelled (not in the comparison table), the loop over a copy of Surface's
// pixel access compiled into this binary.
#include <benchmark/benchmark.h>

#include <memory>

#include "comparison.h"
#include "life_seed.h"
#include "lifebench/benchmark/life.h"
#include "lifebench/machine/machine.h"
#include "lifebench/rtl/runtime.h"
#include "reference_boards.h"
#include "surface_copy_board.h"

namespace lifebench {
namespace {

template <class BoardType>
comparison::Prepare Reference() {
  return [](comparison::Setup&) -> comparison::Body {
    auto boards = std::make_shared<ReferenceGenerations<BoardType>>();
    return [boards] { boards->Step(); };
  };
}

struct OurGenerations {
  ~OurGenerations() {
    for (auto& b : Board) b.Done();
  }
  machine::Machine Pc;
  rtl::RuntimeSystem Runtime{Pc};
  graphics::Surface Board[2];
  int Current = 0;
};

[[maybe_unused]] const bool registered = [] {
  comparison::Group("NextGeneration", "320x200", comparison::Work{0, 1})
      .Reference("plain_reference", Reference<PlainBoard>())
      .Reference("layout_reference", Reference<LayoutBoard>())
      .Ours([](comparison::Setup& state) -> comparison::Body {
        auto ours = std::make_shared<OurGenerations>();
        for (auto& b : ours->Board)
          if (!b.Allocate(kLifeWidth, kLifeHeight)) state.SkipWithError("no memory for a board");
        if (state.error_occurred()) return nullptr;
        FillFromSeed(ours->Board[0]);
        return [ours] {
          life::NextGeneration(ours->Board[ours->Current], ours->Board[1 - ours->Current]);
          ours->Current = 1 - ours->Current;
        };
      });
  benchmark::RegisterBenchmark("BM_NextGeneration/320x200/surface_copy",
                               [](benchmark::State& state) {
                                 machine::Machine pc;
                                 rtl::RuntimeSystem runtime(pc);
                                 SurfaceCopyBoard board[2];
                                 if (!board[0].Allocated() || !board[1].Allocated()) {
                                   state.SkipWithError("no memory for a board");
                                   return;
                                 }
                                 FillFromSeed(board[0]);
                                 int current = 0;
                                 for (auto _ : state) {
                                   CopyBoardNextGeneration(board[current], board[1 - current]);
                                   current = 1 - current;
                                 }
                               })
      ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
}  // namespace lifebench
