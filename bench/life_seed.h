// The fixed random start every Life benchmark computes from.
#pragma once

#include <cstdint>

#include "lifebench/benchmark/random_cells.h"

inline constexpr uint16_t kLifeWidth = 320, kLifeHeight = 200;
inline constexpr uint32_t kLifeSeed = 20261222;

// RandomFill's draws from a fixed seed, for any board type.
template <class Board>
void FillFromSeed(Board& board) {
  lifebench::life::RandomCells->RandSeed = kLifeSeed;
  for (int x = 0; x <= board.MaxX; ++x)
    for (int y = 0; y <= board.MaxY; ++y)
      board.PutPixel(static_cast<int16_t>(x), static_cast<int16_t>(y),
                     lifebench::life::RandomCell());
}
