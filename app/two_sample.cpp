#include "app/two_sample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

namespace lifebench::app {
namespace {

constexpr std::uint64_t kBootstrapSeed = 0x5eed'b007'57a9ULL;
constexpr std::size_t kExactLimit = 50;

// Ranks of the pooled values (ties share their mean rank) summed over A's,
// and the tie correction term sum(t^3 - t) over groups of equal values.
struct RankSums {
  double A = 0;
  double Ties = 0;
};
RankSums SumRanks(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<std::pair<double, bool>> pooled;  // value, from A
  for (double v : a) pooled.emplace_back(v, true);
  for (double v : b) pooled.emplace_back(v, false);
  std::sort(pooled.begin(), pooled.end());
  RankSums sums;
  for (std::size_t i = 0; i < pooled.size();) {
    std::size_t j = i;
    while (j < pooled.size() && pooled[j].first == pooled[i].first) ++j;
    const double rank = (static_cast<double>(i + 1) + static_cast<double>(j)) / 2;
    for (std::size_t k = i; k < j; ++k)
      if (pooled[k].second) sums.A += rank;
    const double t = static_cast<double>(j - i);
    sums.Ties += t * t * t - t;
    i = j;
  }
  return sums;
}

// P(U <= u) under the null hypothesis, by the recurrence on the number of
// arrangements: N(m, n, u) = N(m - 1, n, u - n) + N(m, n - 1, u).
double ExactCdf(std::size_t m, std::size_t n, std::size_t u) {
  // counts[j][v]: arrangements of i values of A and j of B with U = v, for
  // the current i.
  std::vector<std::vector<double>> counts(n + 1, std::vector<double>(u + 1, 0));
  for (std::size_t j = 0; j <= n; ++j) counts[j][0] = 1;  // i = 0
  for (std::size_t i = 1; i <= m; ++i) {
    std::vector<std::vector<double>> next(n + 1, std::vector<double>(u + 1, 0));
    next[0][0] = 1;
    for (std::size_t j = 1; j <= n; ++j)
      for (std::size_t v = 0; v <= u; ++v)
        next[j][v] = (v >= j ? counts[j][v - j] : 0) + next[j - 1][v];
    counts = std::move(next);
  }
  double below = 0;
  for (std::size_t v = 0; v <= u; ++v) below += counts[n][v];
  // C(m + n, m), the number of arrangements.
  double total = 1;
  for (std::size_t k = 1; k <= m; ++k)
    total = total * static_cast<double>(n + k) / static_cast<double>(k);
  return below / total;
}

}  // namespace

Ratio MedianRatio(const std::vector<double>& a, const std::vector<double>& b, int resamples) {
  Ratio ratio;
  if (a.empty() || b.empty()) return ratio;
  const double median_a = Median(a);
  if (median_a == 0) return ratio;
  ratio.Value = Median(b) / median_a;
  std::mt19937_64 random(kBootstrapSeed);
  std::vector<double> ratios, side_a(a.size()), side_b(b.size());
  ratios.reserve(static_cast<std::size_t>(resamples));
  std::uniform_int_distribution<std::size_t> pick_a(0, a.size() - 1), pick_b(0, b.size() - 1);
  for (int r = 0; r < resamples; ++r) {
    for (double& v : side_a) v = a[pick_a(random)];
    for (double& v : side_b) v = b[pick_b(random)];
    const double m = Median(side_a);
    if (m != 0) ratios.push_back(Median(side_b) / m);
  }
  ratio.Range.Low = Quantile(ratios, 0.025);
  ratio.Range.High = Quantile(ratios, 0.975);
  ratio.Range.Confidence = 0.95;
  return ratio;
}

double MannWhitneyP(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.empty() || b.empty()) return 1;
  const double m = static_cast<double>(a.size()), n = static_cast<double>(b.size());
  const RankSums sums = SumRanks(a, b);
  const double u_a = sums.A - m * (m + 1) / 2;
  const double u = std::min(u_a, m * n - u_a);
  if (sums.Ties == 0 && a.size() <= kExactLimit && b.size() <= kExactLimit)
    return std::min(1.0, 2 * ExactCdf(a.size(), b.size(), static_cast<std::size_t>(u)));
  const double total = m + n;
  const double variance = m * n / 12 * ((total + 1) - sums.Ties / (total * (total - 1)));
  if (variance <= 0) return 1;  // every value equal
  const double z = (m * n / 2 - u - 0.5) / std::sqrt(variance);
  if (z <= 0) return 1;
  return std::min(1.0, std::erfc(z / std::sqrt(2.0)));
}

}  // namespace lifebench::app
