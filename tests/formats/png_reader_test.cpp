/*
 * Checks DecodePng against two sources of files: the project's own EncodePng for the round trip,
 * and WritePng, which drives libpng directly to make kinds of PNG the reader must unpack or
 * refuse. Each test decodes from memory into a DecodedImage and an error string. Successful cases
 * compare pixels, palette and shape, and refused ones look for a part of the reason in the error.
 */
#include "lifebench/formats/png_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "lifebench/formats/png_writer.h"

namespace lifebench {
namespace {

using formats::DecodedImage;
using formats::DecodePng;
using formats::ImageLimits;
using testing::HasSubstr;

// The write callback handed to png_set_write_fn. libpng calls it many times for one file, so it
// appends; the io pointer is the vector that WritePng returns.
void Append(png_structp png, png_bytep data, size_t size) {
  auto* file = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  file->insert(file->end(), data, data + size);
}

// A PNG of any kind libpng writes: `rows` as packed bytes, and `entries`
// palette entries (grey ramps) for a paletted one.
std::vector<uint8_t> WritePng(uint32_t width, uint32_t height, int colour_type, int depth,
                              const std::vector<std::vector<uint8_t>>& rows, int entries = 0,
                              int interlace = PNG_INTERLACE_NONE) {
  std::vector<uint8_t> file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    ADD_FAILURE() << "libpng could not write the test file";
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &file, Append, nullptr);
  png_set_IHDR(png, info, width, height, depth, colour_type, interlace,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette(entries);
  for (int i = 0; i < entries; ++i) {
    // Entry i is (i * 7, 255 - i * 7, i) in bytes, so entry 5 is (35, 220, 5). The first two wrap
    // from entry 37 on, but the third keeps all entries distinct.
    const auto v = static_cast<png_byte>(i * 7);
    palette[i] = {v, static_cast<png_byte>(255 - v), static_cast<png_byte>(i)};
  }
  if (entries > 0) png_set_PLTE(png, info, palette.data(), entries);
  png_write_info(png, info);
  // With this set, libpng picks the pixels of each pass out of full-width rows by itself, so the
  // caller has to supply all the rows again for each of the seven passes.
  if (interlace != PNG_INTERLACE_NONE) png_set_interlace_handling(png);
  for (const auto& row : rows) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return file;
}

TEST(DecodePng, ReadsBackWhatTheWriterWrote) {
  std::vector<uint8_t> pixels(7 * 4);
  // Runs from 255 down to 12 without wrapping: 28 different values, so a swapped or shifted pixel
  // cannot go unnoticed.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(255 - i * 9);
  formats::IndexedImage written{7, 4, pixels, {}, 6, 5};
  for (size_t i = 0; i < 768; ++i) written.Palette[i] = static_cast<uint8_t>(i * 5);
  std::vector<uint8_t> file;
  ASSERT_TRUE(formats::EncodePng(written, file));
  DecodedImage read;
  std::string error;
  ASSERT_TRUE(DecodePng(file, {}, read, error)) << error;
  EXPECT_EQ(read.Width, 7);
  EXPECT_EQ(read.Height, 4);
  EXPECT_EQ(read.Pixels, pixels);
  EXPECT_EQ(read.Palette, written.Palette);
  EXPECT_EQ(read.PerUnitX, 6u);
  EXPECT_EQ(read.PerUnitY, 5u);
}

// Fewer bits an index, interlacing and a short palette all come out as one
// byte a pixel; the entries the file leaves out are black.
TEST(DecodePng, UnpacksSmallIndicesAndInterlacedRows) {
  // 4 bits an index, 3 x 2: 1 2 3 / 4 5 0
  const std::vector<uint8_t> file =
      WritePng(3, 2, PNG_COLOR_TYPE_PALETTE, 4, {{0x12, 0x30}, {0x45, 0x00}}, 6);
  DecodedImage read;
  std::string error;
  ASSERT_TRUE(DecodePng(file, {}, read, error)) << error;
  EXPECT_EQ(read.Pixels, (std::vector<uint8_t>{1, 2, 3, 4, 5, 0}));
  EXPECT_EQ(read.Palette[5 * 3], 35);
  // WritePng's formula would give 213 for the green of entry 6, so a 0 here can only be the fill.
  EXPECT_EQ(read.Palette[6 * 3 + 1], 0) << "past the file's six entries";

  // Nine is one more than the 8 x 8 tile of Adam7, so the passes also end in partly filled tiles.
  // The values x * 9 + y use each index from 0 to 80 once, which is why the palette needs 81
  // entries.
  std::vector<std::vector<uint8_t>> rows(9, std::vector<uint8_t>(9));
  std::vector<uint8_t> expected;
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) expected.push_back(rows[y][x] = static_cast<uint8_t>(x * 9 + y));
  // png_write_row takes each row once per pass when interlaced.
  std::vector<std::vector<uint8_t>> passes;
  for (int pass = 0; pass < 7; ++pass) passes.insert(passes.end(), rows.begin(), rows.end());
  const std::vector<uint8_t> interlaced =
      WritePng(9, 9, PNG_COLOR_TYPE_PALETTE, 8, passes, 81, PNG_INTERLACE_ADAM7);
  ASSERT_TRUE(DecodePng(interlaced, {}, read, error)) << error;
  EXPECT_EQ(read.Pixels, expected);
}

TEST(DecodePng, RefusesWhatItCannotLoadWithAReason) {
  const std::vector<uint8_t> paletted =
      WritePng(4, 2, PNG_COLOR_TYPE_PALETTE, 8, {{0, 1, 2, 3}, {3, 2, 1, 0}}, 4);
  struct Case {
    const char* Name;
    std::vector<uint8_t> File;
    const char* Reason;
  };
  // Dropping 30 bytes takes off the 12-byte IEND chunk and part of the pixel data before it. The
  // first 8 bytes alone are the PNG signature, so that file passes as a PNG and fails only when
  // its chunks are read.
  const Case cases[] = {
      {"empty", {}, "not a PNG file"},
      {"another format", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, "not a PNG file"},
      {"truecolour", WritePng(2, 1, PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3, 4, 5, 6}}), "truecolour"},
      {"truecolour with alpha", WritePng(1, 1, PNG_COLOR_TYPE_RGBA, 8, {{1, 2, 3, 4}}),
       "truecolour"},
      {"greyscale", WritePng(2, 1, PNG_COLOR_TYPE_GRAY, 8, {{1, 2}}), "greyscale"},
      {"cut off", std::vector<uint8_t>(paletted.begin(), paletted.end() - 30), "damaged"},
      {"signature only", std::vector<uint8_t>(paletted.begin(), paletted.begin() + 8), "damaged"},
      {"index past the palette", WritePng(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {{1, 5}}, 2),
       "colour 5 past the palette's 2 entries"},
  };
  for (const Case& c : cases) {
    DecodedImage read;
    std::string error;
    EXPECT_FALSE(DecodePng(c.File, {}, read, error)) << c.Name;
    EXPECT_THAT(error, HasSubstr(c.Reason)) << c.Name;
  }
  std::vector<uint8_t> damaged = paletted;
  // Flipping all bits changes the byte whatever it holds, which writing a fixed value would not
  // guarantee.
  damaged[damaged.size() / 2] ^= 0xFF;  // a chunk's CRC no longer matches
  DecodedImage read;
  std::string error;
  EXPECT_FALSE(DecodePng(damaged, {}, read, error));
  EXPECT_THAT(error, HasSubstr("damaged"));
}

TEST(DecodePng, RefusesPicturesPastTheLimitsBeforeReadingThem) {
  const std::vector<uint8_t> tall =
      WritePng(1, 1201, PNG_COLOR_TYPE_PALETTE, 8, std::vector<std::vector<uint8_t>>(1201, {0}), 1);
  DecodedImage read;
  std::string error;
  EXPECT_FALSE(DecodePng(tall, ImageLimits{65535, 1200}, read, error));
  EXPECT_THAT(error, HasSubstr("1 x 1201 pixels: at most 65535 x 1200"));
  // The same file passes once the limit equals its height: the limit is inclusive, and nothing
  // else about the file was the cause of the refusal.
  EXPECT_TRUE(DecodePng(tall, ImageLimits{65535, 1201}, read, error)) << error;
}

}  // namespace
}  // namespace lifebench
