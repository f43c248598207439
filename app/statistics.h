// Descriptive statistics of a sample of run figures (generations per second,
// counts): pure functions, no input or output.
#pragma once

#include <cstddef>
#include <vector>

namespace lifebench::app {

// An interval and the confidence it holds the true value with.
struct Interval {
  double Low = 0, High = 0;
  double Confidence = 0;  // 0.95 when the sample is large enough, less below 6 values
};

struct SampleStatistics {
  std::size_t Size = 0;
  double Mean = 0;
  double StandardDeviation = 0;       // with n - 1 in the denominator; 0 for one value
  double CoefficientOfVariation = 0;  // standard deviation over the mean
  double Median = 0;
  Interval MedianInterval;
  double Minimum = 0, Maximum = 0;
  std::vector<std::size_t> Outliers;  // positions in the sample, in order
};

// The middle value; the mean of the two middle ones for an even count.
double Median(std::vector<double> values);
// The p-quantile (0 <= p <= 1), interpolated between the order statistics at
// (n - 1) p, as most statistics packages give it by default.
double Quantile(std::vector<double> values, double p);
// A distribution-free interval for the median from two order statistics: the
// narrowest symmetric pair (x(k), x(n+1-k)) that holds the median with at
// least 95 % by the binomial distribution with p = 1/2. Below six values no
// pair reaches 95 %: the interval is then the minimum and maximum, with the
// confidence they give (1 - 2^(1-n)).
Interval MedianInterval(std::vector<double> values);
// Values outside Tukey's fences: below Q1 - 1.5 IQR or above Q3 + 1.5 IQR.
// Fewer than four values have no quartiles worth the name: none is flagged.
std::vector<std::size_t> Outliers(const std::vector<double>& values);
// Everything above at once; an empty sample gives Size 0 and zeros.
SampleStatistics Describe(const std::vector<double>& values);

}  // namespace lifebench::app
