// Registration of side-by-side comparisons. Each case of an operation is a
// group of benchmarks:
//
//   BM_<Operation>/<case>/<limit>   label "limit"  memset or memcpy of the same bytes
//   BM_<Operation>/<case>/<peer>    label "peer"   the same work in SDL2, SDL2_gfx or pixman
//   BM_<Operation>/<case>/<ref>     label "reference" the same loop with no machine
//   BM_<Operation>/<case>           label "ours"   counters vs_limit, vs_peer, vs_reference
//
// After its own timing, ours sets every side of the group up afresh, itself
// too, and runs them in paired rounds (paired_rounds.h), so that all start
// from the same input in the same state; it reports, per side, paired_seconds/<side> (the median
// time of one iteration; paired_seconds for ours) and vs/<side> (the side's
// time over ours in the same round, the median over the rounds). vs_limit,
// vs_peer and vs_reference are those ratios for the limit, the fastest peer
// and the fastest reference. bench/compare.py reads these names, labels and
// counters to print the table, from the medians of all repetitions.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "paired_rounds.h"
#include "side_by_side.h"

namespace lifebench::comparison {

// What a side's set-up leaves: an error that skips its benchmark, and
// counters for it. A set-up gets one of its own, so that ours can set up the
// other sides again for the paired rounds without taking on their errors or
// counters.
class Setup {
 public:
  void SkipWithError(const char* message) { error_ = message; }
  bool error_occurred() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  benchmark::UserCounters counters;

 private:
  std::string error_;
};

// What one benchmark of a group does: Prepare runs once, outside the timing,
// and returns the body that one iteration runs.
using Body = std::function<void()>;
using Prepare = std::function<Body(Setup&)>;

// Work per iteration, for the rate counters.
struct Work {
  double Bytes = 0;  // bytes written (fills, copies) or bytes of pixels encoded/decoded
  double Items = 0;  // calls of the operation
};

// Runs after the timing, with the state still open for counters.
using Finish = std::function<void(benchmark::State&)>;

class Group {
 public:
  Group(std::string operation, std::string case_name, Work work)
      : prefix_("BM_" + operation + "/" + case_name), work_(work) {}

  const std::string& Name() const { return prefix_; }

  Group& Limit(const std::string& name, Prepare prepare) {
    Add(name, "limit", std::move(prepare), nullptr);
    return *this;
  }
  Group& Peer(const std::string& name, Prepare prepare, Finish finish = nullptr) {
    Add(name, "peer", std::move(prepare), std::move(finish));
    return *this;
  }
  // A no-machine reference of the same loop: ours reports vs_reference.
  Group& Reference(const std::string& name, Prepare prepare) {
    Add(name, "reference", std::move(prepare), nullptr);
    return *this;
  }
  Group& Ours(Prepare prepare, Finish finish = nullptr) {
    std::vector<Baseline> baselines = baselines_;
    Work work = work_;
    benchmark::RegisterBenchmark(prefix_.c_str(), [=](benchmark::State& state) {
      Body body = SetUp(state, prepare);
      if (!body) return;
      side_by_side::TimeLoop(state, body);
      state.SetLabel("ours");
      Rates(state, work);
      if (finish) finish(state);
      body = nullptr;
      Pair(state, prepare, baselines);
    })->Unit(benchmark::kMicrosecond);
    return *this;
  }

 private:
  struct Baseline {
    std::string Name;
    std::string Role;
    Prepare Make;
  };

  void Add(const std::string& name, const char* role, Prepare prepare, Finish finish) {
    baselines_.push_back({name, role, prepare});
    Work work = work_;
    benchmark::RegisterBenchmark((prefix_ + "/" + name).c_str(), [=](benchmark::State& state) {
      Body body = SetUp(state, prepare);
      if (!body) return;
      side_by_side::TimeLoop(state, body);
      state.SetLabel(role);
      Rates(state, work);
      if (finish) finish(state);
    })->Unit(benchmark::kMicrosecond);
  }

  // Runs `prepare` with a set-up of its own and hands its error and counters
  // to the benchmark; no body when it failed.
  static Body SetUp(benchmark::State& state, const Prepare& prepare) {
    Setup setup;
    Body body = prepare(setup);
    for (const auto& [name, value] : setup.counters) state.counters[name] = value;
    if (setup.error_occurred()) {
      state.SkipWithError(setup.Error().c_str());
      return nullptr;
    }
    return body;
  }

  // Ours and every baseline that sets up, each set up afresh, in paired
  // rounds.
  static void Pair(benchmark::State& state, const Prepare& ours,
                   const std::vector<Baseline>& baselines) {
    std::vector<paired_rounds::MakeSide> makes{[&ours] { return Fresh(ours); }};
    for (const Baseline& b : baselines) makes.push_back([&b] { return Fresh(b.Make); });
    std::vector<bool> made;
    paired_rounds::Result r = paired_rounds::RunFresh(makes, made);
    if (!made[0]) return;
    state.counters["paired_seconds"] = r.Seconds[0];
    // The fastest peer and the fastest reference take the least time: the
    // lowest ratio of their kind.
    std::map<std::string, double> fastest;
    std::size_t i = 1;
    for (std::size_t k = 0; k < baselines.size(); ++k) {
      if (!made[k + 1]) continue;
      const Baseline& b = baselines[k];
      state.counters["paired_seconds/" + b.Name] = r.Seconds[i];
      state.counters["vs/" + b.Name] = r.VsFirst[i];
      auto [it, first] = fastest.try_emplace(b.Role, r.VsFirst[i]);
      if (!first) it->second = std::min(it->second, r.VsFirst[i]);
      ++i;
    }
    for (const auto& [role, value] : fastest) state.counters["vs_" + role] = value;
  }

  // A side's body from a set-up of its own; none when the set-up failed.
  static Body Fresh(const Prepare& prepare) {
    Setup setup;
    Body body = prepare(setup);
    if (setup.error_occurred()) return nullptr;
    return body;
  }

  static void Rates(benchmark::State& state, Work work) {
    auto n = static_cast<double>(state.iterations());
    if (work.Bytes > 0) state.SetBytesProcessed(static_cast<int64_t>(work.Bytes * n));
    if (work.Items > 0) state.SetItemsProcessed(static_cast<int64_t>(work.Items * n));
  }

  std::string prefix_;
  Work work_;
  std::vector<Baseline> baselines_;
};

// Pictures the peers left behind, by the peer's benchmark name
// (BM_<Operation>/<case>/<peer>), for the pixel check of ours.
struct Picture {
  std::vector<uint8_t> Pixels;
  int Stride = 0;
};
inline std::map<std::string, Picture>& PeerPictures() {
  static std::map<std::string, Picture> pictures;
  return pictures;
}

inline void KeepPicture(const std::string& peer, const uint8_t* pixels, int stride, int height) {
  Picture& p = PeerPictures()[peer];
  p.Stride = stride;
  p.Pixels.assign(pixels, pixels + std::size_t(stride) * static_cast<std::size_t>(height));
}

}  // namespace lifebench::comparison
