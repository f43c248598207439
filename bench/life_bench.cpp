// NextGeneration on a 320 x 200 board on the machine, beside the same loop on
// a reference board over a host array; the counter vs_reference is the
// reference's time over ours.
#include <benchmark/benchmark.h>

#include "life_seed.h"
#include "lifebench/benchmark/life.h"
#include "lifebench/benchmark/random_cells.h"
#include "lifebench/machine/machine.h"
#include "reference_board.h"
#include "side_by_side.h"

namespace {

constexpr uint16_t kWidth = kLifeWidth, kHeight = kLifeHeight;

void BM_NextGenerationReference(benchmark::State& state) {
  ReferenceBoard board[2] = {{kWidth, kHeight}, {kWidth, kHeight}};
  FillFromSeed(board[0]);
  int current = 0;
  double seconds = side_by_side::TimeLoop(state, [&] {
    ReferenceNextGeneration(board[current], board[1 - current]);
    current = 1 - current;
  });
  side_by_side::RecordBaseline("NextGenerationReference", seconds);
  state.counters["generations_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_NextGeneration(benchmark::State& state) {
  machine::Machine pc;
  graphics::Surface board[2];
  for (auto& b : board)
    if (!b.Allocate(kWidth, kHeight)) state.SkipWithError("no memory for a board");
  FillFromSeed(board[0]);
  int current = 0;
  double seconds = side_by_side::TimeLoop(state, [&] {
    life::NextGeneration(board[current], board[1 - current]);
    current = 1 - current;
  });
  side_by_side::ReportRatio(state, "vs_reference", "NextGenerationReference", seconds);
  state.counters["generations_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  for (auto& b : board) b.Done();
}

BENCHMARK(BM_NextGenerationReference)->Name("BM_NextGenerationReference/320x200");
BENCHMARK(BM_NextGeneration)->Name("BM_NextGeneration/320x200");

}  // namespace
