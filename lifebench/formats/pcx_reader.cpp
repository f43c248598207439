#include "lifebench/formats/pcx_reader.h"

#include <algorithm>

#include "lifebench/formats/pcx_tokens.h"

namespace lifebench::formats {
namespace {

// The file's layout: a 128-byte header, the packed lines, then 0Ch and the
// 768-byte palette.
constexpr size_t kHeader = 128, kPaletteBlock = 1 + 768;
constexpr uint8_t kPaletteMark = 0x0C;

uint16_t Get16(std::span<const uint8_t> file, size_t at) {
  return static_cast<uint16_t>(file[at] | file[at + 1] << 8);
}

bool Refuse(std::string& error, std::string reason) {
  error = std::move(reason);
  return false;
}

}  // namespace

bool DecodePcx(std::span<const uint8_t> file, const ImageLimits& limits, DecodedImage& image,
               std::string& error) {
  if (file.size() < kHeader + kPaletteBlock)
    return Refuse(error, file.size() >= 1 && file[0] != 0x0A
                             ? "not a PCX file"
                             : "truncated: " + std::to_string(file.size()) +
                                   " bytes, fewer than a header and a palette");
  if (file[0] != 0x0A) return Refuse(error, "not a PCX file");
  if (file[2] != 1) return Refuse(error, "not run-length encoded");
  if (file[3] != 8 || file[65] != 1)
    return Refuse(error, std::to_string(file[3]) + " bits per pixel in " +
                             std::to_string(file[65]) +
                             " planes: only 256-colour files (8 bits, one plane) load");
  const uint16_t x_min = Get16(file, 4), y_min = Get16(file, 6);
  const uint16_t x_max = Get16(file, 8), y_max = Get16(file, 10);
  if (x_max < x_min || y_max < y_min)
    return Refuse(error, "the header's window ends before it starts");
  const uint32_t width = uint32_t{x_max} - x_min + 1, height = uint32_t{y_max} - y_min + 1;
  if (width > limits.MaxWidth || height > limits.MaxHeight)
    return Refuse(error, std::to_string(width) + " x " + std::to_string(height) +
                             " pixels: at most " + std::to_string(limits.MaxWidth) + " x " +
                             std::to_string(limits.MaxHeight) + " load");
  const uint16_t line_bytes = Get16(file, 66);
  if (line_bytes < width)
    return Refuse(error, "lines of " + std::to_string(line_bytes) + " bytes hold no " +
                             std::to_string(width) + " pixels");
  if (file[file.size() - kPaletteBlock] != kPaletteMark)
    return Refuse(error, "no 256-colour palette at the end");

  const std::span<const uint8_t> packed =
      file.subspan(kHeader, file.size() - kHeader - kPaletteBlock);
  const uint64_t unpacked = uint64_t{line_bytes} * height;
  // No token gives more than 63 bytes: a stream too short for the picture is
  // refused before its pixels are allocated.
  if (packed.size() * kPcxLongestRun < unpacked)
    return Refuse(error, "truncated: the pixel data is too short for the picture");

  image.Width = static_cast<uint16_t>(width);
  image.Height = static_cast<uint16_t>(height);
  image.Pixels.assign(size_t{width} * height, 0);
  // Runs may go on from one line into the next, so the stream is unpacked
  // as one, and each line's padding past the width dropped.
  size_t at = 0;
  uint64_t produced = 0;
  while (produced < unpacked) {
    if (at >= packed.size())
      return Refuse(
          error, "truncated: the pixel data ends in row " + std::to_string(produced / line_bytes));
    uint8_t value = packed[at++];
    uint32_t count = 1;
    if (value >= kPcxRunMark) {
      if (at >= packed.size()) return Refuse(error, "truncated: a run lacks its value");
      count = value & kPcxLongestRun;
      value = packed[at++];
    }
    for (; count > 0 && produced < unpacked; --count, ++produced) {
      const uint64_t column = produced % line_bytes;
      if (column < width) image.Pixels[produced / line_bytes * width + column] = value;
    }
  }
  std::copy_n(file.end() - 768, 768, image.Palette.begin());
  // The writer records the pixel's shape as 12 dots per inch per unit.
  const uint16_t x_dpi = Get16(file, 12), y_dpi = Get16(file, 14);
  const bool shaped = x_dpi > 0 && y_dpi > 0 && x_dpi % 12 == 0 && y_dpi % 12 == 0;
  image.PerUnitX = shaped ? x_dpi / 12u : 1;
  image.PerUnitY = shaped ? y_dpi / 12u : 1;
  return true;
}

}  // namespace lifebench::formats
