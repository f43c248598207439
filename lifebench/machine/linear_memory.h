/// @file
/// The 32-bit linear address space, held in one host reservation.
#pragma once

#include <cstdint>

namespace lifebench::machine {

/// 4 GiB of host address space reserved at once (no-reserve), so every
/// 32-bit linear address resolves inside it; pages are backed when touched.
class LinearMemory {
 public:
  /// The size of the address space: 4 GiB.
  static constexpr uint64_t kSize = uint64_t{1} << 32;

  LinearMemory();
  ~LinearMemory();
  /// Not copyable: it owns the address space's reservation.
  /// @{
  LinearMemory(const LinearMemory&) = delete;
  LinearMemory& operator=(const LinearMemory&) = delete;
  /// @}

  /// The host address of linear address `linear`.
  uint8_t* Host(uint32_t linear) const { return base_ + linear; }

  /// Gives the pages of a range back to the host; they read as zero afterwards.
  void Discard(uint32_t linear, uint32_t size);
  /// Shows `size` bytes of a shared memory file at `linear` (device memory).
  void MapShared(uint32_t linear, int fd, uint64_t file_offset, uint32_t size);

 private:
  uint8_t* base_;
};

}  // namespace lifebench::machine
