/*
 * Computes the figures that describe a sample: centre, spread, an interval for the median taken
 * from the sorted values, and outliers by their distance from the quartiles. Describe hands the
 * same values to each helper; those that need order sort their own copy, so outlier indices still
 * refer to the caller's order. Empty input is answered before any indexing or division.
 */
#include "app/statistics.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace lifebench::app {
namespace {

constexpr double kConfidence = 0.95;

// P(X <= k) for X binomial with n trials and p = 1/2.
double BinomialHalfCdf(std::size_t n, std::size_t k) {
  double term = std::ldexp(1.0, -static_cast<int>(n));  // C(n, 0) / 2^n
  double sum = term;
  for (std::size_t i = 1; i <= k; ++i) {
    // Each C(n, i) comes from the one before: for n = 6 the terms run 1/64, 6/64, so P(X <= 1) is
    // 7/64.
    term = term * static_cast<double>(n - i + 1) / static_cast<double>(i);
    sum += term;
  }
  return sum;
}

}  // namespace

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Quantile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const double position = p * static_cast<double>(values.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(position));
  // Held at the last index for p = 1. For 10, 20, 30, 40 and p = 0.25 the position is 0.75, which
  // gives 17.5.
  const std::size_t above = std::min(below + 1, values.size() - 1);
  return values[below] + (position - static_cast<double>(below)) * (values[above] - values[below]);
}

Interval MedianInterval(std::vector<double> values) {
  Interval interval;
  if (values.empty()) return interval;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  // (x(k), x(n+1-k)) misses the median when fewer than k values lie below it
  // or fewer than k above: probability 2 P(X <= k - 1). Take the largest k
  // that keeps the coverage at 95 % or more.
  std::size_t k = 1;
  while (k + 1 <= (n + 1) / 2 && 1 - 2 * BinomialHalfCdf(n, k) >= kConfidence) ++k;
  // With 10 values k ends at 2: the 2nd and the 9th, confidence 1 - 22/1024, about 0.979. Below 6
  // values k stays 1 and the confidence falls short of 0.95: 5 values give 0.9375.
  interval.Low = values[k - 1];
  interval.High = values[n - k];
  interval.Confidence = 1 - 2 * BinomialHalfCdf(n, k - 1);
  return interval;
}

std::vector<std::size_t> Outliers(const std::vector<double>& values) {
  std::vector<std::size_t> flagged;
  if (values.size() < 4) return flagged;
  const double q1 = Quantile(values, 0.25), q3 = Quantile(values, 0.75);
  // With equal quartiles the reach is 0 and any differing value is flagged, as the 9 in 5, 5, 5,
  // 5, 9.
  const double reach = 1.5 * (q3 - q1);
  for (std::size_t i = 0; i < values.size(); ++i)
    if (values[i] < q1 - reach || values[i] > q3 + reach) flagged.push_back(i);
  return flagged;
}

SampleStatistics Describe(const std::vector<double>& values) {
  SampleStatistics s;
  s.Size = values.size();
  if (values.empty()) return s;
  const double n = static_cast<double>(values.size());
  s.Mean = std::accumulate(values.begin(), values.end(), 0.0) / n;
  // For a single value the divisor n - 1 would be 0.
  if (values.size() > 1) {
    double squares = 0;
    for (double v : values) squares += (v - s.Mean) * (v - s.Mean);
    s.StandardDeviation = std::sqrt(squares / (n - 1));
  }
  // A zero mean gives 0 here instead of a division by zero.
  s.CoefficientOfVariation = s.Mean != 0 ? s.StandardDeviation / s.Mean : 0;
  s.Median = Median(values);
  s.MedianInterval = MedianInterval(values);
  s.Minimum = *std::min_element(values.begin(), values.end());
  s.Maximum = *std::max_element(values.begin(), values.end());
  s.Outliers = Outliers(values);
  return s;
}

}  // namespace lifebench::app
