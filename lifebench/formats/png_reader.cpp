/*
 * Turns a paletted PNG in memory into one index byte a pixel, a 768-byte palette and a pixel
 * aspect, with libpng decoding. DecodePng checks the signature, reads the header, takes the pixel
 * memory, reads the rows and copies the results out. One Reading holds both the input position and
 * the error message, so it must outlive the read struct. The two steps that parse the file each
 * set their own jump target, and the output image is assigned only after the last check has
 * passed.
 */
#include "lifebench/formats/png_reader.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace lifebench::formats {
namespace {

// libpng reports errors by longjmp: everything between its calls and the
// setjmp below is plain data, and the message is kept here.
struct Reading {
  std::span<const uint8_t> File;
  size_t At = 0;
  char Message[200] = "";
};

void ReadBytes(png_structp png, png_bytep to, size_t count) {
  auto* reading = static_cast<Reading*>(png_get_io_ptr(png));
  // At never passes the file's size, so the subtraction cannot wrap: with 100 bytes and At at 96,
  // a request for 8 finds 4 and fails.
  if (reading->File.size() - reading->At < count) png_error(png, "the file is cut off");
  std::memcpy(to, reading->File.data() + reading->At, count);
  reading->At += count;
}

// libpng requires that an error handler does not return, hence the jump; a message over 199
// characters is cut.
void KeepError(png_structp png, png_const_charp message) {
  auto* reading = static_cast<Reading*>(png_get_error_ptr(png));
  std::snprintf(reading->Message, sizeof reading->Message, "%s", message);
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// What the header says, read before any pixel memory is taken.
struct Header {
  png_uint_32 Width = 0, Height = 0;
  int BitDepth = 0, ColourType = 0;
};

// How reading the header went.
enum Stage { kRead, kNotPaletted, kTooLarge, kFailed };

Stage ReadHeader(png_structp png, png_infop info, Header& header, const ImageLimits& limits) {
  // The jump target is valid only until this function returns, so ReadPixels must set its own.
  if (setjmp(png_jmpbuf(png))) return kFailed;
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  // Fuzzed input rarely carries right checksums: read past them, so that the
  // fuzzer reaches what the chunks hold.
  png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
  png_read_info(png, info);
  png_get_IHDR(png, info, &header.Width, &header.Height, &header.BitDepth, &header.ColourType,
               nullptr, nullptr, nullptr);
  if (header.ColourType != PNG_COLOR_TYPE_PALETTE) return kNotPaletted;
  // Checked here because DecodePng sizes its pixel buffer from these numbers.
  if (header.Width > limits.MaxWidth || header.Height > limits.MaxHeight) return kTooLarge;
  png_set_packing(png);  // 1, 2 and 4 bits an index become one byte each
  png_set_interlace_handling(png);
  // Applies the settings above, so it must follow them and precede the reading of rows.
  png_read_update_info(png, info);
  return kRead;
}

bool ReadPixels(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  // Reads on to the end chunk, so a file cut off after its pixel data fails too.
  png_read_end(png, info);
  return true;
}

bool Refuse(std::string& error, std::string reason) {
  error = std::move(reason);
  return false;
}

}  // namespace

bool DecodePng(std::span<const uint8_t> file, const ImageLimits& limits, DecodedImage& image,
               std::string& error) {
  // The size test comes first because the comparison reads 8 bytes.
  if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0)
    return Refuse(error, "not a PNG file");
  Reading reading{file};
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, KeepError, IgnoreWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return Refuse(error, "no memory to read it");
  }
  png_set_read_fn(png, &reading, ReadBytes);
  Header header;
  const Stage stage = ReadHeader(png, info, header, limits);
  if (stage != kRead) {
    png_destroy_read_struct(&png, &info, nullptr);
    if (stage == kNotPaletted)
      return Refuse(error, header.ColourType & PNG_COLOR_MASK_COLOR
                               ? "a truecolour PNG: only paletted files load"
                               : "a greyscale PNG: only paletted files load");
    if (stage == kTooLarge)
      return Refuse(error, std::to_string(header.Width) + " x " + std::to_string(header.Height) +
                               " pixels: at most " + std::to_string(limits.MaxWidth) + " x " +
                               std::to_string(limits.MaxHeight) + " load");
    return Refuse(error, std::string("damaged: ") + reading.Message);
  }

  std::vector<uint8_t> pixels(size_t{header.Width} * header.Height);
  std::vector<png_bytep> rows(header.Height);
  // Rows lie end to end, one byte a pixel after unpacking: 10 pixels of 1 bit take 2 bytes in the
  // file and 10 here.
  for (png_uint_32 y = 0; y < header.Height; ++y) rows[y] = &pixels[size_t{y} * header.Width];
  const bool read = ReadPixels(png, info, rows.data());
  png_colorp entries = nullptr;
  int count = 0;
  if (read) png_get_PLTE(png, info, &entries, &count);
  png_uint_32 per_x = 1, per_y = 1;
  int unit = 0;
  const bool shaped =
      read && png_get_pHYs(png, info, &per_x, &per_y, &unit) != 0 && per_x > 0 && per_y > 0;
  std::array<uint8_t, 768> palette{};
  // After a failed read count is still 0 and nothing is copied; 16 entries fill bytes 0 to 47.
  for (int i = 0; i < count; ++i) {
    palette[3 * i] = entries[i].red;
    palette[3 * i + 1] = entries[i].green;
    palette[3 * i + 2] = entries[i].blue;
  }
  // The palette entries belong to info, so they had to be copied before this call.
  png_destroy_read_struct(&png, &info, nullptr);
  if (!read) return Refuse(error, std::string("damaged: ") + reading.Message);
  // With 16 entries index 15 passes and 16 is refused.
  const auto past =
      std::find_if(pixels.begin(), pixels.end(), [count](uint8_t index) { return index >= count; });
  if (past != pixels.end())
    return Refuse(error, "a pixel of colour " + std::to_string(*past) + " past the palette's " +
                             std::to_string(count) + " entries");

  image.Width = static_cast<uint16_t>(header.Width);
  image.Height = static_cast<uint16_t>(header.Height);
  image.Pixels = std::move(pixels);
  image.Palette = palette;
  // Only the ratio matters, so the unit is ignored; a missing or zero aspect becomes 1 to 1.
  image.PerUnitX = shaped ? per_x : 1;
  image.PerUnitY = shaped ? per_y : 1;
  return true;
}

}  // namespace lifebench::formats
