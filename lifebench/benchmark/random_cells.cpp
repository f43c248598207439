#include "lifebench/benchmark/random_cells.h"

#include "lifebench/pmode/dpmi_host.h"

namespace lifebench::life {

void SeedRandom() {
  pmode::Registers r;
  r.AX = 0x2C00;
  pmode::Dos(r);
  // Seconds and hundredths in the upper half, hours and minutes in the lower.
  RandomCells->RandSeed = uint32_t{r.DX} << 16 | r.CX;
  for (int i = 0; i < 10; ++i) Random(65535);
}

uint16_t Random(uint16_t n) {
  RandomCells->RandSeed = RandomCells->RandSeed * 134775813u + 1u;
  return static_cast<uint16_t>((uint64_t{RandomCells->RandSeed} * n) >> 32);
}

uint8_t RandomCell() {
  uint16_t a = Random(2);
  if (a == 1) a = Random(2);
  return static_cast<uint8_t>(a);
}

}  // namespace lifebench::life
