// The statistics of a sample of runs, against samples worked out by hand.
#include "app/statistics.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace lifebench::app {
namespace {

struct SampleCase {
  const char* Name;
  std::vector<double> Values;
  double Mean, StandardDeviation, Median;
  Interval MedianInterval;
  std::vector<std::size_t> Outliers;
};

void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.Name; }

const SampleCase kSamples[] = {
    {"One", {5}, 5, 0, 5, {5, 5, 0}, {}},
    // Below six values only the extremes bound the median, at 1 - 2^(1-n).
    {"FiveWithAFarOne", {1, 2, 3, 4, 100}, 22, 43.617656975, 3, {1, 100, 0.9375}, {4}},
    // n = 8: (x(1), x(8)) holds the median at 99.2 %; (x(2), x(7)) only at 93.0 %.
    {"EightEvenCount", {2, 4, 4, 4, 5, 5, 7, 9}, 5, 2.138089935, 4.5, {2, 9, 0.9921875}, {7}},
    // n = 10: (x(2), x(9)) at 97.9 %.
    {"TenInARow", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 5.5, 3.027650354, 5.5, {2, 9, 0.978515625}, {}},
    // Equal values: no spread, nothing stands out.
    {"AllEqual", {7, 7, 7, 7, 7, 7}, 7, 0, 7, {7, 7, 0.96875}, {}},
    // A low value stands out too; order in the sample is kept.
    {"LowOutlierFirst",
     {10, 100, 101, 99, 100, 102, 98},
     87.142857143,
     34.041291453,
     100,
     {10, 102, 0.984375},
     {0}},
};

class Describes : public ::testing::TestWithParam<SampleCase> {};

TEST_P(Describes, KnownSample) {
  const SampleCase& c = GetParam();
  const SampleStatistics s = Describe(c.Values);
  EXPECT_EQ(s.Size, c.Values.size());
  EXPECT_NEAR(s.Mean, c.Mean, 1e-6);
  EXPECT_NEAR(s.StandardDeviation, c.StandardDeviation, 1e-6);
  EXPECT_NEAR(s.CoefficientOfVariation, c.StandardDeviation / c.Mean, 1e-9);
  EXPECT_DOUBLE_EQ(s.Median, c.Median);
  EXPECT_DOUBLE_EQ(s.MedianInterval.Low, c.MedianInterval.Low);
  EXPECT_DOUBLE_EQ(s.MedianInterval.High, c.MedianInterval.High);
  EXPECT_NEAR(s.MedianInterval.Confidence, c.MedianInterval.Confidence, 1e-12);
  EXPECT_EQ(s.Outliers, c.Outliers);
}

INSTANTIATE_TEST_SUITE_P(Statistics, Describes, ::testing::ValuesIn(kSamples),
                         [](const auto& param_info) { return std::string(param_info.param.Name); });

TEST(Statistics, EmptySampleGivesZeros) {
  const SampleStatistics s = Describe({});
  EXPECT_EQ(s.Size, 0u);
  EXPECT_EQ(s.Mean, 0);
  EXPECT_EQ(s.CoefficientOfVariation, 0);
  EXPECT_TRUE(s.Outliers.empty());
}

TEST(Statistics, MedianIntervalReachesNinetyFivePercentFromSixValues) {
  for (std::size_t n = 6; n <= 200; ++n) {
    std::vector<double> values;
    for (std::size_t i = 0; i < n; ++i) values.push_back(static_cast<double>(i));
    const Interval interval = MedianInterval(values);
    EXPECT_GE(interval.Confidence, 0.95) << n;
    EXPECT_LE(interval.Low, Median(values)) << n;
    EXPECT_GE(interval.High, Median(values)) << n;
  }
}

TEST(Statistics, QuantileInterpolatesBetweenOrderStatistics) {
  EXPECT_DOUBLE_EQ(Quantile({4, 1, 3, 2}, 0.25), 1.75);
  EXPECT_DOUBLE_EQ(Quantile({4, 1, 3, 2}, 1), 4);
  EXPECT_DOUBLE_EQ(Quantile({4, 1, 3, 2}, 0), 1);
}

}  // namespace
}  // namespace lifebench::app
