/*
 * Encodes a captured frame as a PNG or PCX image and writes it to disk. The path is checked first,
 * then the frame becomes an indexed image with an 8-bit palette and a pixel shape, and the encoded
 * bytes go out through an OutputFile.
 */
#include "lifebench/machine/video/screenshot.h"

#include <cctype>
#include <cstring>
#include <numeric>
#include <vector>

#include "lifebench/formats/pcx_writer.h"
#include "lifebench/formats/png_writer.h"
#include "lifebench/machine/output_file.h"

namespace machine::video {
namespace {

// True when the name ends in `suffix` (a dot and lower-case letters), in any case.
bool EndsWith(const std::string& path, const char* suffix) {
  size_t n = std::strlen(suffix);
  // Without this test the subtraction below would wrap for a name shorter than the suffix.
  if (path.size() < n) return false;
  std::string tail = path.substr(path.size() - n);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == suffix;
}

}  // namespace

// For 320 × 200 this gives 960 and 800, whose divisor 160 leaves 6 and 5; 640 × 480 gives 1 and 1.
// The sizes must not both be zero, or the division fails.
void PixelsPerUnit(uint16_t width, uint16_t height, uint32_t& per_x, uint32_t& per_y) {
  // A pixel is (4 / width) wide and (3 / height) tall; pixels per unit go the other way.
  uint32_t x = 3u * width, y = 4u * height;
  uint32_t g = std::gcd(x, y);
  per_x = x / g;
  per_y = y / g;
}

formats::IndexedImage ImageOf(const Frame& frame) {
  formats::IndexedImage image;
  image.Width = frame.Mode.Width;
  image.Height = frame.Mode.Height;
  image.Pixels = frame.Pixels;
  // Runs over single colour components, not whole entries: 63 becomes 255 and 32 becomes 130.
  for (size_t i = 0; i < frame.Dac.size(); ++i) image.Palette[i] = Scale6To8(frame.Dac[i]);
  PixelsPerUnit(frame.Mode.Width, frame.Mode.Height, image.PerUnitX, image.PerUnitY);
  return image;
}

std::string CheckScreenshotPath(const std::string& path) {
  if (!EndsWith(path, ".png") && !EndsWith(path, ".pcx"))
    return path + ": a screenshot is written as .png or .pcx";
  return CheckOutputPath(path);
}

bool WriteScreenshot(const Frame& frame, const std::string& path, std::string& error) {
  // Rejects a bad name before any encoding, and guarantees below that a name not ending in .pcx is
  // a .png.
  if (std::string reason = CheckScreenshotPath(path); !reason.empty()) {
    error = reason;
    return false;
  }
  formats::IndexedImage image = ImageOf(frame);
  std::vector<uint8_t> bytes;
  if (EndsWith(path, ".pcx")) {
    bytes = formats::EncodePcx(image);
  } else if (!formats::EncodePng(image, bytes)) {
    error = "out of memory for the PNG encoder";
    return false;
  }
  OutputFile file;
  // Each step runs only if the one before succeeded, so a failed write is never committed.
  return file.Open(path, error) && file.Write(bytes.data(), bytes.size(), error) &&
         file.Commit(error);
}

}  // namespace machine::video
