// Two samples against each other (A and B: the runs of two reports): the
// ratio of their medians with a bootstrap interval, and the Mann-Whitney U
// test. Pure functions; the bootstrap draws from a fixed seed, so the same
// samples always give the same interval.
#pragma once

#include <vector>

#include "app/statistics.h"

namespace lifebench::app {

// median(B) / median(A), and its 95 % percentile interval from `resamples`
// bootstrap resamples of each side (with replacement, sides drawn apart).
struct Ratio {
  double Value = 0;
  Interval Range;
};
Ratio MedianRatio(const std::vector<double>& a, const std::vector<double>& b,
                  int resamples = 10000);

// The two-sided p-value of the Mann-Whitney U test that A and B come from
// one distribution. Exact (by counting every arrangement) when there are no
// ties and each side has at most 50 values; otherwise the normal
// approximation with the tie correction and a continuity correction. 1 when
// either side is empty.
double MannWhitneyP(const std::vector<double>& a, const std::vector<double>& b);

}  // namespace lifebench::app
