/// @file
/// The random-cell module: a linear congruential generator seeded from the
/// time of day, handing out cells that are live one time in four.
#pragma once

#include <cstdint>

#include "lifebench/rtl/module_data.h"

namespace lifebench::life {

/// The module's variables.
struct RandomCellsVariables {
  /// The generator's state.
  uint32_t RandSeed = 0;
};
/// The module's variables, loaded with their initial values at every start.
inline rtl::ModuleData<RandomCellsVariables> RandomCells;

/// Start-up step: seeds from DOS's time of day, then discards 10 draws.
void SeedRandom();
/// Advances the seed and returns a value from 0 to n - 1.
uint16_t Random(uint16_t n);
/// 1 with probability 1/4, else 0.
uint8_t RandomCell();

}  // namespace lifebench::life
