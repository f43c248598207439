// The random start every Life benchmark computes from.
#pragma once

#include <cstdint>

#include "lifebench/benchmark/random_cells.h"
#include "lifebench/machine/host_clock.h"

inline constexpr uint16_t kLifeWidth = 320, kLifeHeight = 200;
inline constexpr uint32_t kLifeSeed = 20261222;

// The seed the random-cell start-up leaves for a time of day: seconds and
// hundredths in the upper half, hours and minutes in the lower, then ten
// draws discarded.
inline uint32_t SeedAfterStartUp(const lifebench::machine::TimeOfDay& time) {
  lifebench::life::RandomCells->RandSeed = uint32_t{time.Seconds} << 24 |
                                           uint32_t{time.Hundredths} << 16 |
                                           uint32_t{time.Hours} << 8 | time.Minutes;
  for (int i = 0; i < 10; ++i) lifebench::life::Random(65535);
  return lifebench::life::RandomCells->RandSeed;
}

// RandomFill's draws from `seed`, for any board type.
template <class Board>
void FillFromSeed(Board& board, uint32_t seed = kLifeSeed) {
  lifebench::life::RandomCells->RandSeed = seed;
  for (int x = 0; x <= board.MaxX; ++x)
    for (int y = 0; y <= board.MaxY; ++y)
      board.PutPixel(static_cast<int16_t>(x), static_cast<int16_t>(y),
                     lifebench::life::RandomCell());
}
