// Our side of a comparison: a fresh machine with surfaces in flat memory, and
// host views of their pixels for setting up figures and checking pictures.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "comparison.h"
#include "figures.h"
#include "lifebench/graphics/display/graphics_module.h"
#include "lifebench/graphics/draw/edge_table.h"
#include "lifebench/graphics/surface/surface.h"
#include "lifebench/machine/access/cpu.h"
#include "lifebench/machine/machine.h"
#include "lifebench/pmode/flat_memory.h"
#include "lifebench/rtl/runtime.h"
#include "peers.h"

namespace lifebench::our_side {

// A machine and the surfaces allocated on it; the machine outlives them.
class Boards {
 public:
  Boards()
      : pc_(std::make_unique<machine::Machine>()),
        runtime_(std::make_unique<rtl::RuntimeSystem>(*pc_)) {
    // FillPolygon's table, which the graphics start-up would take from the heap.
    static graphics::EdgeEntry edge_table[graphics::kEdgeTableRows];
    if (graphics::Graphics->EdgeTable == nullptr) graphics::Graphics->EdgeTable = edge_table;
  }
  ~Boards() {
    for (auto& s : surfaces_) s->Done();
    for (uint16_t& b : blocks_) pmode::FreeFlat(b);
  }
  Boards(const Boards&) = delete;
  Boards& operator=(const Boards&) = delete;

  // A zero-filled surface of its own memory; skips the benchmark without one.
  // State: a benchmark's state or a comparison's set-up.
  template <class State>
  graphics::Surface& Add(State& state, figures::Size size) {
    surfaces_.push_back(std::make_unique<graphics::Surface>());
    if (!surfaces_.back()->Allocate(size.Width, size.Height))
      state.SkipWithError("no memory for a surface");
    return *surfaces_.back();
  }

  // A flat block of `size` bytes (for image blocks and codec buffers).
  template <class State>
  uint16_t Block(State& state, uint32_t size) {
    uint16_t selector = 0;
    pmode::AllocFlat(selector, size);
    if (selector == 0) state.SkipWithError("no memory for a block");
    blocks_.push_back(selector);
    return selector;
  }

 private:
  std::unique_ptr<machine::Machine> pc_;
  std::unique_ptr<rtl::RuntimeSystem> runtime_;
  std::vector<std::unique_ptr<graphics::Surface>> surfaces_;
  std::vector<uint16_t> blocks_;
};

// Host address of a surface's pixels, for set-up and checks outside the timing.
inline uint8_t* Pixels(graphics::Surface& s) {
  return machine::cpu::WriteRange(s.Selector, s.BaseOffset, uint32_t{s.BytesPerRow} * s.Height);
}

// How far our picture agrees with the picture each peer of the group left:
// the counters same_pixels/<peer> (1: the same pixels in the same colours)
// and near_pixels/<peer> (1: every pixel has its like within one step in the
// other). A peer that has not run yet (repetitions in random order) is
// missing from this repetition's counters only.
inline void CompareWithPeers(comparison::Setup& state, const std::string& group,
                             graphics::Surface& ours, figures::Size size) {
  const std::string prefix = group + "/";
  for (auto it = comparison::PeerPictures().lower_bound(prefix);
       it != comparison::PeerPictures().end() && it->first.starts_with(prefix); ++it) {
    const std::string peer = it->first.substr(prefix.size());
    const comparison::Picture& picture = it->second;
    state.counters["same_pixels/" + peer] = peers::Agreement(
        Pixels(ours), ours.BytesPerRow, picture.Pixels.data(), picture.Stride, size);
    state.counters["near_pixels/" + peer] = peers::NearAgreement(
        Pixels(ours), ours.BytesPerRow, picture.Pixels.data(), picture.Stride, size);
  }
}

}  // namespace lifebench::our_side
