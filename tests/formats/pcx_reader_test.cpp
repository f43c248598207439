#include "lifebench/formats/pcx_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "lifebench/formats/pcx_writer.h"

namespace lifebench {
namespace {

using formats::DecodedImage;
using formats::DecodePcx;
using formats::ImageLimits;
using testing::HasSubstr;

std::array<uint8_t, 768> Ramp() {
  std::array<uint8_t, 768> palette;
  std::iota(palette.begin(), palette.end(), uint8_t{0});
  return palette;
}

// The writer's file read back: pixels without the even-length padding, the
// palette, the pixel's shape.
TEST(DecodePcx, ReadsBackWhatTheWriterWrote) {
  std::vector<uint8_t> pixels(5 * 3);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 37 % 256);
  pixels[7] = pixels[8] = pixels[9] = 0xC5;  // a run of a byte that needs a count
  formats::IndexedImage written{5, 3, pixels, Ramp(), 6, 5};
  DecodedImage read;
  std::string error;
  ASSERT_TRUE(DecodePcx(formats::EncodePcx(written), {}, read, error)) << error;
  EXPECT_EQ(read.Width, 5);
  EXPECT_EQ(read.Height, 3);
  EXPECT_EQ(read.Pixels, pixels);
  EXPECT_EQ(read.Palette, Ramp());
  EXPECT_EQ(read.PerUnitX, 6u);
  EXPECT_EQ(read.PerUnitY, 5u);
}

// A file written by hand: a window that does not start at 0, a run that
// goes on into the next line, a run of no bytes, padding past the width.
std::vector<uint8_t> HandMade(const std::vector<uint8_t>& packed) {
  // Sized once and filled in place: GCC 12 at -O2 warns falsely
  // (-Warray-bounds) on a vector grown by insert here.
  const std::array<uint8_t, 768> palette = Ramp();
  std::vector<uint8_t> file(128 + packed.size() + 1 + palette.size(), 0);
  file[0] = 0x0A, file[1] = 5, file[2] = 1, file[3] = 8, file[65] = 1;
  file[4] = 10, file[8] = 12;  // columns 10 to 12: 3 wide
  file[6] = 4, file[10] = 5;   // rows 4 to 5: 2 high
  file[66] = 4;                // 4 bytes a line: one of padding
  auto at = std::copy(packed.begin(), packed.end(), file.begin() + 128);
  *at++ = 0x0C;
  std::copy(palette.begin(), palette.end(), at);
  return file;
}

TEST(DecodePcx, RunsMayCrossLinesAndPaddingIsDropped) {
  // 1, 2, then 9 x 6 (the third pixel, the pad, two pixels of row 2), an
  // empty run, 7 and the last pad byte, then bytes past the picture.
  const std::vector<uint8_t> file = HandMade({1, 2, 0xC4, 9, 0xC0, 0x33, 7, 0, 0xC9, 1});
  DecodedImage read;
  std::string error;
  ASSERT_TRUE(DecodePcx(file, {}, read, error)) << error;
  EXPECT_EQ(read.Width, 3);
  EXPECT_EQ(read.Height, 2);
  EXPECT_EQ(read.Pixels, (std::vector<uint8_t>{1, 2, 9, 9, 9, 7}));
  EXPECT_EQ(read.PerUnitX, 1u) << "no dots per inch: square pixels";
}

TEST(DecodePcx, RefusesWhatItCannotLoadWithAReason) {
  const std::vector<uint8_t> good = HandMade({1, 2, 3, 0, 4, 5, 6, 0});
  struct Case {
    const char* Name;
    std::vector<uint8_t> File;
    const char* Reason;
  };
  auto with = [&good](size_t at, uint8_t value) {
    std::vector<uint8_t> file = good;
    file[at] = value;
    return file;
  };
  std::vector<uint8_t> cut = good;
  cut.erase(cut.begin() + 128 + 3, cut.begin() + 128 + 8);  // half the pixels gone
  std::vector<uint8_t> lone_count = HandMade({1, 2, 3, 0, 4, 5, 6, 0xC2});
  lone_count.erase(lone_count.begin() + 128, lone_count.begin() + 130);
  const Case cases[] = {
      {"empty", {}, "truncated"},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 128), "truncated"},
      {"another format", with(0, 0x89), "not a PCX file"},
      {"not packed", with(2, 0), "not run-length encoded"},
      {"4 bits", with(3, 4), "only 256-colour"},
      {"3 planes", with(65, 3), "only 256-colour"},
      {"window backwards", with(8, 9), "ends before it starts"},
      {"lines too short", with(66, 2), "hold no 3 pixels"},
      {"no palette mark", with(good.size() - 769, 0), "no 256-colour palette"},
      {"pixels cut short", cut, "truncated"},
      {"a count without its value", lone_count, "truncated"},
  };
  for (const Case& c : cases) {
    DecodedImage read;
    std::string error;
    EXPECT_FALSE(DecodePcx(c.File, {}, read, error)) << c.Name;
    EXPECT_THAT(error, HasSubstr(c.Reason)) << c.Name;
  }
}

// A header that claims 1201 rows, or a huge picture from a few bytes, is
// refused before any pixel memory is taken.
TEST(DecodePcx, RefusesPicturesPastTheLimitsOrTheData) {
  std::vector<uint8_t> tall = HandMade(std::vector<uint8_t>(1201 * 4, 1));
  tall[10] = static_cast<uint8_t>((4 + 1200) & 0xFF);
  tall[11] = static_cast<uint8_t>((4 + 1200) >> 8);
  DecodedImage read;
  std::string error;
  EXPECT_FALSE(DecodePcx(tall, ImageLimits{65535, 1200}, read, error));
  EXPECT_THAT(error, HasSubstr("3 x 1201 pixels: at most 65535 x 1200"));
  EXPECT_TRUE(read.Pixels.empty());
  EXPECT_TRUE(DecodePcx(tall, ImageLimits{65535, 1201}, read, error)) << error;

  std::vector<uint8_t> huge = HandMade({0xFF, 1});
  huge[8] = huge[9] = huge[10] = huge[11] = 0xFF;
  huge[66] = huge[67] = 0xFF;
  EXPECT_FALSE(DecodePcx(huge, {}, read, error));
  EXPECT_THAT(error, HasSubstr("too short for the picture"));
}

}  // namespace
}  // namespace lifebench
