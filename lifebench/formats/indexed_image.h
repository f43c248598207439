/// @file
/// A 256-colour picture as the image writers take it: palette indices, rows
/// top down, an 8-bit RGB palette and the shape of a pixel.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace lifebench::formats {

/// One picture; the pixels are borrowed, not owned.
struct IndexedImage {
  uint16_t Width = 0;                  ///< pixels per row
  uint16_t Height = 0;                 ///< rows
  std::span<const uint8_t> Pixels;     ///< Width × Height palette indices, rows top down
  std::array<uint8_t, 768> Palette{};  ///< red, green, blue (0 to 255) of each index
  /// The pixel aspect as pixels per unit along x and along y (6 and 5 for a
  /// pixel 5 wide to 6 tall).
  /// @{
  uint32_t PerUnitX = 1, PerUnitY = 1;
  /// @}
};

}  // namespace lifebench::formats
