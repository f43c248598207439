/*
 * Reads a PNG with libpng's simplified interface: the header comes first and gives the size, then
 * the pixels are converted to RGB into a buffer of that size.
 */
#include "support/png_rgb.h"

#include <png.h>

namespace lifebench::testing_support {

bool ReadPngRgb(const std::string& path, RgbImage& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  out.Rgb.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, out.Rgb.data(), 0, nullptr)) return false;
  out.Width = image.width;
  out.Height = image.height;
  return true;
}

}  // namespace lifebench::testing_support
