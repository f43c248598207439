// Spans of more than 64 bytes stored in 64-byte units, for the spans and
// rows that a call of memset per span would leave below the memory limit.
#pragma once

#include <cstdint>

namespace lifebench::graphics::flat {

// FillSpan of more than 64 bytes: the range checked as WriteRange checks it,
// then stored with an unaligned 64-byte unit at each end and aligned ones
// between them.
void FillLongSpan(uint16_t selector, uint32_t offset, uint32_t count, uint8_t value);

}  // namespace lifebench::graphics::flat
