// The benchmark's timed loop body, one NextGeneration and one CopySurface of
// the new board onto the mode-13h screen, beside the same body over
// reference boards with no machine beneath them, whose copy is a memcpy per
// row into a host frame. Both start from the same seed; vs_reference is the
// reference's time over ours.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "benchmark/random_cells.h"
#include "comparison.h"
#include "reference_board.h"

namespace {

constexpr uint16_t kWidth = 320, kHeight = 200;
constexpr uint32_t kSeed = 20261222;

template <class Board>
void FillFromSeed(Board& board) {
  life::RandSeed = kSeed;
  for (int x = 0; x <= board.MaxX; ++x)
    for (int y = 0; y <= board.MaxY; ++y)
      board.PutPixel(static_cast<int16_t>(x), static_cast<int16_t>(y), life::RandomCell());
}

struct ReferenceLoop {
  ReferenceBoard Board[2] = {{kWidth, kHeight}, {kWidth, kHeight}};
  std::vector<uint8_t> Frame = std::vector<uint8_t>(std::size_t{kWidth} * kHeight);
  int Current = 0;

  void Step() {
    ReferenceNextGeneration(Board[Current], Board[1 - Current]);
    Current = 1 - Current;
    for (uint16_t y = 0; y < kHeight; ++y)
      std::memcpy(Frame.data() + std::size_t{y} * kWidth, Board[Current].Row(y), kWidth);
    benchmark::ClobberMemory();
  }
};

[[maybe_unused]] const bool registered = [] {
  comparison::Group("GenerationLoop", "320x200", comparison::Work{0, 1})
      .Reference("reference", [](benchmark::State&) -> comparison::Body {
        auto loop = std::make_shared<ReferenceLoop>();
        FillFromSeed(loop->Board[0]);
        return [loop] { loop->Step(); };
      });
  return true;
}();

}  // namespace
