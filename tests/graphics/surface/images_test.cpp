#include <gtest/gtest.h>

#include "board_fixture.h"

namespace lifebench {
namespace {

using testing_support::Pattern;
using testing_support::Picture;
using testing_support::SurfaceTest;

TEST_F(SurfaceTest, GetImageSortsItsCornersAndStoresTheBlock) {
  graphics::Surface& s = Board(8, 9);
  Pattern(s);
  pmode::FlatPointer a = Buffer(64), b = Buffer(64);
  s.GetImage(5, 7, 1, 2, a);
  s.GetImage(1, 2, 5, 7, b);
  std::vector<uint8_t> block = ReadBytes(a, 4 + 30);
  EXPECT_EQ(block, ReadBytes(b, 4 + 30));
  EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 4),
            (std::vector<uint8_t>{5, 0, 6, 0}));
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < 5; ++col)
      ASSERT_EQ(block[4 + 5 * row + col],
                s.GetPixel(static_cast<int16_t>(1 + col), static_cast<int16_t>(2 + row)));
  EXPECT_EQ(ReadBytes(a, 64)[34], 0) << "nothing past the block";
}

TEST_F(SurfaceTest, PutImageRestoresWhatGetImageTook) {
  struct Case {
    int16_t X1, Y1, X2, Y2;
  };
  // Corners either way round; odd and even widths; a single pixel; a
  // whole-width block, whose rows lie back to back.
  const Case cases[] = {{1, 2, 5, 7}, {5, 7, 1, 2}, {0, 0, 3, 0},
                        {2, 3, 2, 3}, {0, 1, 9, 6}, {9, 8, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.X1 << "," << c.Y1 << " " << c.X2 << "," << c.Y2);
    graphics::Surface& s = GuardedBoard(10, 9);
    Pattern(s);
    std::vector<std::string> before = Picture(s);
    pmode::FlatPointer image = Buffer(4 + 90);
    s.GetImage(c.X1, c.Y1, c.X2, c.Y2, image);
    s.Clear(0);
    int16_t left = std::min(c.X1, c.X2), top = std::min(c.Y1, c.Y2);
    s.PutImage(left, top, image);
    std::vector<std::string> after = Picture(s);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 10; ++x) {
        bool inside =
            x >= left && x <= std::max(c.X1, c.X2) && y >= top && y <= std::max(c.Y1, c.Y2);
        ASSERT_EQ(after[y][x], inside ? before[y][x] : '.') << x << "," << y;
      }
  }
  ExpectGuardsIntact();
}

// A whole 320 x 200 board into a block and back onto a cleared board: rows
// back to back, long moves with the block 4 bytes off the board's alignment.
TEST_F(SurfaceTest, WholeBoardImageRoundTrip) {
  graphics::Surface& board = Board(320, 200);
  Pattern(board);
  pmode::FlatPointer image = Buffer(4 + 64000);
  board.GetImage(319, 199, 0, 0, image);
  std::vector<uint8_t> block = ReadBytes(image, 4 + 64000);
  const uint8_t* pixels = machine::cpu::ReadRange(board.Selector, 0, 64000);
  EXPECT_TRUE(std::equal(pixels, pixels + 64000, block.begin() + 4));
  graphics::Surface& copy = Board(320, 200);
  copy.PutImage(0, 0, image);
  EXPECT_EQ(Picture(copy), Picture(board));
}

TEST_F(SurfaceTest, PutImageAtAnotherPlaceAndFromAnOffset) {
  graphics::Surface& s = GuardedBoard(6, 4);
  // A 3 x 2 block 5 bytes into its buffer.
  pmode::FlatPointer image = Buffer({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 2, 0, 1, 2, 3, 4, 5, 6});
  image.Offset = 5;
  s.PutImage(2, 1, image);
  EXPECT_EQ(Picture(s), (std::vector<std::string>{"......", "..123.", "..456.", "......"}));
  ExpectGuardsIntact();
}

// An 8-byte header, the row table (its first entry is its size), then per
// row a RunCount and runs of Skip, Count, pixels.
std::vector<uint8_t> Sprite(std::vector<std::vector<std::vector<uint8_t>>> rows) {
  std::vector<uint8_t> bytes(8, 0x77);
  auto word = [&](size_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  };
  for (size_t i = 0; i < rows.size(); ++i) word(i == 0 ? 2 * rows.size() : 0xBEEF);
  for (const auto& runs : rows) {
    bytes.push_back(static_cast<uint8_t>(runs.size()));
    for (const auto& run : runs) {  // run[0] is Skip, the rest are pixels
      word(run[0]);
      word(run.size() - 1);
      bytes.insert(bytes.end(), run.begin() + 1, run.end());
    }
  }
  return bytes;
}

TEST_F(SurfaceTest, PutSpriteLeavesGapsAndEmptyRowsAlone) {
  graphics::Surface& s = GuardedBoard(8, 4);
  s.Clear(9);
  pmode::FlatPointer sprite = Buffer(Sprite({
      {{1, 1, 2}, {2, 3}},         // skip 1, two pixels, skip 2, one pixel
      {},                          // RunCount 0
      {{0, 4, 5, 6, 7, 8, 1, 2}},  // a whole row from the first column
      {{7, 3}, {0}},               // the last column, then an empty run
  }));
  s.PutSprite(0, 0, sprite);
  EXPECT_EQ(Picture(s), (std::vector<std::string>{"91299399", "99999999", "45678129", "99999993"}));
  ExpectGuardsIntact();
}

TEST_F(SurfaceTest, PutSpriteWithNoRowsDrawsNothing) {
  graphics::Surface& s = GuardedBoard(4, 2);
  pmode::FlatPointer sprite = Buffer({1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 1, 0, 4, 0, 9});
  s.PutSprite(0, 0, sprite);
  EXPECT_EQ(Picture(s), (std::vector<std::string>{"....", "...."}));
  ExpectGuardsIntact();
}

// A sprite whose records run past the end of its buffer is read through the
// buffer's selector: the read faults instead of reaching other memory.
TEST_F(SurfaceTest, PutSpritePastTheEndOfItsBufferFaults) {
  graphics::Surface& s = GuardedBoard(8, 2);
  std::vector<uint8_t> bytes = Sprite({{{0, 1, 2, 3, 4}}, {{0, 5, 6}}});
  bytes.resize(bytes.size() - 1);
  pmode::FlatPointer sprite = Buffer(bytes);
  EXPECT_THROW(s.PutSprite(0, 0, sprite), machine::ProtectionFault);
  EXPECT_EQ(Picture(s)[0], "1234....");
  ExpectGuardsIntact();
}

}  // namespace
}  // namespace lifebench
