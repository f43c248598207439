#include "lifebench/graphics/surface/processor_level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace lifebench::graphics {
namespace {

TEST(ProcessorLevel, NamesReadBackAndOthersAreRefused) {
  for (ProcessorLevel level :
       {ProcessorLevel::kBaseline, ProcessorLevel::kV2, ProcessorLevel::kV3, ProcessorLevel::kV4})
    EXPECT_EQ(ParseProcessorLevel(ProcessorLevelName(level)), level);
  for (const char* other : {"", "v1", "V3", "v3 ", "x86-64-v3", "avx2"})
    EXPECT_EQ(ParseProcessorLevel(other), std::nullopt) << other;
}

// The values DispatchLevel follows pass; any other is refused in one line
// that names the variable, shows the value safe for a terminal and lists the
// names.
TEST(ProcessorLevel, SettingErrorRefusesWhatNamesNoLevel) {
  for (const char* followed : {static_cast<const char*>(nullptr), "", "baseline", "v2", "v3", "v4"})
    EXPECT_EQ(ProcessorLevelSettingError(followed), "") << (followed ? followed : "unset");
  const std::string names = " is not a processor level; it is baseline, v2, v3 or v4";
  const struct {
    const char* Value;
    std::string Shown;
  } refused[] = {
      {"V3", R"("V3")"},
      {"x86-64-v2", R"("x86-64-v2")"},
      {"avx2", R"("avx2")"},
      {" v3", R"(" v3")"},
      {"v3\n", R"("v3\x0A")"},
      {"\x1b[2J\x07\x7f", R"("\x1B[2J\x07\x7F")"},
      {"v3\xc2\x9b", R"("v3\xC2\x9B")"},
      {R"(a"b\c)", R"("a\x22b\x5Cc")"},
      {"0123456789abcdef0123456789abcdef", R"("0123456789abcdef0123456789abcdef")"},
      {"0123456789abcdef0123456789abcdefX", R"("0123456789abcdef0123456789abcdef"...)"},
  };
  for (const auto& c : refused)
    EXPECT_EQ(ProcessorLevelSettingError(c.Value), "LIFEBENCH_PROCESSOR_LEVEL=" + c.Shown + names)
        << c.Shown;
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
