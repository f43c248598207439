// Flat memory: global blocks reached through one selector with 32-bit
// offsets, and the 32-bit copies and fills over them.
#pragma once

#include <cstdint>

#include "lifebench/machine/far_pointer.h"

namespace pmode {

using machine::FarPointer;

// On success `selector` reaches all `size` bytes of a new locked block from
// offset 0; on any failure it is 0. The block's contents are not cleared.
void AllocFlat(uint16_t& selector, uint32_t size);
// Releases a block from AllocFlat (nothing for 0) and leaves `selector` 0.
void FreeFlat(uint16_t& selector);

// Double words first, then the odd bytes, in ascending address order.
void CopyFlat(uint16_t source_selector, uint32_t source_offset, uint16_t target_selector,
              uint32_t target_offset, uint32_t count);
void FillFlat(uint16_t selector, uint32_t offset, uint32_t count, uint8_t value);
void FillFlatWords(uint16_t selector, uint32_t offset, uint32_t count, uint16_t value);
void FillFlatDwords(uint16_t selector, uint32_t offset, uint32_t count, uint32_t value);

FarPointer AllocGlobalBlock(uint16_t flags, uint32_t size);  // nil when none
void FreeGlobalBlock(FarPointer block);

}  // namespace pmode
