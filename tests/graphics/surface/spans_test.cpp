#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "board_fixture.h"
#include "lifebench/graphics/surface/flat_access.h"

namespace lifebench {
namespace {

using testing_support::Picture;
using testing_support::SurfaceTest;

struct SpanCase {
  int16_t A, B, Across;  // the two ends along the span and the row (or column)
  const char* Expected;  // the 8 pixels of that row (or column) afterwards
};

// Every edge on an 8 x 3 board: sorted ends, negative and far coordinates.
const SpanCase kSpanCases[] = {
    {2, 5, 1, "..xxxx.."},   {5, 2, 1, "..xxxx.."},   {-5, 3, 1, "xxxx...."},
    {-5, -1, 1, "........"}, {6, 400, 1, "......xx"}, {8, 400, 1, "........"},
    {-3, 20, 1, "xxxxxxxx"}, {0, 0, 1, "x......."},   {7, 7, 1, ".......x"},
    {0, 7, -1, "........"},  {0, 7, 3, "........"},   {-32768, 32767, 1, "xxxxxxxx"},
};

std::string Slice(const std::vector<std::string>& picture, int across, bool rows) {
  std::string s;
  if (rows) return picture[across];
  for (const std::string& row : picture) s += row[across];
  return s;
}

TEST_F(SurfaceTest, HLineClipsAtEveryEdge) {
  for (const SpanCase& c : kSpanCases) {
    SCOPED_TRACE(::testing::Message() << c.A << ".." << c.B << " row " << c.Across);
    graphics::Surface& s = GuardedBoard(8, 3);
    // Both ends are inclusive and come in either order. -32768 to 32767 covers 65536 pixels, one
    // more than a 16-bit count holds, and must still fill the row.
    s.HLine(c.A, c.B, c.Across, 1);
    std::vector<std::string> picture = Picture(s);
    std::string expected = c.Expected;
    for (char& ch : expected) ch = ch == 'x' ? '1' : '.';
    // When the row lies off the board, row 1 stands in for it, and the whole-board count below
    // shows that no other row was drawn.
    int row = c.Across >= 0 && c.Across < 3 ? c.Across : 1;
    EXPECT_EQ(Slice(picture, row, true), expected);
    int set = 0;
    for (const auto& r : picture) set += static_cast<int>(std::count(r.begin(), r.end(), '1'));
    EXPECT_EQ(set, std::count(expected.begin(), expected.end(), '1'));
  }
  ExpectGuardsIntact();
}

TEST_F(SurfaceTest, VLineClipsAtEveryEdge) {
  for (const SpanCase& c : kSpanCases) {
    SCOPED_TRACE(::testing::Message() << c.A << ".." << c.B << " column " << c.Across);
    graphics::Surface& s = GuardedBoard(3, 8);
    // VLine takes its column before the two ends, HLine its row after them.
    s.VLine(c.Across, c.A, c.B, 1);
    std::vector<std::string> picture = Picture(s);
    std::string expected = c.Expected;
    for (char& ch : expected) ch = ch == 'x' ? '1' : '.';
    int column = c.Across >= 0 && c.Across < 3 ? c.Across : 1;
    EXPECT_EQ(Slice(picture, column, false), expected);
    int set = 0;
    for (const auto& r : picture) set += static_cast<int>(std::count(r.begin(), r.end(), '1'));
    EXPECT_EQ(set, std::count(expected.begin(), expected.end(), '1'));
  }
  ExpectGuardsIntact();
}

// Spans of every length and alignment over a wide row, so the head bytes,
// the wide stores between and the tail all land where they belong.
TEST_F(SurfaceTest, HLineFillsExactlyItsSpanAtEveryAlignment) {
  graphics::Surface& s = GuardedBoard(300, 1);
  // Starts 0 to 63 with every end up to 299 give lengths from 1 to 300.
  for (int16_t a = 0; a < 64; ++a)
    for (int16_t b = a; b < 300; ++b) {
      s.Clear(0);
      s.HLine(a, b, 0, 9);
      std::string expected(300, '.');
      for (int x = a; x <= b; ++x) expected[x] = '9';
      ASSERT_EQ(Picture(s)[0], expected) << a << ".." << b;
    }
  ExpectGuardsIntact();
}

// A span of each length HLine stores its own way (inline, in wide units,
// through memset) ending on the segment's last byte is stored; one byte
// further it faults with nothing stored.
TEST_F(SurfaceTest, HLinePastTheSegmentFaultsBeforeStoring) {
  graphics::Surface& s = Board(1024, 2);
  const uint32_t end = graphics::flat::WritableBytes(s.Selector, 0);
  uint8_t* bytes = machine::cpu::WriteRange(s.Selector, 0, end);
  const int16_t kLastPixels[] = {0, 2, 63, 64, 511, 512, 1023};
  for (int16_t last : kLastPixels) {
    SCOPED_TRACE(last);
    for (uint32_t past : {0u, 1u}) {
      std::memset(bytes, 0, end);
      s.RowOffset[1] = end - uint32_t(last + 1) + past;
      if (past == 0) {
        s.HLine(0, last, 1, 9);
        EXPECT_EQ(std::count(bytes, bytes + end, 9), last + 1);
        EXPECT_EQ(bytes[end - 1], 9);
      } else {
        EXPECT_THROW(s.HLine(0, last, 1, 9), machine::ProtectionFault);
        EXPECT_EQ(std::count(bytes, bytes + end, 0), end);
      }
    }
  }
  s.RowOffset[1] = s.BytesPerRow;
}

TEST_F(SurfaceTest, ClearCoversTheSurfaceAndNothingElse) {
  graphics::Surface& view = GuardedBoard(5, 4);
  view.Clear(7);
  for (const std::string& row : Picture(view)) EXPECT_EQ(row, "77777");
  ExpectGuardsIntact();

  graphics::Surface& board = Board(13, 7);
  board.Clear(0xA5);
  // All 91 bytes of the board are counted through its selector, without Picture.
  const uint8_t* bytes = machine::cpu::ReadRange(board.Selector, 0, 13 * 7);
  EXPECT_EQ(std::count(bytes, bytes + 13 * 7, 0xA5), 13 * 7);
}

}  // namespace
}  // namespace lifebench
