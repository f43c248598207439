#include "lifebench/machine/video/screenshot.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

#include "lifebench/graphics/surface/pcx_runs.h"
#include "lifebench/machine/machine.h"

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
  std::vector<png_bytep> rows(frame.Mode.Height);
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
    palette[i].red = Scale6To8(frame.Dac[i * 3u]);
    palette[i].green = Scale6To8(frame.Dac[i * 3u + 1]);
    palette[i].blue = Scale6To8(frame.Dac[i * 3u + 2]);
  }
  png_set_PLTE(png, info, palette, 256);
  uint32_t per_x, per_y;
  PixelsPerUnit(frame.Mode.Width, frame.Mode.Height, per_x, per_y);
  png_set_pHYs(png, info, per_x, per_y, PNG_RESOLUTION_UNKNOWN);
  for (uint32_t y = 0; y < frame.Mode.Height; ++y)
    rows[y] = const_cast<png_bytep>(&frame.Pixels[size_t{y} * frame.Mode.Width]);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fflush(file.get()) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool WritePcx(const Frame& frame, const std::string& path, std::string& error) {
  uint16_t width = frame.Mode.Width, height = frame.Mode.Height;
  auto line_bytes = static_cast<uint16_t>((width + 1) & ~1);  // PCX lines have even length
  // Each scan line is encoded by the library's own packer, in a block of the
  // machine's memory: the line, then room for its worst case of two bytes each.
  Machine& machine = Machine::Current();
  uint16_t block = machine.Kernel().GlobalAlloc(0, uint32_t{line_bytes} * 3);
  if (block == 0) {
    error = "no memory to encode the PCX image";
    return false;
  }
  std::vector<uint8_t> out(128, 0);
  auto put16 = [&out](size_t at, uint16_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  out[0] = 0x0A;  // PCX
  out[1] = 5;     // version 3.0 with a 256-colour palette
  out[2] = 1;     // run-length encoded
  out[3] = 8;     // bits per pixel
  put16(8, static_cast<uint16_t>(width - 1));
  put16(10, static_cast<uint16_t>(height - 1));
  uint32_t per_x, per_y;
  PixelsPerUnit(width, height, per_x, per_y);
  put16(12, static_cast<uint16_t>(per_x * 12));  // dots per inch in the pixel shape's ratio
  put16(14, static_cast<uint16_t>(per_y * 12));
  out[65] = 1;  // planes
  put16(66, line_bytes);
  put16(68, 1);  // colour palette
  uint8_t* memory = machine.Memory().Host(machine.Kernel().GetSelectorBase(block));
  for (uint32_t y = 0; y < height; ++y) {
    std::memcpy(memory, &frame.Pixels[size_t{y} * width], width);
    if (line_bytes != width) memory[width] = 0;
    uint16_t length = 0;
    graphics::PackPcxRuns(block, 0, block, line_bytes, line_bytes, length);
    out.insert(out.end(), memory + line_bytes, memory + line_bytes + length);
  }
  machine.Kernel().GlobalFree(block);
  out.push_back(0x0C);
  for (uint8_t v : frame.Dac) out.push_back(Scale6To8(v));
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file || std::fwrite(out.data(), 1, out.size(), file.get()) != out.size() ||
      std::fflush(file.get()) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool WriteScreenshot(const Frame& frame, const std::string& path, std::string& error) {
  if (EndsWithPcx(path)) return WritePcx(frame, path, error);
  return WritePng(frame, path, error);
}

}  // namespace machine::video
