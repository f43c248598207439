// The shared drawing operations draw through the object's own pixel, span and
// line operations, so a ScreenSurface, banked or linear, ends up with the
// same pixels as a flat board given the same figures.
#include <gtest/gtest.h>

#include <string>

#include "lifebench/graphics/display/screen_surface.h"
#include "lifebench/machine/access/cpu.h"
#include "random_figures.h"
#include "support/display_fixture.h"

namespace lifebench {
namespace {

using testing_support::DisplayTest;

class ScreenEquivalence : public DisplayTest {};

TEST_F(ScreenEquivalence, ScreenAndBoardGetTheSamePixels) {
  struct Case {
    const char* Profile;
    uint16_t Mode;
  };
  const Case cases[] = {{"vbe1.2", 0x101},        {"granularity4k", 0x101},
                        {"split-windows", 0x101}, {"no-window-function", 0x101},
                        {"vbe2", 0x101},          {"vbe2", 0x13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Profile << " mode " << std::hex << c.Mode);
    Build(c.Profile);
    graphics::ScreenSurface screen;
    screen.Init();
    ASSERT_TRUE(screen.InitMode(c.Mode));
    // Only mode 0x101 under vbe2 is expected to be linear. The same profile in mode 0x13 is not,
    // so the last case compares a second mode with another geometry.
    ASSERT_EQ(screen.LinearBuffer, std::string(c.Profile) == "vbe2" && c.Mode != 0x13);
    const uint16_t width = static_cast<uint16_t>(screen.MaxX + 1);
    const uint16_t height = static_cast<uint16_t>(screen.MaxY + 1);
    graphics::Surface board;
    ASSERT_TRUE(board.Allocate(width, height));

    // Two generators with one seed, because each Draw advances its own random state. Seed and size
    // must match on both sides, or the figures differ. 330 figures are 30 rounds of the 11 values
    // of k % 11.
    draw_testing::RandomFigures on_screen(42, width, height), on_board(42, width, height);
    on_screen.Draw(screen, 330);
    on_board.Draw(board, 330);

    const uint8_t* pixels = machine::cpu::ReadRange(board.Selector, 0, uint32_t{width} * height);
    int drawn = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // The board is read with its width as the pitch, the screen with BytesPerRow, since a
        // mode's rows may be longer than the visible width. Figure colours run from 1 to 250, so a
        // nonzero byte means a drawn pixel.
        const uint8_t expected = pixels[y * width + x];
        drawn += expected != 0;
        ASSERT_EQ(Vram(static_cast<uint32_t>(y) * screen.BytesPerRow + x), expected)
            << "(" << x << ", " << y << ")";
      }
    // Two blank surfaces would also be equal.
    EXPECT_GT(drawn, width * height / 4) << "the figures cover a fair part of the surface";
    board.Done();
    screen.Done();
  }
}

}  // namespace
}  // namespace lifebench
