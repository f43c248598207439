// A 16:16 far pointer: offset then selector, as it lies in memory.
#pragma once

#include <cstdint>

namespace machine {

struct FarPointer {
  uint16_t Offset = 0;
  uint16_t Selector = 0;

  bool IsNil() const { return Offset == 0 && Selector == 0; }
  uint32_t Packed() const { return uint32_t{Selector} << 16 | Offset; }
  static FarPointer FromPacked(uint32_t v) {
    return {static_cast<uint16_t>(v), static_cast<uint16_t>(v >> 16)};
  }
  friend bool operator==(const FarPointer&, const FarPointer&) = default;
};

}  // namespace machine
