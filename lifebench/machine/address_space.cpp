/*
 * Two maps from start to size hold the free and the used ranges; Allocate moves a range from one
 * to the other, and Free moves it back and merges it with its neighbours.
 */
#include "lifebench/machine/address_space.h"

#include <iterator>

namespace lifebench::machine {

AddressSpace::AddressSpace(uint32_t begin, uint32_t end, uint32_t alignment)
    : alignment_(alignment) {
  // Only sizes are rounded, so begin must itself be aligned, and nonzero because 0 means failure.
  free_[begin] = end - begin;
}

uint32_t AddressSpace::Allocate(uint32_t size) {
  if (size == 0) return 0;
  // Summed in 64 bits so a size near 4 GiB cannot wrap; with alignment 16, 20 becomes 32.
  uint64_t rounded = (uint64_t{size} + alignment_ - 1) / alignment_ * alignment_;
  for (auto it = free_.begin(); it != free_.end(); ++it) {
    if (it->second < rounded) continue;
    uint32_t start = it->first;
    uint32_t rest = static_cast<uint32_t>(it->second - rounded);
    free_.erase(it);
    if (rest != 0) free_[static_cast<uint32_t>(start + rounded)] = rest;
    used_[start] = static_cast<uint32_t>(rounded);
    return start;
  }
  return 0;
}

uint32_t AddressSpace::Free(uint32_t linear) {
  auto used = used_.find(linear);
  if (used == used_.end()) return 0;
  uint32_t size = used->second;
  used_.erase(used);
  auto next = free_.emplace(linear, size).first;
  // Merge with the neighbours on both sides.
  if (auto after = std::next(next);
      after != free_.end() && next->first + next->second == after->first) {
    next->second += after->second;
    free_.erase(after);
  }
  if (next != free_.begin()) {
    auto before = std::prev(next);
    if (before->first + before->second == next->first) {
      before->second += next->second;
      free_.erase(next);
    }
  }
  return size;
}

}  // namespace lifebench::machine
