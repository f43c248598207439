// Paired rounds: every side of a group timed in turn, round after round, each
// for a slice of about a millisecond, so that each round compares the sides
// over the same stretch of the machine's time. On a shared machine whose
// speed swings by a factor of two within seconds, medians of separate runs
// drift apart; the median of the per-round ratios does not.
//
// The sides are also kept in step: every side runs the same number of bodies
// before each of its slices, so a side whose work changes as it runs (a Life
// board settling generation by generation) is timed at the same point of
// that work as the others.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace lifebench::paired_rounds {

// One side: the body of one of its iterations.
using Side = std::function<void()>;
// Makes a side in its starting state, so that every side of a pairing can
// start from the same input in the same state.
using MakeSide = std::function<Side()>;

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

// Runs `rounds` rounds over `sides`. The first side finds how many bodies
// fill a slice, and every other side runs as many, untimed, so that all
// start the rounds having run the same bodies. In a round each side runs
// one untimed body (its data back in the caches after the other sides ran)
// and then that many bodies, timed. The order of the sides turns by one
// every round, so no side always goes first.
template <class Clock = std::chrono::steady_clock>
Result Run(const std::vector<Side>& sides, int rounds = 15,
           typename Clock::duration slice = std::chrono::milliseconds(1)) {
  Result result;
  if (sides.empty()) return result;
  int count = 0;
  auto start = Clock::now();
  do {
    sides[0]();
    ++count;
  } while (Clock::now() - start < slice);
  for (std::size_t i = 1; i < sides.size(); ++i)
    for (int n = 0; n < count; ++n) sides[i]();
  std::vector<std::vector<double>> times(sides.size());
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t k = 0; k < sides.size(); ++k) {
      std::size_t i = (k + static_cast<std::size_t>(round)) % sides.size();
      sides[i]();
      auto slice_start = Clock::now();
      for (int n = 0; n < count; ++n) sides[i]();
      std::chrono::duration<double> spent = Clock::now() - slice_start;
      times[i].push_back(spent.count() / count);
    }
  }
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

// Makes every side afresh and runs the rounds over them: a side timed before
// (by its own benchmark) does not carry a warm-up into the pairing that the
// others lack. Sides that `make` returns empty are left out, as are their
// entries in the result; `made` says which were kept.
template <class Clock = std::chrono::steady_clock>
Result RunFresh(const std::vector<MakeSide>& makes, std::vector<bool>& made, int rounds = 15,
                typename Clock::duration slice = std::chrono::milliseconds(1)) {
  std::vector<Side> sides;
  made.clear();
  for (const MakeSide& make : makes) {
    Side side = make();
    made.push_back(static_cast<bool>(side));
    if (side) sides.push_back(std::move(side));
  }
  return Run<Clock>(sides, rounds, slice);
}

}  // namespace lifebench::paired_rounds
