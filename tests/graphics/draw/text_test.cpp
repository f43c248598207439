/*
 * Draws strings on boards and on a banked screen and checks each pixel that results. Short strings
 * are compared with pictures typed in by hand, which pin the glyph shapes. Expected builds the
 * picture for clipped positions from the Glyph rows, so those tests check placement and clipping
 * rather than shapes. The remaining tests cover how TextWidth counts characters in well-formed and
 * broken UTF-8, and which characters the font has.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../surface/board_fixture.h"
#include "lifebench/graphics/display/screen_surface.h"
#include "lifebench/graphics/draw/font.h"
#include "support/display_fixture.h"

namespace lifebench {
namespace {

using graphics::Glyph;
using graphics::GlyphRows;
using graphics::Surface;
using testing_support::Pattern;
using testing_support::Picture;
using testing_support::SurfaceTest;
using Rows = std::vector<std::string>;

TEST_F(SurfaceTest, DrawTextSetsTheGlyphPixelsOnly) {
  Surface& s = GuardedBoard(18, 9);
  // Cells are 8 x 8, so H takes columns 1 to 8 and i columns 9 to 16, which leaves a border of one
  // pixel on the 18 x 9 board.
  s.DrawText(1, 1, "Hi", 5);
  EXPECT_EQ(Picture(s), (Rows{
                            "..................",
                            ".5.....5....5.....",
                            ".5.....5..........",
                            ".5.....5...55.....",
                            ".5555555....5.....",
                            ".5.....5....5.....",
                            ".5.....5....5.....",
                            ".5.....5...555....",
                            "..................",
                        }));
  ExpectGuardsIntact();
}

TEST_F(SurfaceTest, DrawTextJoinsBoxDrawingCellsAndBoxesWhatItLacks) {
  Surface& s = GuardedBoard(24, 8);
  // Eight bytes of UTF-8 but three characters, which fill the 24 columns exactly. The lines of the
  // first two cells meet at columns 7 and 8 without a gap.
  s.DrawText(0, 0, "\u2554\u2550\u00e9", 3);  // double corner, double line, a letter it lacks
  EXPECT_EQ(Picture(s), (Rows{
                            "................3333333.",
                            "................3.....3.",
                            "..333333333333333.....3.",
                            "..3.............3.....3.",
                            "..3.3333333333333.....3.",
                            "..3.3...........3.....3.",
                            "..3.3...........3333333.",
                            "..3.3...................",
                        }));
  ExpectGuardsIntact();
}

TEST_F(SurfaceTest, DrawTextLeavesTheBackgroundAsItWas) {
  Surface& s = Board(20, 10);
  Pattern(s);
  const Rows before = Picture(s);
  s.DrawText(2, 1, "#", 0xEE);
  const Rows after = Picture(s);
  const GlyphRows& glyph = Glyph(U'#');
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      // The top bit of a glyph row is its leftmost pixel: x = 4 tests 0x80 >> 2, or 0x20. The
      // range checks must come first, as they keep the row index and the shift within 0 to 7.
      const bool set = x >= 2 && x < 10 && y >= 1 && y < 9 && (glyph[y - 1] & (0x80 >> (x - 2)));
      EXPECT_EQ(after[y][x], set ? 'e' : before[y][x]) << "(" << x << ", " << y << ")";
    }
}

// An independent plot: every set glyph bit placed by plain arithmetic, kept
// where it falls on a width x height board.
Rows Expected(int width, int height, int x, int y, const std::u32string& text) {
  Rows rows(height, std::string(width, '.'));
  for (size_t i = 0; i < text.size(); ++i)
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        // Worked out in long, so a cell that starts past 32767 stays far to the right instead of
        // wrapping back towards the board.
        const long px = x + 8L * static_cast<long>(i) + c, py = y + r;
        if ((Glyph(text[i])[r] & (0x80 >> c)) && px >= 0 && px < width && py >= 0 && py < height)
          rows[py][px] = '7';
      }
  return rows;
}

TEST_F(SurfaceTest, DrawTextClipsForAnyPosition) {
  struct Case {
    int16_t X, Y;
  };
  // Four characters are 32 pixels wide. From -24 only the last cell shows, in columns 0 to 7; from
  // -13 the text runs off both sides of the 16 columns. Rows 12 and -8 and column 16 are the first
  // positions wholly outside.
  const Case cases[] = {{-3, -2},    {7, 3},     {-13, 0},    {9, -7},    {12, 5},
                        {0, 12},     {0, -8},    {-24, 0},    {16, 0},    {32767, 0},
                        {-32768, 0}, {0, 32767}, {0, -32768}, {32760, 2}, {-32768, -32768}};
  const std::u32string text = U"Ag{|";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.X << ", " << c.Y);
    Surface& s = GuardedBoard(16, 12);
    s.DrawText(c.X, c.Y, "Ag{|", 7);
    EXPECT_EQ(Picture(s), Expected(16, 12, c.X, c.Y, text));
  }
  ExpectGuardsIntact();
}

// Cells are placed without 16-bit wrapping: from -32768, the 4097th
// character is the first whose cell reaches column 0.
TEST_F(SurfaceTest, DrawTextPlacesFarCellsWithoutWrapping) {
  Surface& s = GuardedBoard(10, 8);
  s.DrawText(-32768, 0, std::string(4096, 'W') + "I", 7);
  EXPECT_EQ(Picture(s), Expected(10, 8, 0, 0, U"I"));
  s.DrawText(32760, 0, "IIII", 7);  // would wrap to -32768 and on
  EXPECT_EQ(Picture(s), Expected(10, 8, 0, 0, U"I"));
  ExpectGuardsIntact();
}

TEST(TextWidth, CountsEightPixelsPerCharacter) {
  struct Case {
    std::string Text;
    size_t Width;
  };
  // Width is 8 times the number of characters, not bytes: "Life 320x200" has 12, so 96. A byte
  // that is not part of a valid sequence counts as a character of its own, which is why the three
  // surrogate bytes give 24. The last case passes its length, since the literal alone would end at
  // the zero byte.
  const Case cases[] = {
      {"", 0},
      {"Life 320x200", 96},
      {"\u2551 \u2550\u2550", 32},  // 3-byte characters count once
      {"\xff\xfe", 16},             // bytes that begin nothing
      {"\xe2\x95", 16},             // a sequence cut off: each byte a box
      {"\xed\xa0\x80", 24},         // a surrogate is no character
      {"\xc0\xaf", 16},             // nor an overlong '/'
      {"\xf0\x9f\x98\x80", 8},      // one 4-byte character
      {std::string("a\0b", 3), 24},
  };
  for (const Case& c : cases) EXPECT_EQ(Surface::TextWidth(c.Text), c.Width) << c.Text;
}

TEST(Font, CoversAsciiAndTheBoxDrawingSetWithDistinctGlyphs) {
  std::u32string wanted;
  for (char32_t c = U' '; c <= U'~'; ++c) wanted += c;
  wanted += U"─│┌┐└┘├┤┬┴┼═║╔╗╚╝╠╣╦╩╬▀▄█▌▐░▒▓";
  std::set<GlyphRows> seen;
  for (char32_t c : wanted) {
    SCOPED_TRACE(static_cast<uint32_t>(c));
    EXPECT_TRUE(graphics::HasGlyph(c));
    // insert reports false when an equal glyph is already in the set, so two characters that look
    // alike fail here.
    EXPECT_TRUE(seen.insert(Glyph(c)).second) << "the same glyph twice";
    if (c != U' ') {
      EXPECT_NE(Glyph(c), GlyphRows{}) << "a blank glyph";
    }
  }
  EXPECT_FALSE(graphics::HasGlyph(U'\u00e9'));
  EXPECT_FALSE(graphics::HasGlyph(U'\x7f'));
  // A character the font lacks gets the glyph of U+FFFD, and the next check makes sure no covered
  // character shares it.
  EXPECT_EQ(Glyph(U'\u00e9'), Glyph(U'\uFFFD'));
  EXPECT_FALSE(seen.count(Glyph(U'\u00e9'))) << "the missing glyph stands apart";
}

class TextOnScreen : public testing_support::DisplayTest {};

// The banked screen draws text through its own HLine and ends up with the
// pixels a board gets.
TEST_F(TextOnScreen, BankedScreenGetsTheBoardsPixels) {
  Build("vbe1.2");
  graphics::ScreenSurface screen;
  screen.Init();
  // With rows of 640 bytes, 65536 = 102 * 640 + 256, so the first bank ends at column 256 of row
  // 102. Text at y 98 and y 100 crosses that row, while y -4 and y 476 are cut by the top and
  // bottom edges.
  ASSERT_TRUE(screen.InitMode(0x101));  // 640 x 480, 64 KB banks end inside row 102
  Surface board;
  ASSERT_TRUE(board.Allocate(640, 480));
  // The cast gives both list elements the type Surface*, without which the list has no single type
  // to deduce.
  for (Surface* s : {static_cast<Surface*>(&screen), &board})
    for (int16_t y : {int16_t{-4}, int16_t{98}, int16_t{100}, int16_t{476}})
      s->DrawText(-20, y, "\u2554\u2550 LifeBench: 12345 gens \u2550\u2557 ~", 9);
  for (uint32_t y = 0; y < 480; ++y)
    for (uint32_t x = 0; x < 640; ++x)
      ASSERT_EQ(Vram(y * screen.BytesPerRow + x),
                board.GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y)))
          << "(" << x << ", " << y << ")";
  board.Done();
  screen.Done();
}

}  // namespace
}  // namespace lifebench
