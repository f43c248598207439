// The PCX image format's run-length tokens over host bytes: a byte of C0h or
// more carries a repeat count (0 to 63) in its low six bits and is followed by
// the value; any lower byte stands for itself.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lifebench::formats {

inline constexpr uint8_t kPcxRunMark = 0xC0;
inline constexpr uint32_t kPcxLongestRun = 0x3F;

// How many bytes from from[0] on equal it, at most 63 and at most `available`
// (which is at least 1).
uint32_t PcxRunLength(const uint8_t* from, size_t available);

// The token for `length` (1 to 63) copies of `value`: a single literal byte
// when that is unambiguous, else a count byte and the value. Returns its size.
inline uint32_t PcxToken(uint8_t value, uint32_t length, uint8_t token[2]) {
  bool run = length > 1 || value >= kPcxRunMark;
  token[0] = run ? static_cast<uint8_t>(kPcxRunMark + length) : value;
  token[1] = value;
  return run ? 2 : 1;
}

// Packs `size` bytes into `to`, which has room for the worst case of two bytes
// a source byte. Returns the number of bytes written.
size_t PackPcxTokens(const uint8_t* from, size_t size, uint8_t* to);

}  // namespace lifebench::formats
