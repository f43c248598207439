/*
 * Draws one fixed picture twice, on a screen surface over an emulated display adapter and on a
 * surface of the same size in ordinary memory, and requires both to hold the same pixels. Each
 * parameter picks an adapter profile and a mode, so the same drawing reaches video memory by a
 * different route. Video memory is first compared directly, without the screen's own reading
 * methods; those are checked afterwards against the flat surface, which is the reference
 * throughout.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "lifebench/graphics/display/screen_surface.h"
#include "lifebench/machine/access/cpu.h"
#include "lifebench/pmode/flat_memory.h"
#include "support/display_fixture.h"

namespace lifebench {
namespace {

using graphics::Surface;
using testing_support::DisplayTest;

struct ScreenCase {
  const char* Name;
  const char* Profile;
  uint16_t Mode;
};
// What ctest lists after the test's name: stable from run to run.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.Name; }

class ScreenMatchesFlat : public DisplayTest, public ::testing::WithParamInterface<ScreenCase> {};

// The same drawing on any surface of at least 320 × 200.
void Draw(Surface& s, Surface& pattern, graphics::FlatPointer image, graphics::FlatPointer sprite) {
  s.Clear(3);
  // With 640 bytes per row, row 102 starts at 102 * 640 = 65280, so this line passes offset 65536
  // at column 256 and a banked surface has to change banks in the middle of the row.
  s.HLine(0, s.MaxX, 102, 9);
  // Starts and centres left of or above the surface, here and below, make both surfaces clip.
  s.HLine(-20, 150, 7, 10);
  s.VLine(5, -3, s.MaxY, 11);
  s.Line(0, 0, s.MaxX, s.MaxY, 12);
  s.Line(300, 199, 10, 120, 13);
  s.PutPixel(256, 102, 14);
  s.PutPixel(-1, 4, 15);
  s.PutImage(200, 90, image);
  s.PutSprite(240, 100, sprite);
  s.StretchCopy(10, 130, 89, 189, pattern, 0, 0, 39, 29);
  s.CopyRect(100, 95, pattern, 3, 4, 62, 33);
  s.FillRect(30, 30, 60, 60, 16);
  s.FillCircle(160, 100, 45, 17);
  s.Ellipse(250, 60, 60, 25, 18);
  s.FillEllipse(-10, 180, 70, 30, 19);
  const graphics::Point star[] = {{150, 20}, {180, 120}, {100, 50}, {200, 50}, {120, 120}};
  s.FillAnyPolygon(5, star, graphics::FillRule::EvenOdd, 20);
  const graphics::Point lower[] = {{20, 150}, {300, 170}, {40, 199}, {280, 140}};
  s.FillAnyPolygon(4, lower, graphics::FillRule::NonZero, 21);
  // The fill is bounded by what is already drawn, so it has to follow the shapes. The flips come
  // last because they move the whole picture, which makes the screen read its memory as well as
  // write it.
  s.FloodFill(1, 2, 22);
  s.FlipVertical();
  s.FlipHorizontal();
}

TEST_P(ScreenMatchesFlat, DrawingLeavesVideoMemoryAsOnAFlatSurface) {
  Build(GetParam().Profile);
  graphics::ScreenSurface screen;
  screen.Init();
  ASSERT_TRUE(screen.InitMode(GetParam().Mode));
  uint16_t width = static_cast<uint16_t>(screen.MaxX + 1), height = screen.Height;
  Surface flat, pattern, back;
  ASSERT_TRUE(flat.Allocate(width, height));
  ASSERT_TRUE(pattern.Allocate(64, 64));
  ASSERT_TRUE(back.Allocate(width, height));
  // Values step by 5 per column and 3 per row, modulo 256, so a copy that is off by one pixel
  // shows up. Pixel (63, 63) gives 504, stored as 248.
  for (int16_t y = 0; y < 64; ++y)
    for (int16_t x = 0; x < 64; ++x) pattern.PutPixel(x, y, static_cast<uint8_t>(x * 5 + y * 3));
  uint16_t block = 0;
  pmode::AllocFlat(block, 8192);
  graphics::FlatPointer image{0, block}, sprite{4096, block};
  pattern.GetImage(0, 0, 49, 19, image);
  // A sprite of 3 rows: two runs per row, the second after a gap.
  uint32_t p = 4096 + 8;
  // Row data begins at sprite offset 14, 6 bytes after this word. Each row takes 1 + 2 * (4 + 20)
  // = 49 bytes, so the sprite ends at 4096 + 14 + 147 = 4257, inside the 8192-byte block.
  machine::cpu::Write16(block, p, 6);
  p += 6;
  for (int row = 0; row < 3; ++row) {
    machine::cpu::Write8(block, p++, 2);
    for (int run = 0; run < 2; ++run) {
      machine::cpu::Write16(block, p, static_cast<uint16_t>(run * 7 + row));
      machine::cpu::Write16(block, p + 2, 20);
      p += 4;
      for (int i = 0; i < 20; ++i)
        machine::cpu::Write8(block, p++, static_cast<uint8_t>(100 + i + row));
    }
  }

  Draw(screen, pattern, image, sprite);
  Draw(flat, pattern, image, sprite);
  // The row stride comes from BytesPerRow, not from width, because the adapter decides how far
  // apart rows lie.
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x)
      ASSERT_EQ(Vram(y * screen.BytesPerRow + x),
                flat.GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y)))
          << x << "," << y;

  // Reading back: pixels, images and a whole copy into a flat surface.
  for (auto [x, y] : {std::pair{0, 0}, {256, 102}, {319, 199}, {200, 150}, {-1, 0}})
    EXPECT_EQ(screen.GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y)),
              flat.GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y)));
  back.CopySurface(screen);
  for (uint32_t y = 0; y < height; y += 7)
    for (uint32_t x = 0; x < width; ++x)
      ASSERT_EQ(back.GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y)),
                flat.GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y)))
          << x << "," << y;
  screen.GetImage(190, 95, 290, 110, image);
  // The size is 4 bytes ahead of 101 * 16 pixels, 1620 in all, which stays below the sprite at
  // 4096. The bytes are copied out because the next GetImage writes to the same place.
  std::vector<uint8_t> from_screen(machine::cpu::ReadRange(block, 0, 4 + 101 * 16),
                                   machine::cpu::ReadRange(block, 0, 4 + 101 * 16) + 4 + 101 * 16);
  flat.GetImage(190, 95, 290, 110, image);
  std::vector<uint8_t> from_flat(machine::cpu::ReadRange(block, 0, 4 + 101 * 16),
                                 machine::cpu::ReadRange(block, 0, 4 + 101 * 16) + 4 + 101 * 16);
  EXPECT_EQ(from_screen, from_flat);
  pmode::FreeFlat(block);
  back.Done();
  pattern.Done();
  flat.Done();
  screen.Done();
}

// Mode 0x101 recurs with different profiles because the profile, not the mode number, decides
// between a linear buffer, a bank switch by the adapter's routine and one through the BIOS.
INSTANTIATE_TEST_SUITE_P(EveryWayToVideoMemory, ScreenMatchesFlat,
                         ::testing::Values(ScreenCase{"Mode13h", "vbe2", 0x13},
                                           ScreenCase{"Banked64", "vbe1.2", 0x101},
                                           ScreenCase{"Banked4", "granularity4k", 0x101},
                                           ScreenCase{"WindowBReads", "split-windows", 0x101},
                                           ScreenCase{"BiosWindow", "no-window-function", 0x101},
                                           ScreenCase{"Linear", "vbe2", 0x101},
                                           ScreenCase{"Banked1024x768", "split-windows", 0x105}),
                         [](const auto& param_info) { return std::string(param_info.param.Name); });

}  // namespace
}  // namespace lifebench
