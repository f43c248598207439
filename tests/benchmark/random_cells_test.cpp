/*
 * Checks the random numbers that fill the board against the recurrence seed * 134775813 + 1,
 * modulo 2^32, worked out separately in each test. RandSeed is shared state, so a test sets it, or
 * has SeedRandom set it, before drawing, then compares the seed left behind as well as the result.
 */
#include "lifebench/benchmark/random_cells.h"

#include <gtest/gtest.h>

#include "support/machine_fixture.h"

namespace lifebench {
namespace {

using testing_support::MachineTest;

TEST(Random, FollowsTheCongruentialSequence) {
  life::RandomCells->RandSeed = 1;
  EXPECT_EQ(life::Random(65535), static_cast<uint16_t>((uint64_t{134775814} * 65535) >> 32));
  EXPECT_EQ(life::RandomCells->RandSeed, 134775814u);
  uint32_t next = 134775814u * 134775813u + 1u;
  EXPECT_EQ(life::Random(2), next >> 31) << "Random(2) is the new seed's top bit";
  EXPECT_EQ(life::RandomCells->RandSeed, next);
}

TEST(Random, RandomCellNeedsTwoOnes) {
  // Seeds whose next draws give (0), (1, 0) and (1, 1).
  struct Case {
    uint32_t Seed;
    uint8_t Cell;
    int Draws;
  };
  auto draws = [](uint32_t seed) {
    uint32_t a = seed * 134775813u + 1u, b = a * 134775813u + 1u;
    return std::pair{a >> 31, b >> 31};
  };
  int checked = 0;
  for (uint32_t seed = 0; seed < 64; ++seed) {
    auto [a, b] = draws(seed);
    life::RandomCells->RandSeed = seed;
    uint8_t cell = life::RandomCell();
    EXPECT_EQ(cell, a & b) << "seed " << seed;
    // The seed left behind tells how many draws were made: a first draw of 0 settles the cell
    // after one step, a 1 costs a second.
    EXPECT_EQ(life::RandomCells->RandSeed,
              a == 1 ? seed * 134775813u * 134775813u + 134775813u + 1u : seed * 134775813u + 1u);
    ++checked;
  }
  EXPECT_EQ(checked, 64);
}

TEST_F(MachineTest, SeedRandomUsesTheTimeOfDayThenDiscardsTen) {
  pc.Clock().Fix({10, 20, 30, 40});
  life::SeedRandom();
  uint32_t expected = (uint32_t{30} << 24 | 40u << 16) | (10u << 8 | 20u);
  // The time packs to 0x1E280A14 before these ten steps.
  for (int i = 0; i < 10; ++i) expected = expected * 134775813u + 1u;
  EXPECT_EQ(life::RandomCells->RandSeed, expected);
}

}  // namespace
}  // namespace lifebench
