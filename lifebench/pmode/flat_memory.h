/// @file
/// Flat memory: global blocks reached through one selector with 32-bit
/// offsets, and the 32-bit copies and fills over them.
#pragma once

#include <cstdint>

#include "lifebench/machine/access/far_pointer.h"

namespace lifebench::pmode {

using machine::FarPointer;

/// On success `selector` reaches all `size` bytes of a new locked block from
/// offset 0; on any failure it is 0. The block's contents are not cleared.
/// Needs the machine.
void AllocFlat(uint16_t& selector, uint32_t size);
/// Releases a block from AllocFlat() (nothing for 0) and leaves `selector`
/// 0.
void FreeFlat(uint16_t& selector);

/// Copies `count` bytes upward through both segments: double words first,
/// then the odd bytes. Every byte is checked against its selector's limit.
void CopyFlat(uint16_t source_selector, uint32_t source_offset, uint16_t target_selector,
              uint32_t target_offset, uint32_t count);
/// Stores `value` into `count` bytes from `offset` upward.
void FillFlat(uint16_t selector, uint32_t offset, uint32_t count, uint8_t value);
/// Stores `value` into `count` 16-bit words from `offset` upward.
void FillFlatWords(uint16_t selector, uint32_t offset, uint32_t count, uint16_t value);
/// Stores `value` into `count` 32-bit double words from `offset` upward.
void FillFlatDwords(uint16_t selector, uint32_t offset, uint32_t count, uint32_t value);

/// A locked global block of `size` bytes at offset 0 of its selector; nil
/// when none is left.
FarPointer AllocGlobalBlock(uint16_t flags, uint32_t size);
/// Frees a block from AllocGlobalBlock().
void FreeGlobalBlock(FarPointer block);

}  // namespace lifebench::pmode
