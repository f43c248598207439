/*
 * Writes a frame as an 8-bit palette PNG, keeping its pixels as palette indices. WriteScreenshot()
 * turns away .pcx names in any letter case and passes every other name to WritePng(). Failures
 * come back as false with a message in `error`.
 */
#include "machine/video/screenshot.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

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

}  // namespace

// Gives the pixel density for a picture shown at 4:3, in lowest terms: 320x200 gives 960 and 800,
// whose divisor 160 leaves 6:5, while 640x480 gives 1:1.
void PixelsPerUnit(uint16_t width, uint16_t height, uint32_t& per_x, uint32_t& per_y) {
  // A pixel is (4 / width) wide and (3 / height) tall; pixels per unit go the other way.
  uint32_t x = 3u * width, y = 4u * height;
  uint32_t g = std::gcd(x, y);
  per_x = x / g;
  per_y = y / g;
}

bool WritePng(const Frame& frame, const std::string& path, std::string& error) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory for the PNG encoder";
    return false;
  }
  // Built before setjmp(), so that a jump back there does not skip its destructor.
  std::vector<png_bytep> rows(frame.Mode.Height);
  // A libpng error in the calls below jumps back to here, with a nonzero result, instead of
  // returning.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "cannot write " + path;
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, frame.Mode.Width, frame.Mode.Height, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[256];
  for (int i = 0; i < 256; ++i) {
    // The DAC holds three 6-bit components per colour, while a PNG palette takes 8-bit ones.
    palette[i].red = Scale6To8(frame.Dac[i * 3u]);
    palette[i].green = Scale6To8(frame.Dac[i * 3u + 1]);
    palette[i].blue = Scale6To8(frame.Dac[i * 3u + 2]);
  }
  png_set_PLTE(png, info, palette, 256);
  uint32_t per_x, per_y;
  PixelsPerUnit(frame.Mode.Width, frame.Mode.Height, per_x, per_y);
  // The unit is unknown, so only the ratio of the two numbers counts.
  png_set_pHYs(png, info, per_x, per_y, PNG_RESOLUTION_UNKNOWN);
  for (uint32_t y = 0; y < frame.Mode.Height; ++y)
    rows[y] = const_cast<png_bytep>(&frame.Pixels[size_t{y} * frame.Mode.Width]);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The last bytes may still be in the stdio buffer, so a full disk may show only here.
  if (std::fflush(file.get()) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool WriteScreenshot(const Frame& frame, const std::string& path, std::string& error) {
  if (EndsWithPcx(path)) {
    error = "PCX screenshots are not available in this build";
    return false;
  }
  return WritePng(frame, path, error);
}

}  // namespace machine::video
