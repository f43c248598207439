// A 256-colour picture as the image writers take it: palette indices, rows
// top down, an 8-bit RGB palette and the shape of a pixel.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace formats {

struct IndexedImage {
  uint16_t Width = 0, Height = 0;
  std::span<const uint8_t> Pixels;  // Width × Height
  std::array<uint8_t, 768> Palette{};
  // The pixel aspect as pixels per unit along x and along y (6 and 5 for a
  // pixel 5 wide to 6 tall).
  uint32_t PerUnitX = 1, PerUnitY = 1;
};

}  // namespace formats
