// Paired rounds: every side of a group timed in turn, round after round, each
// for a slice of about a millisecond, so that each round compares the sides
// over the same stretch of the machine's time. On a shared machine whose
// speed swings by a factor of two within seconds, medians of separate runs
// drift apart; the median of the per-round ratios does not.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace lifebench::paired_rounds {

// One side: the body of one of its iterations.
using Side = std::function<void()>;

// What the rounds found, per side (in the order given): the median time of
// one body, and the median over the rounds of that side's time over the
// first side's.
struct Result {
  std::vector<double> Seconds;
  std::vector<double> VsFirst;
};

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// Runs `rounds` rounds over `sides`. Each side first finds how many bodies
// fill a slice; in a round each side runs one untimed body (its data back in
// the caches after the other sides ran) and then its slice, timed. The order
// of the sides turns by one every round, so no side always goes first.
inline Result Run(const std::vector<Side>& sides, int rounds = 15,
                  std::chrono::nanoseconds slice = std::chrono::milliseconds(1)) {
  using Clock = std::chrono::steady_clock;
  std::vector<int> counts;
  for (const Side& side : sides) {
    int count = 0;
    auto start = Clock::now();
    do {
      side();
      ++count;
    } while (Clock::now() - start < slice);
    counts.push_back(count);
  }
  std::vector<std::vector<double>> times(sides.size());
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t k = 0; k < sides.size(); ++k) {
      std::size_t i = (k + static_cast<std::size_t>(round)) % sides.size();
      sides[i]();
      auto start = Clock::now();
      for (int n = 0; n < counts[i]; ++n) sides[i]();
      std::chrono::duration<double> spent = Clock::now() - start;
      times[i].push_back(spent.count() / counts[i]);
    }
  }
  Result result;
  for (std::size_t i = 0; i < sides.size(); ++i) {
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round)
      ratios.push_back(times[i][static_cast<std::size_t>(round)] /
                       times[0][static_cast<std::size_t>(round)]);
    result.Seconds.push_back(Median(times[i]));
    result.VsFirst.push_back(Median(ratios));
  }
  return result;
}

}  // namespace lifebench::paired_rounds
