// Registration of side-by-side comparisons. Each case of an operation is a
// group registered in this order, so that the group runs back to back and
// the baselines are timed before the benchmark that reports against them:
//
//   BM_<Operation>/<case>/<limit>   label "limit"  memset or memcpy of the same bytes
//   BM_<Operation>/<case>/<peer>    label "peer"   the same work in SDL2, SDL2_gfx or pixman
//   BM_<Operation>/<case>/<ref>     label "reference" the same loop with no machine
//   BM_<Operation>/<case>           label "ours"   counters vs_limit, vs_peer, vs_reference
//
// vs_peer and vs_reference are taken against the fastest peer and the fastest
// reference of the group. bench/compare.py reads these names and labels to
// print the table, from the medians of all repetitions.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "side_by_side.h"

namespace comparison {

// What one benchmark of a group does: Prepare runs once, outside the timing,
// and returns the body that one iteration runs.
using Body = std::function<void()>;
using Prepare = std::function<Body(benchmark::State&)>;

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
    limit_ = Add(prefix_ + "/" + name, "limit", std::move(prepare), nullptr);
    return *this;
  }
  Group& Peer(const std::string& name, Prepare prepare, Finish finish = nullptr) {
    peers_.push_back(Add(prefix_ + "/" + name, "peer", std::move(prepare), std::move(finish)));
    return *this;
  }
  // A no-machine reference of the same loop: ours reports vs_reference.
  Group& Reference(const std::string& name, Prepare prepare) {
    references_.push_back(Add(prefix_ + "/" + name, "reference", std::move(prepare), nullptr));
    return *this;
  }
  Group& Ours(Prepare prepare, Finish finish = nullptr) {
    std::string limit = limit_;
    std::vector<std::string> peers = peers_, references = references_;
    Work work = work_;
    benchmark::RegisterBenchmark(prefix_.c_str(), [=](benchmark::State& state) {
      Body body = prepare(state);
      if (state.error_occurred()) return;
      double seconds = side_by_side::TimeLoop(state, body);
      state.SetLabel("ours");
      Rates(state, work);
      if (!limit.empty()) side_by_side::ReportRatio(state, "vs_limit", limit, seconds);
      ReportFastest(state, "vs_peer", peers, seconds);
      ReportFastest(state, "vs_reference", references, seconds);
      if (finish) finish(state);
    })->Unit(benchmark::kMicrosecond);
    return *this;
  }

 private:
  std::string Add(const std::string& name, const char* role, Prepare prepare, Finish finish) {
    Work work = work_;
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
      Body body = prepare(state);
      if (state.error_occurred()) return;
      double seconds = side_by_side::TimeLoop(state, body);
      side_by_side::RecordBaseline(name, seconds);
      state.SetLabel(role);
      Rates(state, work);
      if (finish) finish(state);
    })->Unit(benchmark::kMicrosecond);
    return name;
  }

  static void Rates(benchmark::State& state, Work work) {
    auto n = static_cast<double>(state.iterations());
    if (work.Bytes > 0) state.SetBytesProcessed(static_cast<int64_t>(work.Bytes * n));
    if (work.Items > 0) state.SetItemsProcessed(static_cast<int64_t>(work.Items * n));
  }

  static void ReportFastest(benchmark::State& state, const char* counter,
                            const std::vector<std::string>& baselines, double seconds) {
    double best = std::numeric_limits<double>::infinity();
    std::string best_name;
    for (const auto& b : baselines) {
      auto it = side_by_side::Baselines().find(b);
      if (it != side_by_side::Baselines().end() && it->second < best) {
        best = it->second;
        best_name = b;
      }
    }
    if (!best_name.empty()) side_by_side::ReportRatio(state, counter, best_name, seconds);
  }

  std::string prefix_;
  Work work_;
  std::string limit_;
  std::vector<std::string> peers_;
  std::vector<std::string> references_;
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

}  // namespace comparison
