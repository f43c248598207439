#include "lifebench/formats/pcx_tokens.h"

#include <bit>
#include <cstring>

namespace lifebench::formats {
namespace {

// A run's length 8 bytes at a time reads up to 8 bytes past the longest run.
constexpr size_t kWideMargin = kPcxLongestRun + 9;

uint64_t Load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// The run at from[0] when at least kWideMargin bytes can be read: 8 bytes are
// compared at once and the first differing one found from the trailing zeros.
inline uint32_t WideRunLength(const uint8_t* from) {
  uint64_t same = from[0] * 0x0101010101010101ull;
  uint64_t differ = Load8(from) ^ same;
  uint32_t n = 0;
  while (differ == 0 && n < kPcxLongestRun) {
    n += 8;
    differ = Load8(from + n) ^ same;
  }
  n += static_cast<uint32_t>(std::countr_zero(differ)) / 8;
  return n < kPcxLongestRun ? n : kPcxLongestRun;
}

inline uint32_t NarrowRunLength(const uint8_t* from, size_t available) {
  size_t limit = available < kPcxLongestRun ? available : kPcxLongestRun;
  uint32_t n = 1;
  while (n < limit && from[n] == from[0]) ++n;
  return n;
}

}  // namespace

uint32_t PcxRunLength(const uint8_t* from, size_t available) {
  if (std::endian::native == std::endian::little && available >= kWideMargin)
    return WideRunLength(from);
  return NarrowRunLength(from, available);
}

// While more than a long run and 8 bytes remain, a run's length comes from
// the 8-byte compares and every token is stored as two bytes, the second of
// which the next token overwrites when the first was a literal (a next token
// always follows). The rest goes byte by byte, the last token storing only
// its own bytes, so nothing past the packed length changes.
size_t PackPcxTokens(const uint8_t* from, size_t size, uint8_t* to) {
  uint8_t* const start = to;
  size_t p = 0;
  if constexpr (std::endian::native == std::endian::little) {
    while (p + kWideMargin <= size) {
      uint32_t n = WideRunLength(from + p);
      to += PcxToken(from[p], n, to);
      p += n;
    }
  }
  while (p < size) {
    uint8_t token[2];
    uint32_t n = NarrowRunLength(from + p, size - p);
    uint32_t token_size = PcxToken(from[p], n, token);
    std::memcpy(to, token, token_size);
    to += token_size;
    p += n;
  }
  return static_cast<size_t>(to - start);
}

}  // namespace lifebench::formats
