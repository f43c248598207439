/// @file
/// First-fit allocator of linear address ranges (the host's global heap, the
/// conventional memory arena, the area for physical mappings).
#pragma once

#include <cstdint>
#include <map>

namespace lifebench::machine {

/// Ranges of [begin, end) handed out first fit, each start a multiple of
/// the alignment.
class AddressSpace {
 public:
  /// An empty space from `begin` up to `end`.
  AddressSpace(uint32_t begin, uint32_t end, uint32_t alignment);

  /// Linear address of a new range, or 0 when none is free.
  uint32_t Allocate(uint32_t size);
  /// Releases a range given by Allocate; returns its size (0 if unknown).
  uint32_t Free(uint32_t linear);

 private:
  uint32_t alignment_;
  std::map<uint32_t, uint32_t> free_;  ///< start -> size
  std::map<uint32_t, uint32_t> used_;
};

}  // namespace lifebench::machine
