#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "lifebench/graphics/draw/point.h"
#include "lifebench/graphics/surface/flat_access.h"
#include "lifebench/machine/access/cpu.h"
#include "recording_surface.h"
#include "support/machine_fixture.h"

namespace lifebench {
namespace {

using draw_testing::Call;
using draw_testing::Column;
using draw_testing::kColour;
using draw_testing::Piece;
using draw_testing::Pixel;
using draw_testing::RecordingSurface;
using draw_testing::Span;
using graphics::Point;

// Four spans in a fixed order, the corners handed on as given.
TEST(Rectangle, DrawsFourSpansWithTheCornersAsGiven) {
  struct Case {
    int16_t X1, Y1, X2, Y2;
  };
  for (const Case& c :
       {Case{5, 5, 10, 10}, Case{10, 10, 5, 5}, Case{5, 5, 5, 5}, Case{-5, -5, 400, 300}}) {
    SCOPED_TRACE(testing::Message() << c.X1 << "," << c.Y1 << " " << c.X2 << "," << c.Y2);
    RecordingSurface s;
    s.Rectangle(c.X1, c.Y1, c.X2, c.Y2, kColour);
    EXPECT_EQ(s.Calls, (std::vector<Call>{Span(c.Y1, c.X1, c.X2), Column(c.X2, c.Y1, c.Y2),
                                          Column(c.X1, c.Y1, c.Y2), Span(c.Y2, c.X1, c.X2)}));
  }
}

std::vector<Call> Rows(int16_t first, int16_t last, int16_t x1, int16_t x2) {
  std::vector<Call> rows;
  for (int y = first; y <= last; ++y) rows.push_back(Span(static_cast<int16_t>(y), x1, x2));
  return rows;
}

// Rows are sorted and clipped; columns are only sorted, HLine clips them.
TEST(FillRect, DrawsOneSpanPerRowOnTheSurface) {
  struct Case {
    int16_t X1, Y1, X2, Y2;
    std::vector<Call> Drawn;
  };
  const Case cases[] = {
      {10, 10, 5, 5, Rows(5, 10, 5, 10)},
      {5, 5, 10, 10, Rows(5, 10, 5, 10)},
      {-5, -5, 3, 3, Rows(0, 3, -5, 3)},
      {0, -20, 50, -5, {}},
      {0, 250, 50, 300, {}},
      {7, 199, 7, 199, Rows(199, 199, 7, 7)},
      {32767, 32767, -32768, -32768, Rows(0, 199, -32768, 32767)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.X1 << "," << c.Y1 << " " << c.X2 << "," << c.Y2);
    RecordingSurface s;
    s.FillRect(c.X1, c.Y1, c.X2, c.Y2, kColour);
    EXPECT_EQ(s.Calls, c.Drawn);
  }
}

// A plain surface fills its rows itself; the pixels must be those of its
// HLine called row by row, for every width and alignment and when clipped.
class FillRectOnABoard : public testing_support::MachineTest {};

TEST_F(FillRectOnABoard, StoresWhatHLineStores) {
  graphics::Surface filled, spanned;
  ASSERT_TRUE(filled.Allocate(150, 5));
  ASSERT_TRUE(spanned.Allocate(150, 5));
  auto bytes = [](graphics::Surface& s) {
    const uint8_t* p = machine::cpu::ReadRange(s.Selector, 0, 150 * 5);
    return std::vector<uint8_t>(p, p + 150 * 5);
  };
  struct Case {
    int16_t X1, Y1, X2, Y2;
  };
  // Single pixels inside, on the edges and just off each side.
  std::vector<Case> cases = {{-40, -3, 20, 1}, {100, 2, 400, 9}, {-5, 0, 200, 4},  {149, 4, 0, 0},
                             {7, 2, 7, 2},     {0, 0, 0, 0},     {149, 4, 149, 4}, {-1, 2, -1, 2},
                             {150, 2, 150, 2}, {3, -1, 3, -1},   {3, 5, 3, 5}};
  for (int16_t x = 0; x < 40; x += 7)
    for (int16_t width = 1; width <= 110; ++width) {
      cases.push_back({x, 1, static_cast<int16_t>(x + width - 1), 3});
      cases.push_back({x, 0, static_cast<int16_t>(x + width - 1), 4});
    }
  uint8_t colour = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.X1 << "," << c.Y1 << " " << c.X2 << "," << c.Y2);
    filled.FillRect(c.X1, c.Y1, c.X2, c.Y2, colour);
    for (int y = std::max<int>(0, std::min(c.Y1, c.Y2));
         y <= std::min(4, std::max<int>(c.Y1, c.Y2)); ++y)
      spanned.HLine(c.X1, c.X2, static_cast<int16_t>(y), colour);
    ASSERT_EQ(bytes(filled), bytes(spanned));
    colour = static_cast<uint8_t>(colour % 250 + 1);
  }
  filled.Done();
  spanned.Done();
}

// Through a view (BaseOffset and a pitch of its source's), with rectangles
// that reach past the view on every side, narrow and wide.
TEST_F(FillRectOnABoard, AViewStoresWhatItsHLineStores) {
  graphics::Surface filled_source, spanned_source, filled, spanned;
  ASSERT_TRUE(filled_source.Allocate(120, 9));
  ASSERT_TRUE(spanned_source.Allocate(120, 9));
  filled.SetView(filled_source, 7, 2, 90, 5);
  spanned.SetView(spanned_source, 7, 2, 90, 5);
  ASSERT_NE(filled.BaseOffset, 0u);
  auto bytes = [](graphics::Surface& s) {
    const uint8_t* p = machine::cpu::ReadRange(s.Selector, 0, 120 * 9);
    return std::vector<uint8_t>(p, p + 120 * 9);
  };
  struct Case {
    int16_t X1, Y1, X2, Y2;
  };
  uint8_t colour = 1;
  for (const Case& c : {Case{-3, -2, 0, 0}, Case{85, 3, 95, 9}, Case{-10, 1, 200, 2},
                        Case{10, 0, 73, 4}, Case{10, 0, 74, 4}, Case{89, 4, 89, 4}}) {
    SCOPED_TRACE(testing::Message() << c.X1 << "," << c.Y1 << " " << c.X2 << "," << c.Y2);
    filled.FillRect(c.X1, c.Y1, c.X2, c.Y2, colour);
    for (int y = std::max<int>(0, c.Y1); y <= std::min<int>(4, c.Y2); ++y)
      spanned.HLine(c.X1, c.X2, static_cast<int16_t>(y), colour);
    ASSERT_EQ(bytes(filled_source), bytes(spanned_source));
    ++colour;
  }
  filled_source.Done();
  spanned_source.Done();
}

// Rows that run on past the block (MaxY raised by hand), whole rows back to
// back and short ones, corners in order and not: the fill faults at the
// first row outside, every row before it filled and nothing of that row
// stored.
TEST_F(FillRectOnABoard, RowsPastTheSegmentFaultAtTheFirstRowOutside) {
  struct Case {
    const char* Name;
    int16_t X1, X2;
    bool Reversed;
  };
  for (const Case& c : {Case{"WholeRows", 0, 99, false}, Case{"ShortRows", 10, 29, false},
                        Case{"OneColumn", 50, 50, false}, Case{"ShortRowsReversed", 10, 29, true},
                        Case{"OneColumnReversed", 50, 50, true}}) {
    SCOPED_TRACE(c.Name);
    graphics::Surface s;
    ASSERT_TRUE(s.Allocate(100, 10));
    uint32_t end = graphics::flat::WritableBytes(s.Selector, 0);
    uint32_t rows_inside = end / 100;
    s.MaxY = 299;
    ASSERT_LT(rows_inside, 300u);
    if (c.Reversed)
      EXPECT_THROW(s.FillRect(c.X2, 299, c.X1, 0, 5), machine::ProtectionFault);
    else
      EXPECT_THROW(s.FillRect(c.X1, 0, c.X2, 299, 5), machine::ProtectionFault);
    const uint8_t* bytes = machine::cpu::ReadRange(s.Selector, 0, end);
    for (uint32_t a = 0; a < end; ++a) {
      bool inside = a / 100 < rows_inside && a % 100 >= uint32_t(c.X1) && a % 100 <= uint32_t(c.X2);
      ASSERT_EQ(bytes[a], inside ? 5 : 0) << a;
    }
    s.MaxY = 9;
    s.Done();
  }
}

// A single pixel is checked as HLine checks a span of one: the last row
// inside the block takes it, the first row outside faults.
TEST_F(FillRectOnABoard, APixelPastTheSegmentFaults) {
  graphics::Surface s;
  ASSERT_TRUE(s.Allocate(100, 10));
  const uint32_t end = graphics::flat::WritableBytes(s.Selector, 0);
  const auto outside = static_cast<int16_t>(end / 100);
  s.MaxY = 299;
  ASSERT_LT(outside, 299);
  s.FillRect(50, static_cast<int16_t>(outside - 1), 50, static_cast<int16_t>(outside - 1), 5);
  EXPECT_EQ(machine::cpu::Read8(s.Selector, uint32_t(outside - 1) * 100 + 50), 5);
  EXPECT_THROW(s.FillRect(50, outside, 50, outside, 5), machine::ProtectionFault);
  s.MaxY = 9;
  s.Done();
}

TEST(Polygon, DrawsByTheNumberOfPoints) {
  const Point triangle[] = {{0, 0}, {10, 0}, {10, 10}};
  struct Case {
    uint16_t Count;
    std::vector<Call> Drawn;
  };
  const Case cases[] = {
      {0, {}},
      {1, {Pixel(0, 0)}},
      {2, {Piece(0, 0, 10, 0)}},
      {3, {Piece(0, 0, 10, 0), Piece(10, 0, 10, 10), Piece(10, 10, 0, 0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Count);
    RecordingSurface s;
    s.Polygon(c.Count, triangle, kColour);
    EXPECT_EQ(s.Calls, c.Drawn);
  }
}

// Every side goes through ClipLine; a single point through PutPixel, which
// drops it off the surface.
TEST(Polygon, ClipsEverySide) {
  const Point points[] = {{-10, -10}, {100, 50}, {-10, 50}, {-20, 400}};
  RecordingSurface s;
  s.Polygon(4, points, kColour);
  EXPECT_EQ(s.Take(), (std::vector<Call>{Piece(8, 0, 100, 50), Piece(100, 50, 0, 50)}));
  s.Polygon(1, points, kColour);
  EXPECT_EQ(s.Take(), std::vector<Call>{Pixel(-10, -10)});
}

}  // namespace
}  // namespace lifebench
