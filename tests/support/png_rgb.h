// Reads a PNG file back as 8-bit RGB, for tests that check a written picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lifebench::testing_support {

struct RgbImage {
  uint32_t Width = 0, Height = 0;
  std::vector<uint8_t> Rgb;  // red, green, blue per pixel, rows top down
};

// False when the file is not a readable PNG.
bool ReadPngRgb(const std::string& path, RgbImage& image);

}  // namespace lifebench::testing_support
