// A 256-colour picture read from a file: its own pixels, its palette and the
// shape of its pixels, and the sizes a reader accepts.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace lifebench::formats {

struct DecodedImage {
  uint16_t Width = 0;
  uint16_t Height = 0;
  std::vector<uint8_t> Pixels;          // Width × Height palette indices, rows top down
  std::array<uint8_t, 768> Palette{};   // red, green, blue (0 to 255) of each index
  uint32_t PerUnitX = 1, PerUnitY = 1;  // the pixel aspect, as IndexedImage has it
};

// The largest picture a reader decodes; a bigger one is refused before any
// pixel memory is taken.
struct ImageLimits {
  uint32_t MaxWidth = 65535;
  uint32_t MaxHeight = 65535;
};

}  // namespace lifebench::formats
