/*
 * Encodes an indexed image as an 8-bit paletted PNG in memory. libpng hands its output to Append,
 * which adds it to the caller's vector; a libpng error jumps back into EncodePng, which frees the
 * structs and returns false.
 */
#include "lifebench/formats/png_writer.h"

#include <png.h>

namespace lifebench::formats {
namespace {

void Append(png_structp png, png_bytep data, size_t size) {
  auto* file = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  file->insert(file->end(), data, data + size);
}

void NoFlush(png_structp) {}

}  // namespace

// After a failure during writing, the vector may still hold the bytes appended so far.
bool EncodePng(const IndexedImage& image, std::vector<uint8_t>& file) {
  file.clear();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Built before the setjmp, so that a jump back passes over no constructor.
  std::vector<png_bytep> rows(image.Height);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &file, Append, NoFlush);
  png_set_IHDR(png, info, image.Width, image.Height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[256];
  for (unsigned i = 0; i < 256; ++i)
    palette[i] = {image.Palette[i * 3], image.Palette[i * 3 + 1], image.Palette[i * 3 + 2]};
  png_set_PLTE(png, info, palette, 256);
  png_set_pHYs(png, info, image.PerUnitX, image.PerUnitY, PNG_RESOLUTION_UNKNOWN);
  // libpng takes non-const rows but only reads them here.
  for (size_t y = 0; y < image.Height; ++y)
    rows[y] = const_cast<png_bytep>(&image.Pixels[y * image.Width]);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace lifebench::formats
