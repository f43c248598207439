/*
 * Tests that the last graphics frame outlives the switch to text mode, or the machine itself, and
 * is written correctly as PNG or PCX. A LastPicture is attached to the machine before a mode is
 * set; the tests then draw, leave graphics mode, and ask it for the frame. WriteScreenshot picks
 * the format from the path's suffix, and the files are read back and compared with the frame's
 * pixels and its 6-bit DAC entries scaled to 8 bits. The order matters: a picture attached after
 * the mode has ended would have no frame to find.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "lifebench/graphics/display/graphics_module.h"
#include "lifebench/graphics/display/screen_surface.h"
#include "lifebench/host/capture/screenshot.h"
#include "lifebench/machine/machine.h"
#include "lifebench/pmode/pmode_module.h"
#include "lifebench/rtl/runtime.h"
#include "support/display_fixture.h"
#include "support/png_rgb.h"

namespace lifebench {
namespace {

using testing_support::DisplayTest;

class Screenshot : public DisplayTest {
 protected:
  // The picture needs the machine that the base fixture provides, so it is attached after the base
  // SetUp and before a test can set a mode.
  void SetUp() override {
    DisplayTest::SetUp();
    picture.emplace(Pc());
  }
  // The screen is closed before the base fixture is torn down. After ShowAndLeave this is a second
  // Done on the same screen.
  void TearDown() override {
    screen.Done();
    for (const std::string& p : paths_) unlink(p.c_str());
    DisplayTest::TearDown();
  }
  // The path is noted before a file exists, so TearDown removes whatever was written even when a
  // test stops early. The process id keeps test processes running side by side from sharing a
  // file.
  std::string Path(const char* suffix) {
    std::string p = testing::TempDir() + "/screenshot_" + std::to_string(getpid()) + suffix;
    paths_.push_back(p);
    return p;
  }
  // Mode 13h with a few rows of every colour, colour 1 made cyan, then text mode.
  void ShowAndLeave() {
    screen.Init();
    ASSERT_TRUE(screen.InitMode(0x13));
    screen.SetPaletteEntry(1, 0, 63, 63);
    // In the upper half the cast wraps at 256, so x = 256 is colour 0 again and each row holds all
    // 256 colours. In the lower half x / 3 == 50 holds for x = 150 to 152, a cyan stripe three
    // pixels wide on colour 0, which gives long runs.
    for (int16_t y = 0; y < 200; ++y)
      for (int16_t x = 0; x < 320; ++x)
        screen.PutPixel(x, y, static_cast<uint8_t>(y < 100 ? x : (x / 3 == 50 ? 1 : 0)));
    screen.Done();
  }
  graphics::ScreenSurface screen;
  std::optional<host::capture::LastPicture> picture;

 private:
  std::vector<std::string> paths_;
};

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

TEST_F(Screenshot, PngHoldsTheLastFrameBeforeTextModeWithItsAspect) {
  ShowAndLeave();
  machine::video::Frame frame = picture->Frame();
  ASSERT_TRUE(frame.Valid());
  EXPECT_FALSE(Pc().Video().Mode().Graphics);
  std::string path = Path(".png"), error;
  ASSERT_TRUE(host::capture::WriteScreenshot(*picture, path, error)) << error;

  testing_support::RgbImage image;
  ASSERT_TRUE(testing_support::ReadPngRgb(path, image));
  ASSERT_EQ(image.Width, 320u);
  ASSERT_EQ(image.Height, 200u);
  const std::vector<uint8_t>& rgb = image.Rgb;
  for (size_t i = 0; i < frame.Pixels.size(); ++i)
    for (int c = 0; c < 3; ++c)
      ASSERT_EQ(rgb[i * 3 + c], host::capture::Scale6To8(frame.Dac[frame.Pixels[i] * 3u + c])) << i;
  // Pixel (151, 150) lies in the stripe, as 151 / 3 = 50. The + 1 picks its green byte, where the
  // DAC's 63 becomes 255.
  EXPECT_EQ(rgb[(150 * 320 + 151) * 3 + 1], 255) << "colour 1 is cyan";

  // pHYs: 320 × 200 on a 4:3 screen has pixels 5 wide to 6 tall.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_read_info(png, info);
  png_uint_32 per_x = 0, per_y = 0;
  int unit = -1;
  ASSERT_TRUE(png_get_pHYs(png, info, &per_x, &per_y, &unit));
  // pHYs counts pixels per unit, the inverse of pixel size, so pixels 5 wide and 6 tall are stored
  // as 6 and 5. Check: 320 * 5 to 200 * 6 is 1600 to 1200, or 4:3.
  EXPECT_EQ(per_x, 6u);
  EXPECT_EQ(per_y, 5u);
  EXPECT_EQ(unit, PNG_RESOLUTION_UNKNOWN);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
}

TEST_F(Screenshot, PcxLinesAreRunLengthPacked) {
  ShowAndLeave();
  machine::video::Frame frame = picture->Frame();
  std::string path = Path(".PCX"), error;
  ASSERT_TRUE(host::capture::WriteScreenshot(*picture, path, error)) << error;
  std::vector<uint8_t> data = ReadFile(path);
  // A 128-byte header comes before the lines, and a marker byte with 256 * 3 palette bytes follows
  // them, 769 in all.
  ASSERT_GT(data.size(), 128u + 769u);
  EXPECT_EQ(data[0], 0x0A);
  EXPECT_EQ(data[3], 8);
  // The header stores the last column and row, not the size, as 16-bit values with the low byte
  // first.
  EXPECT_EQ(data[8] | data[9] << 8, 319);
  EXPECT_EQ(data[10] | data[11] << 8, 199);
  EXPECT_EQ(data[66] | data[67] << 8, 320);
  // Decode: a byte of C0h or more repeats the next byte (its low six bits) times.
  std::vector<uint8_t> pixels;
  size_t at = 128, end = data.size() - 769;
  while (at < end) {
    uint8_t b = data[at++];
    // A pixel of C0h or more cannot stand alone, since it would read as a count: colour 200 has to
    // be stored as C1h C8h, a run of one. The upper half holds such colours, so this path is
    // exercised.
    if (b >= 0xC0)
      pixels.insert(pixels.end(), b & 0x3F, data[at++]);
    else
      pixels.push_back(b);
  }
  EXPECT_EQ(pixels, frame.Pixels);
  EXPECT_EQ(data[end], 0x0C);
  for (size_t i = 0; i < 768; ++i)
    ASSERT_EQ(data[end + 1 + i], host::capture::Scale6To8(frame.Dac[i])) << i;
  // A run holds at most 63 pixels. A lower row of 150 zeros, 3 ones and 167 zeros fits in 3 + 1 +
  // 3 runs, 14 bytes instead of 320, which outweighs the two-byte colours of the upper half.
  EXPECT_LT(data.size(), 128u + 64000u) << "the runs of the lower half make it smaller";
}

// The frame is encoded on the host: a machine that has no memory left for a
// block still gets its screenshot, and the program's heap is not touched.
TEST_F(Screenshot, NeedsNoMemoryOfTheMachine) {
  ShowAndLeave();
  // Set after the picture was shown, so that just the writing has to manage without machine
  // memory.
  Pc().Faults().GlobalAlloc = machine::FaultSwitch::Always();
  size_t heap = Runtime().HeapInUse();
  for (const char* suffix : {".pcx", ".png"}) {
    std::string error;
    EXPECT_TRUE(host::capture::WriteScreenshot(*picture, Path(suffix), error))
        << suffix << ": " << error;
  }
  EXPECT_EQ(Runtime().HeapInUse(), heap);
}

TEST_F(Screenshot, FailsClearlyWithoutAPictureOrAPlaceForIt) {
  std::string error;
  EXPECT_FALSE(host::capture::WriteScreenshot(*picture, Path(".png"), error));
  EXPECT_NE(error.find("no graphics mode"), std::string::npos) << error;
  ShowAndLeave();
  EXPECT_FALSE(host::capture::WriteScreenshot(*picture, "/nonexistent-dir/shot.png", error));
  EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos) << error;
  // Registered through Path although no file is expected, so that a failing run leaves nothing
  // behind.
  std::string bmp = Path(".bmp");
  EXPECT_FALSE(host::capture::WriteScreenshot(*picture, bmp, error));
  EXPECT_NE(error.find(".png or .pcx"), std::string::npos) << error;
  EXPECT_NE(access(bmp.c_str(), F_OK), 0) << "nothing written for a kind not made here";
}

// A picture still on the screen when the machine goes is the one kept.
TEST(LastPicture, KeepsThePictureOnTheScreenWhenTheMachineGoes) {
  // Held in optionals so that the test can destroy the runtime and then the machine it was built
  // on, while the picture lives on.
  std::optional<machine::Machine> pc(std::in_place);
  std::optional<rtl::RuntimeSystem> runtime(std::in_place, *pc);
  host::capture::LastPicture picture(*pc);
  pmode::Startup();
  graphics::Startup();
  {
    graphics::ScreenSurface screen;
    screen.Init();
    ASSERT_TRUE(screen.InitMode(0x13));
    // No Done follows, so the test itself does not go back to text mode before the shutdown below.
    screen.PutPixel(1, 2, 9);
  }
  runtime->RunExitProcedures();
  runtime.reset();
  pc.reset();
  machine::video::Frame frame = picture.Frame();
  ASSERT_TRUE(frame.Valid());
  EXPECT_EQ(frame.Pixels[2 * 320 + 1], 9);
}

}  // namespace
}  // namespace lifebench
