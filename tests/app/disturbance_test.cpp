// The rules that call a run disturbed, on made-up figures at and around
// each threshold.
#include "app/disturbance.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace lifebench::app {
namespace {

// A quiet run: 10 s of wall time, nearly all of it on the processor.
RunUsage Quiet() {
  RunUsage u;
  // Against the 10.0 s of wall time the rule test passes, this is 99 % on the processor; the 30
  // switches below come to 3 a second.
  u.MainCpuSeconds = 9.9;
  u.InvoluntarySwitches = 30;
  u.StealShare = 0.001;
  u.LoadAverage = 1.0;
  return u;
}

// A case names only the figures it moves away from Quiet(); an empty Reasons means the run must
// not be called disturbed.
struct RuleCase {
  const char* Name;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*Change)(RunUsage&);
  int Cores;
  std::vector<std::string> Reasons;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's bytes.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.Name; }

// The edges differ: exactly 90 %, 50 switches a second or 3 % steal still pass, but a load equal
// to the cores is already reported.
const RuleCase kRules[] = {
    {"QuietRun", [](RunUsage&) {}, 4, {}},
    {"MainFlowAtNinetyPercent", [](RunUsage& u) { u.MainCpuSeconds = 9.0; }, 4, {}},
    {"MainFlowOffTheProcessor",
     [](RunUsage& u) { u.MainCpuSeconds = 6.2; },
     4,
     {"the main flow had the processor 62 % of its wall time"}},
    {"FiftySwitchesASecond", [](RunUsage& u) { u.InvoluntarySwitches = 500; }, 4, {}},
    {"SwitchedOutOften",
     [](RunUsage& u) { u.InvoluntarySwitches = 2500; },
     4,
     {"the main flow was switched out 250 times a second"}},
    {"LoadBelowTheCores", [](RunUsage& u) { u.LoadAverage = 3.99; }, 4, {}},
    {"LoadAtTheCores",
     [](RunUsage& u) { u.LoadAverage = 4.0; },
     4,
     {"the load was 4.00 on 4 usable cores"}},
    {"LoadOnOneCore",
     [](RunUsage& u) { u.LoadAverage = 1.5; },
     1,
     {"the load was 1.50 on 1 usable core"}},
    {"StealAtThreePercent", [](RunUsage& u) { u.StealShare = 0.03; }, 4, {}},
    {"StealAboveIt",
     [](RunUsage& u) { u.StealShare = 0.081; },
     4,
     {"the host stole 8.1 % of the processors' time"}},
    {"NoStealFigure", [](RunUsage& u) { u.StealShare.reset(); }, 4, {}},
    {"EveryRuleAtOnce",
     [](RunUsage& u) {
       // Over 10 s, 5 s is 50 % and 3000 switches are 300 a second.
       u.MainCpuSeconds = 5;
       u.InvoluntarySwitches = 3000;
       u.LoadAverage = 9;
       u.StealShare = 0.2;
     },
     8,
     {"the main flow had the processor 50 % of its wall time",
      "the main flow was switched out 300 times a second", "the load was 9.00 on 8 usable cores",
      "the host stole 20.0 % of the processors' time"}},
};

class Disturbance : public ::testing::TestWithParam<RuleCase> {};

TEST_P(Disturbance, Rule) {
  const RuleCase& c = GetParam();
  RunUsage usage = Quiet();
  c.Change(usage);
  // Whole vectors are compared, so the order of the reasons and their rounding count too.
  EXPECT_EQ(DisturbanceReasons(usage, 10.0, c.Cores), c.Reasons);
}

// The generated names must be unique and free of spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Runs, Disturbance, ::testing::ValuesIn(kRules),
                         [](const auto& param_info) { return std::string(param_info.param.Name); });

TEST(Disturbance, RunsThatVaryMoreThanFivePercent) {
  EXPECT_FALSE(VariationReason(0.0));
  EXPECT_FALSE(VariationReason(0.05));
  // Stops the test here on an empty result, before the dereference below.
  ASSERT_TRUE(VariationReason(0.073));
  EXPECT_EQ(*VariationReason(0.073),
            "the runs vary by 7.3 % (coefficient of variation), more than 5 %");
}

TEST(Disturbance, NoWallTimeBreaksNoTimeRule) {
  RunUsage usage = Quiet();
  // With no wall time, neither a share nor a rate can be formed; load and steal stay quiet.
  usage.MainCpuSeconds = 0;
  EXPECT_TRUE(DisturbanceReasons(usage, 0, 4).empty());
}

}  // namespace
}  // namespace lifebench::app
