/*
 * Checks the plain_life program against the lifebench code linked into this test. The seed test
 * runs in process: it fixes the machine's clock and compares two ways of getting a seed from that
 * time. The other tests start the real executable through RunPlainLife and judge its exit status,
 * output and elapsed time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "life_seed.h"
#include "lifebench/benchmark/random_cells.h"
#include "support/machine_fixture.h"
#include "support/process_run.h"

namespace lifebench {
namespace {

using testing_support::MachineTest;
using testing_support::ProcessCommand;
using testing_support::RunProcess;

testing_support::ProcessResult RunPlainLife(const char* option) {
  ProcessCommand command;
  command.Argv = {PLAIN_LIFE_EXECUTABLE, option};
  return RunProcess(command);
}

// plain_life starts from the board lifebench starts from for the same time.
TEST_F(MachineTest, PlainLifeSeedsAsTheStartUpDoes) {
  for (machine::TimeOfDay time :
       {machine::TimeOfDay{12, 34, 56, 78}, machine::TimeOfDay{0, 0, 0, 0},
        machine::TimeOfDay{23, 59, 59, 99}}) {
    pc.Clock().Fix(time);
    life::SeedRandom();
    // Read after SeedRandom has run on the fixed clock, so it is the seed a start at that time
    // would use.
    uint32_t started = life::RandomCells->RandSeed;
    EXPECT_EQ(SeedAfterStartUp(time), started) << int{time.Hours} << ":" << int{time.Minutes};
  }
}

TEST(PlainLife, RefusesABadTimeOrOptionWithStatus2) {
  for (const char* bad : {"--time=25:00:00.00", "--time=12:34", "--frames=3"}) {
    auto r = RunPlainLife(bad);
    EXPECT_EQ(r.Status, 2) << bad;
    EXPECT_EQ(r.Out, "") << bad;
    EXPECT_NE(r.Err, "") << bad;
  }
}

TEST(SlowPlainLife, PrintsItsCountAsLifebenchDoes) {
  auto r = RunPlainLife("--time=12:34:56.78");
  EXPECT_EQ(r.Status, 0) << r.Err;
  // Without a CR, count is the whole output and the next comparison fails; text after the first
  // line fails it too.
  const std::string count = r.Out.substr(0, r.Out.find('\r'));
  EXPECT_EQ(r.Out, count + "\r\n");
  EXPECT_TRUE(!count.empty() && count[0] != '0' &&
              std::all_of(count.begin(), count.end(), [](char c) { return std::isdigit(c) != 0; }))
      << r.Out;
  EXPECT_GE(r.Elapsed.count(), 10000);
  EXPECT_LT(r.Elapsed.count(), 15000);
}

}  // namespace
}  // namespace lifebench
