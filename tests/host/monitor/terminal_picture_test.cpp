#include "lifebench/host/monitor/terminal_picture.h"

#include <gtest/gtest.h>

#include <functional>

namespace lifebench::host::monitor {
namespace {

// A 6-bit DAC with the given entries; the rest black.
machine::video::Frame MakeFrame(uint16_t width, uint16_t height,
                                std::initializer_list<std::array<uint8_t, 3>> colours,
                                const std::function<uint8_t(int, int)>& pixel) {
  machine::video::Frame frame;
  frame.Mode.Graphics = true;
  frame.Mode.Width = width;
  frame.Mode.Height = height;
  frame.Mode.BytesPerRow = width;
  int i = 0;
  for (const auto& c : colours) {
    for (int k = 0; k < 3; ++k) frame.Dac[i * 3 + k] = c[k];
    ++i;
  }
  frame.Pixels.resize(size_t{width} * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) frame.Pixels[size_t(y) * width + x] = pixel(x, y);
  return frame;
}

// Whether the braille cell covering dot (x, y) has that dot raised.
bool DotRaised(const CellPicture& picture, int x, int y) {
  static constexpr uint8_t kBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
  const Cell& cell = picture.Cells[size_t(y / 4) * picture.Columns + x / 2];
  return ((cell.Glyph - U'\u2800') & kBit[y % 4][x % 2]) != 0;
}

constexpr std::array<uint8_t, 3> kBlack{0, 0, 0}, kCyan{0, 63, 63}, kRed{63, 0, 0}, kBlue{0, 0, 63},
    kGreen{0, 63, 0};

TEST(TerminalPicture, TwoColours320x200FillBraille160x50AtOneToOne) {
  auto pattern = [](int x, int y) { return uint8_t((x * 7 + y * 3) % 5 == 0 || x == 319); };
  machine::video::Frame frame = MakeFrame(320, 200, {kBlack, kCyan}, pattern);
  CellPicture picture = LayOutPicture(frame, 160, 50, TerminalColours::kTrueColour);
  ASSERT_EQ(picture.Columns, 160);
  ASSERT_EQ(picture.Rows, 50);
  EXPECT_EQ(picture.Scale, 1);
  EXPECT_EQ(picture.Status, "");  // no row left for it
  for (const Cell& cell : picture.Cells) {
    EXPECT_GE(cell.Glyph, U'\u2800');
    EXPECT_LE(cell.Glyph, U'\u28FF');
    EXPECT_EQ(cell.Foreground, 0x00FFFFu);
    EXPECT_EQ(cell.Background, 0x000000u);
  }
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      ASSERT_EQ(DotRaised(picture, x, y), pattern(x, y) != 0) << x << "," << y;
}

TEST(TerminalPicture, ShrinkingKeepsEverySetPixelAndSaysTheScale) {
  // Isolated set pixels of colour 5 (red) on a background of index 0, some at
  // the edges and the last row and column.
  const std::pair<int, int> lit[] = {{0, 0}, {319, 199}, {1, 198}, {158, 77}, {200, 3}, {5, 100}};
  auto pixel = [&](int x, int y) {
    for (auto [lx, ly] : lit)
      if (lx == x && ly == y) return uint8_t{5};
    return uint8_t{0};
  };
  machine::video::Frame frame =
      MakeFrame(320, 200, {kBlack, kBlack, kBlack, kBlack, kBlack, kRed}, pixel);
  CellPicture picture = LayOutPicture(frame, 80, 24, TerminalColours::kPalette256);
  // 80 × 23 cells hold 160 × 92 dots: 1:2 is too tall, 1:3 fits.
  EXPECT_EQ(picture.Scale, 3);
  EXPECT_EQ(picture.Columns, 54);
  EXPECT_EQ(picture.Rows, 17);
  EXPECT_EQ(picture.Status, "320\u00d7200 at 1:3");
  int raised = 0;
  for (int y = 0; y < picture.Rows * 4; ++y)
    for (int x = 0; x < picture.Columns * 2; ++x) raised += DotRaised(picture, x, y);
  EXPECT_EQ(raised, 6);
  for (auto [x, y] : lit) EXPECT_TRUE(DotRaised(picture, x / 3, y / 3)) << x << "," << y;
  EXPECT_EQ(picture.Cells[0].Foreground, 196u);  // red in the 256-colour cube
  EXPECT_EQ(picture.Cells[0].Background, 16u);
}

TEST(TerminalPicture, TheBackgroundIsTheMostFrequentColour) {
  // Mostly cyan with black dots: the black pixels are the ones drawn.
  machine::video::Frame frame =
      MakeFrame(4, 4, {kBlack, kCyan}, [](int x, int y) { return uint8_t(!(x == 1 && y == 2)); });
  CellPicture picture = LayOutPicture(frame, 80, 24, TerminalColours::kTrueColour);
  ASSERT_EQ(picture.Columns, 2);
  EXPECT_EQ(picture.Cells[0].Glyph, U'\u2800' + 0x20);  // dot 6: right column, third row
  EXPECT_EQ(picture.Cells[0].Background, 0x00FFFFu);
  EXPECT_EQ(picture.Cells[1].Glyph, U'\u2800');
}

TEST(TerminalPicture, MoreColoursUseHalfBlocksLowerPixelInFront) {
  // Rows alternate red / blue, one green pixel.
  auto pixel = [](int x, int y) { return uint8_t(x == 2 && y == 1 ? 3 : y % 2 == 0 ? 1 : 2); };
  machine::video::Frame frame = MakeFrame(4, 4, {kBlack, kRed, kBlue, kGreen}, pixel);
  CellPicture picture = LayOutPicture(frame, 80, 24, TerminalColours::kTrueColour);
  ASSERT_EQ(picture.Columns, 4);
  ASSERT_EQ(picture.Rows, 2);
  EXPECT_EQ(picture.Status, "4\u00d74 at 1:1");
  for (const Cell& cell : picture.Cells) {
    EXPECT_EQ(cell.Glyph, U'\u2584');
    EXPECT_EQ(cell.Background, 0xFF0000u);
  }
  EXPECT_EQ(picture.Cells[2].Foreground, 0x00FF00u);
  EXPECT_EQ(picture.Cells[1].Foreground, 0x0000FFu);
}

TEST(TerminalPicture, ShrunkHalfBlocksTakeTheCommonestColourBesideTheBackground) {
  // 40 × 8 of background (index 0) except a 2 × 2 block at (0, 0) of one
  // background, two blue and one red pixel, and a lone red pixel at (39, 7).
  auto pixel = [](int x, int y) -> uint8_t {
    if (x < 2 && y < 2) return x + y == 0 ? 0 : x == 1 && y == 1 ? 1 : 2;
    if (x == 39 && y == 7) return 1;
    if (x >= 20 && y < 4) return 3;  // green, so there are more than two colours
    return 0;
  };
  machine::video::Frame frame = MakeFrame(40, 8, {kBlack, kRed, kBlue, kGreen}, pixel);
  CellPicture picture = LayOutPicture(frame, 20, 3, TerminalColours::kTrueColour);
  ASSERT_EQ(picture.Scale, 2);
  ASSERT_EQ(picture.Columns, 20);
  ASSERT_EQ(picture.Rows, 2);
  EXPECT_EQ(picture.Status, "40\u00d78 at 1:2");
  EXPECT_EQ(picture.Cells[0].Background, 0x0000FFu);  // upper block (0, 0): blue
  EXPECT_EQ(picture.Cells[0].Foreground, 0x000000u);
  EXPECT_EQ(picture.Cells[20 + 19].Foreground, 0xFF0000u);  // the lone red pixel survives
  EXPECT_EQ(picture.Cells[10].Background, 0x00FF00u);
}

TEST(TerminalPicture, TinyTerminalsStillGetAPicture) {
  machine::video::Frame frame =
      MakeFrame(320, 200, {kBlack, kCyan}, [](int x, int) { return uint8_t(x == 7); });
  for (auto [columns, rows] : {std::pair{1, 1}, {2, 1}, {1, 3}, {10, 2}}) {
    CellPicture picture = LayOutPicture(frame, columns, rows, TerminalColours::kAnsi16);
    EXPECT_GE(picture.Columns, 1);
    EXPECT_LE(picture.Columns, columns);
    EXPECT_LE(picture.Rows + (picture.Status.empty() ? 0 : 1), rows);
    EXPECT_NE(picture.Cells[0].Glyph, U'\u2800') << columns << "x" << rows;
  }
  EXPECT_TRUE(LayOutPicture(frame, 0, 24, TerminalColours::kAnsi16).Cells.empty());
  EXPECT_TRUE(
      LayOutPicture(machine::video::Frame{}, 80, 24, TerminalColours::kAnsi16).Cells.empty());
}

// The window's shrink of a picture larger than the desktop: each 2 x 2 block
// one pixel, a lone set pixel of two colours never lost, a block of many
// colours its most frequent one other than the background.
TEST(ShrinkPicture, HalvesWithoutLosingAPixel) {
  struct Case {
    const char* Name;
    std::function<uint8_t(int, int)> Pixel;
    std::vector<uint32_t> Expected;  // 3 x 2, from a 5 x 3 frame
  } cases[] = {
      {"TwoColours",
       [](int x, int y) { return uint8_t(x == 3 && y == 2); },
       {0, 0, 0, 0, 0x00FFFF, 0}},
      {"ManyColours",
       [](int x, int y) {
         return uint8_t(y == 0 ? (x < 2 ? 2 : 0) : (x == 4 ? 3 : x == 0 ? 1 : 0));
       },
       {0xFF0000, 0, 0x0000FF, 0x00FFFF, 0, 0x0000FF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    machine::video::Frame frame = MakeFrame(5, 3, {kBlack, kCyan, kRed, kBlue}, c.Pixel);
    int width = 0, height = 0;
    EXPECT_EQ(ShrinkPicture(frame, 2, width, height), c.Expected);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
  }
}

}  // namespace
}  // namespace lifebench::host::monitor
