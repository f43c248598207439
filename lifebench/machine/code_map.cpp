#include "lifebench/machine/code_map.h"

#include <atomic>

namespace machine {
namespace {

// Changes whenever any map is made, changed or destroyed, so a remembered
// routine is never taken from a map that has changed or from a new map at
// the address of an old one.
std::atomic<uint64_t> g_generation{0};

struct Remembered {
  const CodeMap* Map = nullptr;
  uint64_t Generation = 0;
  uint32_t Linear = 0;
  const Routine* Found = nullptr;
};

constexpr unsigned kRemembered = 8;

}  // namespace

CodeMap::CodeMap() { g_generation.fetch_add(1, std::memory_order_release); }

CodeMap::~CodeMap() { g_generation.fetch_add(1, std::memory_order_release); }

void CodeMap::Place(uint32_t linear, Routine routine) {
  auto placed = std::make_unique<const Routine>(std::move(routine));
  std::lock_guard lock(mutex_);
  routines_[linear] = placed.get();
  placed_.push_back(std::move(placed));
  g_generation.fetch_add(1, std::memory_order_release);
}

const Routine* CodeMap::Find(uint32_t linear) const {
  // Routines lie 16 bytes apart, so the address above its low four bits
  // picks the slot.
  thread_local Remembered remembered[kRemembered];
  Remembered& slot = remembered[(linear >> 4) % kRemembered];
  uint64_t generation = g_generation.load(std::memory_order_acquire);
  if (slot.Map == this && slot.Generation == generation && slot.Linear == linear) return slot.Found;
  const Routine* found = nullptr;
  {
    std::lock_guard lock(mutex_);
    auto it = routines_.find(linear);
    if (it != routines_.end()) found = it->second;
  }
  slot = {this, generation, linear, found};
  return found;
}

}  // namespace machine
