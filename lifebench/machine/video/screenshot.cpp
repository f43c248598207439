#include "lifebench/machine/video/screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

#include "lifebench/formats/pcx_writer.h"
#include "lifebench/formats/png_writer.h"

namespace machine::video {
namespace {

bool EndsWithPcx(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".pcx";
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

bool WriteFile(const std::vector<uint8_t>& bytes, const std::string& path, std::string& error) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
      std::fflush(file.get()) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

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
  for (size_t i = 0; i < frame.Dac.size(); ++i) image.Palette[i] = Scale6To8(frame.Dac[i]);
  PixelsPerUnit(frame.Mode.Width, frame.Mode.Height, image.PerUnitX, image.PerUnitY);
  return image;
}

bool WriteScreenshot(const Frame& frame, const std::string& path, std::string& error) {
  formats::IndexedImage image = ImageOf(frame);
  std::vector<uint8_t> bytes;
  if (EndsWithPcx(path)) {
    bytes = formats::EncodePcx(image);
  } else if (!formats::EncodePng(image, bytes)) {
    error = "out of memory for the PNG encoder";
    return false;
  }
  return WriteFile(bytes, path, error);
}

}  // namespace machine::video
