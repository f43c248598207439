// Two samples against each other: the ratio of medians with its bootstrap
// interval and the Mann-Whitney U test, on samples whose answers are known.
#include "app/two_sample.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace lifebench::app {
namespace {

struct UCase {
  const char* Name;
  std::vector<double> A, B;
  double P;
};

void PrintTo(const UCase& c, std::ostream* os) { *os << c.Name; }

const UCase kUCases[] = {
    // Exact: U = 0 is one arrangement of C(6, 3) = 20, both tails 2/20.
    {"ThreeBelowThree", {1, 2, 3}, {4, 5, 6}, 0.1},
    // One arrangement of C(10, 5) = 252 in each tail.
    {"FiveBelowFive", {1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, 2.0 / 252},
    // Sides swapped give the same two-sided p.
    {"FiveAboveFive", {6, 7, 8, 9, 10}, {1, 2, 3, 4, 5}, 2.0 / 252},
    // U = 3 of 9: 7 of the 20 arrangements have U <= 3, both tails 14/20.
    {"Interleaved", {1, 3, 5}, {2, 4, 6}, 0.7},
    // Ties: the normal approximation. U = 1.5, the variance 36/12 (13 - 42/132)
    // with the tie correction, z = (18 - 1.5 - 0.5) / its root.
    {"TiedValues", {1, 2, 2, 3, 3, 3}, {3, 4, 4, 5, 5, 6}, 0.0087328},
    {"AllEqual", {7, 7, 7}, {7, 7, 7}, 1.0},
    {"EmptySide", {}, {1, 2}, 1.0},
};

class MannWhitney : public ::testing::TestWithParam<UCase> {};

TEST_P(MannWhitney, KnownPValue) {
  const UCase& c = GetParam();
  EXPECT_NEAR(MannWhitneyP(c.A, c.B), c.P, 5e-5);
}

INSTANTIATE_TEST_SUITE_P(TwoSample, MannWhitney, ::testing::ValuesIn(kUCases),
                         [](const auto& param_info) { return std::string(param_info.param.Name); });

TEST(TwoSample, LargeSamplesWithoutTiesTakeTheNormalApproximation) {
  // 60 values each, B every one above A: p far below any level.
  std::vector<double> a, b;
  for (int i = 0; i < 60; ++i) {
    a.push_back(i);
    b.push_back(100 + i);
  }
  EXPECT_LT(MannWhitneyP(a, b), 1e-15);
}

TEST(TwoSample, RatioOfConstantSidesHasNoSpread) {
  const Ratio r = MedianRatio({100, 100, 100}, {110, 110, 110});
  EXPECT_DOUBLE_EQ(r.Value, 1.1);
  EXPECT_DOUBLE_EQ(r.Range.Low, 1.1);
  EXPECT_DOUBLE_EQ(r.Range.High, 1.1);
}

TEST(TwoSample, RatioIntervalHoldsTheRatioAndRepeats) {
  const std::vector<double> a = {700, 710, 690, 705, 695, 702, 698, 707};
  const std::vector<double> b = {770, 781, 759, 776, 764, 772, 768, 778};
  const Ratio r = MedianRatio(a, b);
  EXPECT_NEAR(r.Value, 1.1, 0.002);
  EXPECT_LT(r.Range.Low, r.Value);
  EXPECT_GT(r.Range.High, r.Value);
  EXPECT_GT(r.Range.Low, 1.05);
  EXPECT_LT(r.Range.High, 1.15);
  const Ratio again = MedianRatio(a, b);
  EXPECT_EQ(again.Range.Low, r.Range.Low);
  EXPECT_EQ(again.Range.High, r.Range.High);
}

}  // namespace
}  // namespace lifebench::app
