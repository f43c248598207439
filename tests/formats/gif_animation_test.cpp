/*
 * Feeds GifAnimation pictures with their times, then decodes the finished file and checks each
 * frame's box, delay, colour table and the picture on show. A test changes one Picture between
 * calls to Add and hands it over through Image; Rgb gives the colours the decoder must show at
 * that point. Finish takes the end time, which closes the last frame.
 */
#include "lifebench/formats/gif_animation.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/gif_decoder.h"

namespace lifebench::formats {
namespace {

using testing_support::Decode;
using testing_support::Decoded;

// A picture of `width` × `height` and its palette; pixels as RGB.
struct Picture {
  std::vector<uint8_t> Pixels;
  std::array<uint8_t, 768> Palette{};
  uint16_t Width, Height;
  Picture(uint16_t w, uint16_t h) : Pixels(size_t(w) * h, 0), Width(w), Height(h) {
    // Entry i is (i, 0, 7), so no two indices share a colour and a wrong index shows up as a wrong
    // RGB value.
    for (int i = 0; i < 256; ++i) Palette[i * 3] = static_cast<uint8_t>(i), Palette[i * 3 + 2] = 7;
  }
  IndexedImage Image() const { return {Width, Height, Pixels, Palette, 1, 1}; }
  std::vector<uint8_t> Rgb() const {
    std::vector<uint8_t> rgb;
    for (uint8_t v : Pixels)
      for (int k = 0; k < 3; ++k) rgb.push_back(Palette[v * 3 + k]);
    return rgb;
  }
};

// Frames start at 100, 104 and 125 and the end is 150, so the delays are 4, 21 and 25; the repeat
// at 110 does not cut the second one short. A table has a power of two entries, enough for the
// highest index in its box: 2 for index 0 or 1, 16 for index 9.
TEST(GifAnimation, FramesHoldTheChangedBoxTheirDelaysAndTheSmallestTable) {
  Picture picture(16, 8);
  GifAnimation gif;
  std::vector<std::vector<uint8_t>> expected;
  ASSERT_TRUE(gif.Add(picture.Image(), 100));
  expected.push_back(picture.Rgb());
  picture.Pixels[3 * 16 + 5] = 1;  // one pixel: a 1 × 1 box
  ASSERT_TRUE(gif.Add(picture.Image(), 104));
  expected.push_back(picture.Rgb());
  ASSERT_TRUE(gif.Add(picture.Image(), 110));  // the same again: no frame
  picture.Pixels[1 * 16 + 2] = 9;              // a box from (2, 1) to (4, 2), colours up to 9
  picture.Pixels[2 * 16 + 4] = 3;
  ASSERT_TRUE(gif.Add(picture.Image(), 125));
  expected.push_back(picture.Rgb());
  std::vector<uint8_t> file;
  ASSERT_TRUE(gif.Finish(150, file));
  EXPECT_EQ(gif.Frames(), 3u);

  Decoded d = Decode(file);
  EXPECT_EQ(d.Width, 16);
  EXPECT_EQ(d.Height, 8);
  EXPECT_EQ(d.GlobalColours, 256);
  EXPECT_TRUE(d.Loops);
  ASSERT_EQ(d.Frames.size(), 3u);
  struct Want {
    int Left, Top, Width, Height, DelayCs, Colours;
  } want[] = {{0, 0, 16, 8, 4, 2}, {5, 3, 1, 1, 21, 2}, {2, 1, 3, 2, 25, 16}};
  for (size_t i = 0; i < 3; ++i) {
    const auto& f = d.Frames[i];
    EXPECT_EQ(f.Left, want[i].Left) << i;
    EXPECT_EQ(f.Top, want[i].Top) << i;
    EXPECT_EQ(f.Width, want[i].Width) << i;
    EXPECT_EQ(f.Height, want[i].Height) << i;
    EXPECT_EQ(f.DelayCs, want[i].DelayCs) << i;
    EXPECT_EQ(f.Colours, want[i].Colours) << i;
    // Shown is the whole 16 x 8 picture, so a small box must also leave the pixels around it
    // alone.
    EXPECT_EQ(f.Shown, expected[i]) << i;
  }
}

TEST(GifAnimation, PicturesSoonerThanTheShortestDelayReplaceTheOneWaiting) {
  Picture picture(4, 4);
  GifAnimation gif;
  gif.Add(picture.Image(), 0);
  picture.Pixels[0] = 5;
  gif.Add(picture.Image(), 1);  // within 2 cs: replaces the first
  picture.Pixels[15] = 6;
  gif.Add(picture.Image(), 2);
  std::vector<uint8_t> file;
  // The picture added at 1 takes over the start at 0, so by 2 it has lasted long enough to become
  // a frame. The third starts and ends at 2, and its delay of 0 is raised to 2.
  ASSERT_TRUE(gif.Finish(2, file));
  Decoded d = Decode(file);
  ASSERT_EQ(d.Frames.size(), 2u);
  EXPECT_EQ(d.Frames[0].DelayCs, 2);
  EXPECT_EQ(d.Frames[1].DelayCs, 2);  // the last frame lasts the shortest delay at least
  picture.Pixels[15] = 0;
  std::vector<uint8_t> first = picture.Rgb();
  EXPECT_EQ(d.Frames[0].Shown, first);
}

TEST(GifAnimation, APaletteChangeRedrawsTheWholePictureInItsColours) {
  Picture picture(8, 2);
  GifAnimation gif;
  gif.Add(picture.Image(), 0);
  // The indices stay as they are, so comparing pixels alone would find nothing changed.
  picture.Palette[0] = 200;  // colour 0 changes: every pixel looks different
  gif.Add(picture.Image(), 10);
  std::vector<uint8_t> file;
  ASSERT_TRUE(gif.Finish(20, file));
  Decoded d = Decode(file);
  ASSERT_EQ(d.Frames.size(), 2u);
  EXPECT_EQ(d.Frames[1].Width, 8);
  EXPECT_EQ(d.Frames[1].Height, 2);
  EXPECT_EQ(d.Frames[1].Shown, picture.Rgb());
}

TEST(GifAnimation, AFrameNeedingTheWholePaletteUsesTheGlobalTable) {
  // After a frame in a small table of its own; under the sanitizers this also
  // shows that the table before is freed.
  Picture picture(4, 4);
  GifAnimation gif;
  gif.Add(picture.Image(), 0);
  picture.Pixels[5] = 255;
  gif.Add(picture.Image(), 10);
  picture.Pixels[6] = 1;
  gif.Add(picture.Image(), 20);
  std::vector<uint8_t> file;
  ASSERT_TRUE(gif.Finish(30, file));
  Decoded d = Decode(file);
  ASSERT_EQ(d.Frames.size(), 3u);
  EXPECT_EQ(d.Frames[0].Colours, 2);
  EXPECT_EQ(d.Frames[1].Colours, 0);  // the global table: the whole palette
  // Only pixel 6 is in this box, so two entries do although the 255 beside it is still on show.
  EXPECT_EQ(d.Frames[2].Colours, 2);
  EXPECT_EQ(d.Frames[2].Shown, picture.Rgb());
}

TEST(GifAnimation, RefusesAnotherSizeAndWritesNothingWithoutPictures) {
  GifAnimation gif;
  std::vector<uint8_t> file;
  EXPECT_FALSE(gif.Finish(0, file));
  // Both have 16 pixels, so the refusal must come from the shape and not from the pixel count.
  Picture a(8, 2), b(2, 8);
  EXPECT_TRUE(gif.Add(a.Image(), 0));
  EXPECT_FALSE(gif.Add(b.Image(), 5));
  ASSERT_TRUE(gif.Finish(10, file));
  EXPECT_EQ(Decode(file).Frames.size(), 1u);
}

}  // namespace
}  // namespace lifebench::formats
