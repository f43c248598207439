#include "lifebench/graphics/surface/processor_level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace lifebench::graphics {
namespace {

TEST(ProcessorLevel, NamesReadBackAndOthersAreRefused) {
  for (ProcessorLevel level :
       {ProcessorLevel::kBaseline, ProcessorLevel::kV2, ProcessorLevel::kV3, ProcessorLevel::kV4})
    EXPECT_EQ(ParseProcessorLevel(ProcessorLevelName(level)), level);
  for (const char* other : {"", "v1", "V3", "v3 ", "x86-64-v3", "avx2"})
    EXPECT_EQ(ParseProcessorLevel(other), std::nullopt) << other;
}

// Under a forced level (the suites are run once per level) the clones run
// at that level, never above what the processor runs.
TEST(ProcessorLevel, DispatchTakesTheLevelTheEnvironmentNames) {
  const char* asked = std::getenv("LIFEBENCH_PROCESSOR_LEVEL");
  auto named = ParseProcessorLevel(asked ? asked : "");
  ProcessorLevel highest = HighestProcessorLevel();
  EXPECT_EQ(DispatchLevel(), named ? std::min(*named, highest) : highest);
}

}  // namespace
}  // namespace lifebench::graphics
