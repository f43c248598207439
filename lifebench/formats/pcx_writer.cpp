#include "lifebench/formats/pcx_writer.h"

#include <cstring>

#include "lifebench/formats/pcx_tokens.h"

namespace lifebench::formats {

std::vector<uint8_t> EncodePcx(const IndexedImage& image) {
  uint16_t width = image.Width, height = image.Height;
  auto line_bytes = static_cast<uint16_t>((width + 1) & ~1);  // PCX lines have even length
  std::vector<uint8_t> file(128, 0);
  auto put16 = [&file](size_t at, uint16_t v) {
    file[at] = static_cast<uint8_t>(v);
    file[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  file[0] = 0x0A;  // PCX
  file[1] = 5;     // version 3.0 with a 256-colour palette
  file[2] = 1;     // run-length encoded
  file[3] = 8;     // bits per pixel
  put16(8, static_cast<uint16_t>(width - 1));
  put16(10, static_cast<uint16_t>(height - 1));
  put16(12, static_cast<uint16_t>(image.PerUnitX * 12));  // dots per inch in the pixel's shape
  put16(14, static_cast<uint16_t>(image.PerUnitY * 12));
  file[65] = 1;  // planes
  put16(66, line_bytes);
  put16(68, 1);  // colour palette
  std::vector<uint8_t> line(line_bytes, 0), packed(2u * line_bytes);
  for (size_t y = 0; y < height; ++y) {
    std::memcpy(line.data(), &image.Pixels[y * width], width);
    size_t length = PackPcxTokens(line.data(), line.size(), packed.data());
    file.insert(file.end(), packed.begin(), packed.begin() + static_cast<ptrdiff_t>(length));
  }
  file.push_back(0x0C);
  file.insert(file.end(), image.Palette.begin(), image.Palette.end());
  return file;
}

}  // namespace lifebench::formats
