#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "board_fixture.h"
#include "lifebench/graphics/display/graphics_module.h"
#include "lifebench/graphics/display/screen_surface.h"

namespace lifebench {
namespace {

using testing_support::Pattern;
using testing_support::Picture;
using testing_support::SurfaceTest;
using Rows = std::vector<std::string>;

// Pixel (x, y) of a board made by Pattern.
uint8_t PatternAt(int x, int y) { return static_cast<uint8_t>((x + 3 * y) % 251 + 1); }

TEST_F(SurfaceTest, CopySurfaceCopiesTheOverlapAtTheTopLeft) {
  struct Case {
    uint16_t SourceWidth, SourceHeight, TargetWidth, TargetHeight;
  };
  for (const Case& c : {Case{320, 200, 640, 480}, Case{640, 480, 320, 200}, Case{7, 9, 9, 7}}) {
    SCOPED_TRACE(::testing::Message() << c.SourceWidth << "x" << c.SourceHeight << " onto "
                                      << c.TargetWidth << "x" << c.TargetHeight);
    graphics::Surface& source = Board(c.SourceWidth, c.SourceHeight);
    Pattern(source);
    graphics::Surface& target = Board(c.TargetWidth, c.TargetHeight);
    target.Clear(0xEE);
    target.CopySurface(source);
    int w = std::min(c.SourceWidth, c.TargetWidth), h = std::min(c.SourceHeight, c.TargetHeight);
    const uint8_t* bytes =
        machine::cpu::ReadRange(target.Selector, 0, c.TargetWidth * c.TargetHeight);
    for (int y = 0; y < c.TargetHeight; ++y)
      for (int x = 0; x < c.TargetWidth; ++x)
        ASSERT_EQ(bytes[y * c.TargetWidth + x], x < w && y < h ? PatternAt(x, y) : 0xEE)
            << x << "," << y;
  }
}

// A surface whose row table lists its middle rows the other way round, its
// pitch still its width and its first row first: copies and fills follow the
// table, so its rows are not one block.
TEST_F(SurfaceTest, RowsListedOutOfMemoryOrderAreNotOneBlock) {
  constexpr uint16_t kWidth = 16, kHeight = 4;
  constexpr int kMemoryRow[kHeight] = {0, 2, 1, 3};
  graphics::Surface& plain = Board(kWidth, kHeight);
  Pattern(plain);
  graphics::Surface& swapped = Board(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) swapped.RowOffset[y] = kMemoryRow[y] * kWidth;
  auto memory_row = [](graphics::Surface& s, int row) {
    return machine::cpu::ReadRange(s.Selector, s.BaseOffset + row * kWidth, kWidth);
  };
  swapped.CopySurface(plain);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      ASSERT_EQ(memory_row(swapped, kMemoryRow[y])[x], PatternAt(x, y)) << x << "," << y;

  graphics::Surface& copy = Board(kWidth, kHeight);
  copy.CopyRect(0, 0, swapped, 0, 0, kWidth - 1, kHeight - 1);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      ASSERT_EQ(memory_row(copy, y)[x], PatternAt(x, y)) << x << "," << y;

  swapped.FillRect(0, 0, kWidth - 1, 1, 0xEE);
  for (int x = 0; x < kWidth; ++x) {
    EXPECT_EQ(memory_row(swapped, 0)[x], 0xEE);
    EXPECT_EQ(memory_row(swapped, 2)[x], 0xEE);
    EXPECT_EQ(memory_row(swapped, 1)[x], PatternAt(x, 2));
    EXPECT_EQ(memory_row(swapped, 3)[x], PatternAt(x, 3));
  }
}

TEST_F(SurfaceTest, CopiesIntoAViewStayInsideIt) {
  graphics::Surface& source = Board(12, 10);
  Pattern(source);
  graphics::Surface& view = GuardedBoard(5, 4);
  view.CopySurface(source);
  EXPECT_EQ(Picture(view), (Rows{"12345", "45678", "789ab", "abcde"}));
  view.Clear(0);
  view.CopyRect(1, 1, source, 3, 2, 6, 4);
  EXPECT_EQ(Picture(view), (Rows{".....", ".abcd", ".def0", ".0123"}));
  ExpectGuardsIntact();
}

TEST_F(SurfaceTest, CopyRectMovesTheRectangleToItsDestination) {
  graphics::Surface& source = Board(40, 40);
  Pattern(source);
  struct Case {
    const char* Name;
    int16_t DestX, DestY, X1, Y1, X2, Y2;
    int Width, Height;  // of the block that lands at (DestX, DestY)
  };
  const Case cases[] = {
      {"ToTheCorner", 0, 0, 10, 20, 19, 29, 10, 10},
      {"Elsewhere", 5, 3, 0, 0, 2, 1, 3, 2},
      {"WholeRowsBackToBack", 0, 4, 0, 10, 39, 12, 40, 3},
      {"TopBelowBottomCopiesNothing", 0, 0, 0, 5, 9, 4, 0, 0},
      {"EmptyRowsCopyNothing", 0, 0, 5, 0, 4, 9, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    graphics::Surface& target = Board(40, 40);
    target.Clear(0xEE);
    target.CopyRect(c.DestX, c.DestY, source, c.X1, c.Y1, c.X2, c.Y2);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        int sx = x - c.DestX + c.X1, sy = y - c.DestY + c.Y1;
        bool inside =
            x >= c.DestX && x < c.DestX + c.Width && y >= c.DestY && y < c.DestY + c.Height;
        ASSERT_EQ(target.GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y)),
                  inside ? PatternAt(sx, sy) : 0xEE)
            << x << "," << y;
      }
  }
}

// Rows of every width from 1 to 100, between two surfaces and within one
// surface moved over itself: left, where each row copies as memmove does,
// and right, where it copies as CopyFlat's upward double words do.
TEST_F(SurfaceTest, CopyRectMovesRowsOfEveryWidth) {
  graphics::Surface& source = Board(112, 2);
  Pattern(source);
  for (int16_t width = 1; width <= 100; ++width) {
    SCOPED_TRACE(::testing::Message() << "width " << width);
    graphics::Surface& target = GuardedBoard(112, 1);
    target.CopyRect(3, 0, source, 5, 1, static_cast<int16_t>(5 + width - 1), 1);
    for (int x = 0; x < 112; ++x)
      ASSERT_EQ(target.GetPixel(static_cast<int16_t>(x), 0),
                x >= 3 && x < 3 + width ? PatternAt(x + 2, 1) : 0)
          << x;

    graphics::Surface& row = Board(112, 1);
    Pattern(row);
    std::vector<uint8_t> expected(112);
    for (int x = 0; x < 112; ++x) expected[x] = PatternAt(x, 0);
    std::memmove(expected.data() + 2, expected.data() + 5, static_cast<std::size_t>(width));
    row.CopyRect(2, 0, row, 5, 0, static_cast<int16_t>(5 + width - 1), 0);
    for (int x = 0; x < 112; ++x)
      ASSERT_EQ(row.GetPixel(static_cast<int16_t>(x), 0), expected[x]) << "moved left, " << x;

    // Moved right, into itself: CopyFlat's double words upward, each read
    // after the one before it was stored, so the moved bytes repeat.
    Pattern(row);
    for (int x = 0; x < 112; ++x) expected[x] = PatternAt(x, 0);
    int i = 0;
    for (; i + 4 <= width; i += 4) {
      uint8_t unit[4];
      std::memcpy(unit, expected.data() + 2 + i, 4);
      std::memcpy(expected.data() + 5 + i, unit, 4);
    }
    for (; i < width; ++i) expected[5 + i] = expected[2 + i];
    row.CopyRect(5, 0, row, 2, 0, static_cast<int16_t>(2 + width - 1), 0);
    for (int x = 0; x < 112; ++x)
      ASSERT_EQ(row.GetPixel(static_cast<int16_t>(x), 0), expected[x]) << "moved right, " << x;
  }
  ExpectGuardsIntact();
}

// Copies one row as CopyFlat does, in `bytes`: memmove's bytes, except into a
// target that starts inside its source, where upward double words repeat the
// moved pattern.
void CopyFlatRow(std::vector<uint8_t>& bytes, uint32_t to, uint32_t from, uint32_t width) {
  if (to <= from || to >= from + width) {
    std::memmove(bytes.data() + to, bytes.data() + from, width);
    return;
  }
  uint32_t i = 0;
  for (; i + 4 <= width; i += 4) {
    uint8_t unit[4];
    std::memcpy(unit, bytes.data() + from + i, 4);
    std::memcpy(bytes.data() + to + i, unit, 4);
  }
  for (; i < width; ++i) bytes[to + i] = bytes[from + i];
}

// Rectangles 1 to 64 bytes wide and 1 to 6 rows high, row after row as
// CopyFlat copies them: into a view (BaseOffset past 0) of another board,
// and within one board moved down over their own rows and right over
// themselves.
TEST_F(SurfaceTest, CopyRectMovesRectanglesOfEveryNarrowWidthRowByRow) {
  constexpr uint16_t kWidth = 80, kHeight = 12;
  for (int16_t width = 1; width <= 64; ++width)
    for (int16_t height : {int16_t{1}, int16_t{2}, int16_t{3}, int16_t{6}}) {
      SCOPED_TRACE(::testing::Message() << width << "x" << height);
      struct Move {
        const char* Name;
        bool WithinOne;
        int16_t DestX, DestY, X1, Y1;
      };
      for (const Move& m :
           {Move{"IntoAView", false, 2, 3, 5, 1}, Move{"DownOverItself", true, 4, 2, 3, 1},
            Move{"RightOverItself", true, 6, 1, 3, 1}}) {
        SCOPED_TRACE(m.Name);
        graphics::Surface& source = Board(kWidth, kHeight);
        Pattern(source);
        graphics::Surface& target = m.WithinOne ? source : GuardedBoard(kWidth, kHeight);
        uint32_t size = machine::cpu::ReadableBytes(target.Selector, 0);
        const uint8_t* host = machine::cpu::ReadRange(target.Selector, 0, size);
        std::vector<uint8_t> expected(host, host + size);
        for (int16_t i = 0; i < height; ++i) {
          uint32_t to = target.AddressOf(m.DestX, static_cast<int16_t>(m.DestY + i));
          uint32_t from = source.AddressOf(m.X1, static_cast<int16_t>(m.Y1 + i));
          if (m.WithinOne) {
            CopyFlatRow(expected, to, from, static_cast<uint32_t>(width));
          } else {
            const uint8_t* row = machine::cpu::ReadRange(source.Selector, from, width);
            std::memcpy(expected.data() + to, row, static_cast<std::size_t>(width));
          }
        }
        target.CopyRect(m.DestX, m.DestY, source, m.X1, m.Y1,
                        static_cast<int16_t>(m.X1 + width - 1),
                        static_cast<int16_t>(m.Y1 + height - 1));
        host = machine::cpu::ReadRange(target.Selector, 0, size);
        for (uint32_t a = 0; a < size; ++a) ASSERT_EQ(host[a], expected[a]) << "offset " << a;
      }
    }
  ExpectGuardsIntact();
}

// Rows of 64 bytes and more whose offsets are evenly spaced are checked once
// for the whole rectangle and then moved without a check a row; every other
// layout goes row by row. Either way the bytes are those of one CopyFlat a
// row in row order, modelled here on a host copy of the segment: between two
// boards, within one board moved down and up over its own rows (the ranges
// overlap, no row does), from rows listed bottom up (an even pitch that wraps
// around), into rows that all lie on one (pitch 0: the last row stays) and
// from rows with one out of step.
TEST_F(SurfaceTest, CopyRectOfWideRowsGivesTheBytesOfOneCopyARow) {
  constexpr uint16_t kWidth = 240, kHeight = 40;
  struct Case {
    const char* Name;
    bool OneBoard;
    int16_t FromX, FromY, ToX, ToY;
    int SourceLayout, TargetLayout;  // 0 in order, 1 bottom up, 2 all on row 0, 3 two rows swapped
  };
  const Case cases[] = {{"TwoBoards", false, 5, 3, 3, 7, 0, 0},
                        {"OneBoardDown", true, 5, 3, 3, 5, 0, 0},
                        {"OneBoardUp", true, 5, 6, 3, 2, 0, 0},
                        {"OneBoardRightOverItself", true, 1, 4, 6, 4, 0, 0},
                        {"OneBoardLeftOverItself", true, 6, 4, 1, 4, 0, 0},
                        {"SourceBottomUp", false, 5, 1, 3, 2, 1, 0},
                        {"TargetBottomUp", false, 5, 1, 3, 2, 0, 1},
                        {"TargetRowsOnOne", false, 5, 4, 3, 0, 0, 2},
                        {"SourceRowsOutOfStep", false, 5, 2, 3, 3, 3, 0}};
  auto lay_out = [](graphics::Surface& s, int layout) {
    for (int y = 0; y < kHeight; ++y) {
      int row = layout == 1 ? kHeight - 1 - y : layout == 2 ? 0 : y;
      if (layout == 3 && (y == 9 || y == 10)) row = 19 - y;  // rows 9 and 10 swapped
      s.RowOffset[y] = static_cast<uint32_t>(row) * kWidth;
    }
  };
  for (int16_t width : {int16_t{64}, int16_t{65}, int16_t{100}, int16_t{200}, int16_t{231}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.Name << ", width " << width);
      graphics::Surface& source = Board(kWidth, kHeight);
      Pattern(source);
      graphics::Surface& target = c.OneBoard ? source : Board(kWidth, kHeight);
      if (!c.OneBoard) Pattern(target, 7);
      lay_out(source, c.SourceLayout);
      if (!c.OneBoard) lay_out(target, c.TargetLayout);
      const uint32_t bytes = uint32_t{kWidth} * kHeight;
      std::vector<uint8_t> from(bytes), to(bytes);
      std::memcpy(from.data(), machine::cpu::ReadRange(source.Selector, 0, bytes), bytes);
      std::memcpy(to.data(), machine::cpu::ReadRange(target.Selector, 0, bytes), bytes);
      const int16_t rows = 20;
      for (int i = 0; i < rows; ++i) {
        uint32_t row_to = target.RowOffset[c.ToY + i] + c.ToX;
        uint32_t row_from = source.RowOffset[c.FromY + i] + c.FromX;
        if (c.OneBoard)
          CopyFlatRow(to, row_to, row_from, static_cast<uint32_t>(width));
        else
          std::memcpy(to.data() + row_to, from.data() + row_from, static_cast<std::size_t>(width));
      }
      target.CopyRect(c.ToX, c.ToY, source, c.FromX, c.FromY,
                      static_cast<int16_t>(c.FromX + width - 1),
                      static_cast<int16_t>(c.FromY + rows - 1));
      const uint8_t* got = machine::cpu::ReadRange(target.Selector, 0, bytes);
      for (uint32_t a = 0; a < bytes; ++a)
        ASSERT_EQ(got[a], to[a]) << a % kWidth << "," << a / kWidth;
    }
  }
}

// A surface whose rows run on past its block (its MaxY raised by hand): the
// copy faults at the first row that leaves the segment, on either side, with
// every row before it copied and nothing of that row or after it.
TEST_F(SurfaceTest, CopiesThatLeaveTheSegmentFaultAtTheFirstRowOutside) {
  struct Case {
    const char* Name;
    uint16_t Width;
    bool SourceShort;
  };
  for (const Case& c :
       {Case{"WideRowsShortSource", 100, true}, Case{"WideRowsShortTarget", 100, false},
        Case{"NarrowRowsShortSource", 20, true}, Case{"NarrowRowsShortTarget", 20, false}}) {
    SCOPED_TRACE(c.Name);
    graphics::Surface& source = Board(c.Width, c.SourceShort ? 10 : 300);
    graphics::Surface& target = Board(c.Width, c.SourceShort ? 300 : 10);
    Pattern(source);
    uint32_t target_end = machine::cpu::WritableBytes(target.Selector, 0);
    pmode::FillFlat(target.Selector, 0, target_end, 0xEE);
    graphics::Surface& short_one = c.SourceShort ? source : target;
    short_one.MaxY = 299;
    uint32_t rows_inside = machine::cpu::ReadableBytes(short_one.Selector, 0) / c.Width;
    ASSERT_LT(rows_inside, 300u);

    EXPECT_THROW(target.CopySurface(source), machine::ProtectionFault);
    uint32_t checked = std::min(target_end, (rows_inside + 2) * c.Width);
    const uint8_t* bytes = machine::cpu::ReadRange(target.Selector, 0, checked);
    for (uint32_t a = 0; a < checked; ++a) {
      int x = static_cast<int>(a % c.Width), y = static_cast<int>(a / c.Width);
      ASSERT_EQ(bytes[a], static_cast<uint32_t>(y) < rows_inside ? PatternAt(x, y) : 0xEE)
          << x << "," << y;
    }

    // The same through CopyRect of all columns but the first and last (rows
    // of 18 and 98 bytes), whose rows do not lie back to back.
    pmode::FillFlat(target.Selector, 0, target_end, 0xEE);
    uint32_t row_end = c.Width - 1u, outside = 0;
    while (outside * c.Width + row_end <= machine::cpu::ReadableBytes(short_one.Selector, 0))
      ++outside;
    EXPECT_THROW(target.CopyRect(1, 0, source, 1, 0, static_cast<int16_t>(c.Width - 2), 299),
                 machine::ProtectionFault);
    bytes = machine::cpu::ReadRange(target.Selector, 0, checked);
    for (uint32_t a = 0; a < checked; ++a) {
      int x = static_cast<int>(a % c.Width), y = static_cast<int>(a / c.Width);
      bool copied = static_cast<uint32_t>(y) < outside && x >= 1 && x <= c.Width - 2;
      ASSERT_EQ(bytes[a], copied ? PatternAt(x, y) : 0xEE) << "CopyRect " << x << "," << y;
    }
  }
}

// Row 1200 has no row table entry: a copy reaching it, on either side,
// faults there with the rows before it copied.
TEST_F(SurfaceTest, CopyRectFaultsAtTheFirstRowPastTheRowTable) {
  graphics::Surface& tall = Board(8, 1200);
  Pattern(tall);
  graphics::Surface& target = Board(8, 1200);
  EXPECT_THROW(target.CopyRect(2, 1198, tall, 1, 0, 4, 3), machine::ProtectionFault);
  EXPECT_EQ(target.GetPixel(2, 1198), PatternAt(1, 0));
  EXPECT_EQ(target.GetPixel(5, 1199), PatternAt(4, 1));
  EXPECT_EQ(target.GetPixel(2, 1197), 0);

  graphics::Surface& low = Board(8, 4);
  EXPECT_THROW(low.CopyRect(1, 0, tall, 2, 1198, 5, 1201), machine::ProtectionFault);
  EXPECT_EQ(low.GetPixel(1, 0), PatternAt(2, 1198));
  EXPECT_EQ(low.GetPixel(4, 1), PatternAt(5, 1199));
  EXPECT_EQ(low.GetPixel(1, 2), 0);

  // A single pixel from or to row 1200 faults too.
  EXPECT_THROW(target.CopyRect(2, 1200, tall, 1, 0, 1, 0), machine::ProtectionFault);
  EXPECT_THROW(low.CopyRect(1, 3, tall, 2, 1200, 2, 1200), machine::ProtectionFault);
  EXPECT_EQ(low.GetPixel(1, 3), 0);
}

// A single pixel is checked as CopyFlat checks a byte: one outside the
// source or outside the target faults with nothing stored.
TEST_F(SurfaceTest, APixelCopiedFromOrToOutsideASegmentFaults) {
  graphics::Surface& source = Board(100, 10);
  graphics::Surface& target = Board(100, 10);
  Pattern(source);
  const auto outside =
      static_cast<int16_t>(machine::cpu::ReadableBytes(source.Selector, 0) / 100 + 1);
  source.MaxY = target.MaxY = 299;
  ASSERT_LT(outside, 299);
  EXPECT_THROW(target.CopyRect(3, 2, source, 7, outside, 7, outside), machine::ProtectionFault);
  EXPECT_THROW(target.CopyRect(3, outside, source, 7, 1, 7, 1), machine::ProtectionFault);
  source.MaxY = target.MaxY = 9;
  EXPECT_EQ(target.GetPixel(3, 2), 0);
  target.CopyRect(3, 9, source, 7, 1, 7, 1);
  EXPECT_EQ(target.GetPixel(3, 9), PatternAt(7, 1));
}

TEST_F(SurfaceTest, CopiesFromASurfaceWithNoMemoryChangeNothing) {
  graphics::Surface empty;
  graphics::Surface& target = Board(6, 3);
  Pattern(target);
  Rows before = Picture(target);
  target.CopySurface(empty);
  target.CopyRect(0, 0, empty, 0, 0, 5, 2);
  EXPECT_EQ(Picture(target), before);
}

// A screen stand-in: records each ReadSpan and writes colour x + 16 y for
// every pixel it is asked for.
class RecordingScreen : public graphics::ScreenSurface {
 public:
  struct Call {
    int16_t X, Y;
    pmode::FlatPointer Dest;
    uint16_t Count;
  };
  std::vector<Call> Calls;

  void ReadSpan(int16_t x, int16_t y, pmode::FlatPointer dest, uint16_t count) override {
    Calls.push_back({x, y, dest, count});
    uint8_t* to = machine::cpu::WriteRange(dest.Selector, dest.Offset, count);
    for (int i = 0; i < count; ++i) to[i] = static_cast<uint8_t>(x + i + 16 * y);
  }
};

TEST_F(SurfaceTest, CopiesFromTheScreenAskItForEachRow) {
  RecordingScreen screen;
  screen.Selector = graphics::Graphics->VideoSelector;
  screen.MaxX = 9;
  screen.MaxY = 5;
  graphics::Surface& view = GuardedBoard(6, 4);

  view.CopySurface(screen);
  ASSERT_EQ(screen.Calls.size(), 4u);
  for (int16_t i = 0; i < 4; ++i) {
    EXPECT_EQ(screen.Calls[i].X, 0);
    EXPECT_EQ(screen.Calls[i].Y, i);
    EXPECT_EQ(screen.Calls[i].Dest.Selector, view.Selector);
    EXPECT_EQ(screen.Calls[i].Dest.Offset, view.AddressOf(0, i));
    EXPECT_EQ(screen.Calls[i].Count, 6);
  }
  EXPECT_EQ(Picture(view)[3], "012345");

  screen.Calls.clear();
  view.Clear(0);
  view.CopyRect(2, 1, screen, 3, 2, 5, 3);
  ASSERT_EQ(screen.Calls.size(), 2u);
  for (int16_t i = 0; i < 2; ++i) {
    EXPECT_EQ(screen.Calls[i].X, 3);
    EXPECT_EQ(screen.Calls[i].Y, 2 + i);
    EXPECT_EQ(screen.Calls[i].Dest.Offset, view.AddressOf(2, static_cast<int16_t>(1 + i)));
    EXPECT_EQ(screen.Calls[i].Count, 3);
  }
  EXPECT_EQ(Picture(view), (Rows{"......", "..345.", "..345.", "......"}));

  // A single pixel too.
  screen.Calls.clear();
  view.CopyRect(0, 3, screen, 4, 5, 4, 5);
  ASSERT_EQ(screen.Calls.size(), 1u);
  EXPECT_EQ(screen.Calls[0].X, 4);
  EXPECT_EQ(screen.Calls[0].Y, 5);
  EXPECT_EQ(screen.Calls[0].Count, 1);
  EXPECT_EQ(view.GetPixel(0, 3), static_cast<uint8_t>(4 + 16 * 5));
  ExpectGuardsIntact();
}

// Replaces VideoSelector for one test.
class VideoSelectorAs {
 public:
  explicit VideoSelectorAs(uint16_t selector) : saved_(graphics::Graphics->VideoSelector) {
    graphics::Graphics->VideoSelector = selector;
  }
  ~VideoSelectorAs() { graphics::Graphics->VideoSelector = saved_; }

 private:
  uint16_t saved_;
};

// A view of the screen lies on VideoSelector but is no screen: it has no
// ReadSpan, so it is read through its selector like everything it draws.
TEST_F(SurfaceTest, CopiesFromAViewOfTheWindowReadTheWindowAsItStands) {
  graphics::Surface& window = Board(8, 4);
  Pattern(window);
  VideoSelectorAs video(window.Selector);
  graphics::Surface view_of_screen;
  view_of_screen.SetView(window, 2, 1, 3, 2);
  ASSERT_EQ(view_of_screen.Selector, graphics::Graphics->VideoSelector);

  graphics::Surface& target = Board(4, 3);
  target.CopySurface(view_of_screen);
  EXPECT_EQ(Picture(target), (Rows{"678.", "9ab.", "...."}));
  EXPECT_EQ(target.GetPixel(0, 0), PatternAt(2, 1));
  EXPECT_EQ(target.GetPixel(2, 1), PatternAt(4, 2));
  EXPECT_EQ(target.GetPixel(3, 0), 0);
  target.Clear(0);
  target.CopyRect(1, 1, view_of_screen, 1, 0, 2, 1);
  EXPECT_EQ(target.GetPixel(1, 1), PatternAt(3, 1));
  EXPECT_EQ(target.GetPixel(2, 2), PatternAt(4, 2));
}

// Before the graphics start-up VideoSelector is A000h, which addresses
// nothing: reading such a view faults instead of touching any memory.
TEST_F(SurfaceTest, CopiesFromAnUnusableWindowFault) {
  graphics::Surface view_of_screen;
  view_of_screen.Selector = graphics::Graphics->VideoSelector;
  view_of_screen.MaxX = 3;
  view_of_screen.MaxY = 1;
  graphics::Surface& target = Board(4, 2);
  EXPECT_THROW(target.CopySurface(view_of_screen), machine::ProtectionFault);
  EXPECT_THROW(target.CopyRect(0, 0, view_of_screen, 0, 0, 3, 1), machine::ProtectionFault);
}

}  // namespace
}  // namespace lifebench
