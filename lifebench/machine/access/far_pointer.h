/// @file
/// A 16:16 far pointer: offset then selector, as it lies in memory.
#pragma once

#include <cstdint>

namespace lifebench::machine {

/// A far address of code or data; nil is 0000:0000.
struct FarPointer {
  /// The offset and the selector.
  /// @{
  uint16_t Offset = 0;
  uint16_t Selector = 0;
  /// @}

  /// Whether it is 0000:0000.
  bool IsNil() const { return Offset == 0 && Selector == 0; }
  /// Selector in the high word, offset in the low.
  uint32_t Packed() const { return uint32_t{Selector} << 16 | Offset; }
  /// The inverse of Packed().
  static FarPointer FromPacked(uint32_t v) {
    return {static_cast<uint16_t>(v), static_cast<uint16_t>(v >> 16)};
  }
  /// Equal offsets and selectors.
  friend bool operator==(const FarPointer&, const FarPointer&) = default;
};

}  // namespace lifebench::machine
