// Ratios between benchmarks of the same run. A baseline (a limit, a peer, a
// reference) records its time per iteration; a later benchmark reports its
// speed relative to it as a user counter (baseline time / our time, so above
// 1 means ours is faster). Register the baseline first.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

namespace lifebench::side_by_side {

inline std::map<std::string, double>& Baselines() {
  static std::map<std::string, double> baselines;
  return baselines;
}

// Runs the benchmark loop and returns the seconds per iteration it took.
template <class Body>
double TimeLoop(benchmark::State& state, Body&& body) {
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) body();
  std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  return state.iterations() ? spent.count() / static_cast<double>(state.iterations()) : 0;
}

inline void RecordBaseline(const std::string& name, double seconds_per_iteration) {
  Baselines()[name] = seconds_per_iteration;
}

inline void ReportRatio(benchmark::State& state, const char* counter, const std::string& baseline,
                        double seconds_per_iteration) {
  auto it = Baselines().find(baseline);
  if (it == Baselines().end() || seconds_per_iteration <= 0) return;
  state.counters[counter] = it->second / seconds_per_iteration;
}

}  // namespace lifebench::side_by_side
