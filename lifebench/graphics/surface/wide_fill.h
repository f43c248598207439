// Spans of more than 64 bytes, stored out of line so that FillSpan's callers
// save no registers for them: in 64-byte units up to 512 bytes, where a call
// of memset per span would stay below the memory limit, by memset above.
#pragma once

#include <cstdint>

namespace lifebench::graphics::flat {

// FillSpan of more than 64 bytes: the range checked as WriteRange checks it,
// then stored with an unaligned 64-byte unit at each end and aligned ones
// between them.
void FillLongSpan(uint16_t selector, uint32_t offset, uint32_t count, uint8_t value);

// FillSpan of more than 512 bytes: the range checked as WriteRange checks
// it, then one memset, which beats the units from 640 bytes up.
void FillHugeSpan(uint16_t selector, uint32_t offset, uint32_t count, uint8_t value);

}  // namespace lifebench::graphics::flat
