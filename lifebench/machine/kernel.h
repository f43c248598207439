/// @file
/// The services the DPMI host exports under KERNEL: global memory blocks,
/// conventional-memory blocks and selectors. A
/// block over 64 KB gets one selector per 64 KB tile, __AHINCR apart, its tiles
/// back to back in linear memory.
#pragma once

#include <cstdint>
#include <map>

#include "lifebench/machine/access/far_pointer.h"
#include "lifebench/machine/address_space.h"

namespace lifebench::machine {

class Machine;

/// The KERNEL services of one machine; pmode::kernel calls them.
class Kernel {
 public:
  static constexpr uint16_t kAHIncr = 8;  ///< __AHINCR
  /// The size of a selector's tile of a large block.
  static constexpr uint32_t kTile = 65536;

  /// The services over `machine`'s memory and descriptors.
  explicit Kernel(Machine& machine);

  /// The task's initialisation; returns 1.
  uint16_t InitTask();

  uint16_t GlobalAlloc(uint16_t flags, uint32_t size);  ///< handle, 0 on failure
  FarPointer GlobalLock(uint16_t handle);               ///< nil on failure
  uint16_t GlobalHandle(uint16_t selector);             ///< 0 when not a block
  /// Undoes one GlobalLock(); true while the block stays locked.
  bool GlobalUnlock(uint16_t handle);
  uint16_t GlobalFree(uint16_t handle);  ///< 0 on success, else the handle
  /// The linear base of `selector`.
  uint32_t GetSelectorBase(uint16_t selector) const;

  /// A block below 1 MB: real-mode segment in the high word, selector in the
  /// low word; 0 on failure.
  uint32_t GlobalDOSAlloc(uint32_t size);
  uint16_t GlobalDOSFree(uint16_t selector);  ///< 0 on success, else the selector

  /// A new selector, a copy of `model`'s descriptor (a data segment of base 0
  /// and limit 0 for 0); 0 on failure.
  uint16_t AllocSelector(uint16_t model);
  uint16_t FreeSelector(uint16_t selector);                    ///< 0 on success, else the selector
  uint16_t SetSelectorBase(uint16_t selector, uint32_t base);  ///< the selector, 0 on failure
  uint16_t SetSelectorLimit(uint16_t selector, uint32_t limit);  ///< 0
  /// A new code selector with the base and limit of a data selector; 0 on failure.
  uint16_t AllocDStoCSAlias(uint16_t selector);

  /// Global blocks not yet freed.
  int LiveBlocks() const { return static_cast<int>(blocks_.size()); }
  /// Blocks below 1 MB not yet freed.
  int LiveDosBlocks() const { return static_cast<int>(dos_blocks_.size()); }

 private:
  struct Block {
    uint32_t Linear;
    uint32_t Span;  ///< linear bytes reserved, gaps included
    uint16_t Tiles;
    uint16_t Offset;
    int Locks;
  };

  Machine& machine_;
  AddressSpace global_heap_;
  AddressSpace conventional_;
  std::map<uint16_t, Block> blocks_;         ///< by handle (the block's first selector)
  std::map<uint16_t, uint32_t> dos_blocks_;  ///< selector -> linear address
};

}  // namespace lifebench::machine
