/// @file
/// Segment descriptors through the DPMI host, and selectors over linear ranges.
#pragma once

#include <array>
#include <cstdint>

namespace lifebench::pmode {

/// The processor's 8-byte segment descriptor as DPMI 000Bh/000Ch pass it.
using DescriptorBuffer = std::array<uint8_t, 8>;

/// DPMI 0000h: `count` consecutive descriptors; the first selector, 0 on
/// failure.
uint16_t AllocDescriptors(uint16_t count);
/// DPMI 0001h: frees one descriptor.
void FreeDescriptor(uint16_t selector);
/// DPMI 000Bh: copies the descriptor of `selector` into `buffer`; false on
/// failure.
bool GetDescriptor(uint16_t selector, DescriptorBuffer& buffer);
/// DPMI 000Ch: sets the descriptor of `selector` from `buffer`; false on
/// failure.
bool SetDescriptor(uint16_t selector, const DescriptorBuffer& buffer);

/// Writes the base into bytes 2, 3, 4 and 7 only.
void SetDescriptorBase(DescriptorBuffer& buffer, uint32_t base);
/// Sets the limit for a segment of `size` bytes, page granular above 1 MB.
/// Only sets bits in byte 6; it never clears G or limit bits 16-19.
void SetDescriptorLimit(DescriptorBuffer& buffer, int32_t size);

/// Byte 5 in the low half, byte 6 in the high half; 0 when unreadable.
uint16_t GetAccessRights(uint16_t selector);
/// Sets bytes 5 and 6 of the descriptor of `selector`, in the layout of
/// GetAccessRights(); false on failure.
bool SetAccessRights(uint16_t selector, uint16_t rights);

/// A new data selector with base `base` covering `size` bytes, D/B clear;
/// 0 on failure.
uint16_t MakeSelector(uint32_t base, uint32_t size);
/// DPMI 0800h: the linear address at which a physical range is visible, 0
/// on failure.
uint32_t MapPhysical(uint32_t physical, uint32_t size);

}  // namespace lifebench::pmode
