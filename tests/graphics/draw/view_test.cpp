/*
 * Checks SetView, which makes a surface address a rectangle of another surface's memory. Drawing
 * goes through the view and is read back through the board, so a wrong offset, pitch or limit
 * shows up as a pixel in the wrong place. Further tests cover views of views, the limit on the row
 * table, and calls that must leave the surface as it was.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/surface/board_fixture.h"

namespace lifebench {
namespace {

using testing_support::SurfaceTest;

// A copy of every field, to show that a refused call changed nothing.
std::vector<uint8_t> Fields(const graphics::Surface& s) {
  // Takes the raw bytes of the object, so a change to any field shows, including entries of the
  // row table that a view does not use.
  std::vector<uint8_t> bytes(sizeof s);
  std::memcpy(bytes.data(), static_cast<const void*>(&s), sizeof s);
  return bytes;
}

TEST_F(SurfaceTest, ViewAddressesARectangleOfTheBoard) {
  graphics::Surface& board = Board(320, 200);
  graphics::Surface view;
  view.SetView(board, 10, 20, 100, 50);
  EXPECT_EQ(view.MemoryKind, graphics::kBorrowedMemory);
  EXPECT_EQ(view.MaxX, 99);
  EXPECT_EQ(view.MaxY, 49);
  EXPECT_EQ(view.BytesPerRow, 320);
  EXPECT_EQ(view.Height, 200) << "the source's rows, not the view's";
  EXPECT_EQ(view.Selector, board.Selector);
  EXPECT_EQ(view.BaseOffset, 20u * 320 + 10);
  EXPECT_EQ(view.RowOffset[49], 49u * 320);

  view.PutPixel(0, 0, 3);
  // Column 100 is one past MaxX. Unclipped, it would land on the board at (110, 20), which is
  // checked below.
  view.PutPixel(100, 0, 4);
  EXPECT_EQ(board.GetPixel(10, 20), 3);
  EXPECT_EQ(board.GetPixel(110, 20), 0);

  view.Clear(7);
  int sevens = 0;
  for (int16_t y = 0; y < 200; ++y)
    for (int16_t x = 0; x < 320; ++x) {
      bool inside = x >= 10 && x <= 109 && y >= 20 && y <= 69;
      uint8_t c = board.GetPixel(x, y);
      ASSERT_EQ(c, inside ? 7 : 0) << x << "," << y;
      sevens += c == 7;
    }
  EXPECT_EQ(sevens, 100 * 50);
}

TEST_F(SurfaceTest, ViewOfAViewAndAViewNarrowedOntoItself) {
  graphics::Surface& board = Board(320, 200);
  graphics::Surface v, w;
  v.SetView(board, 10, 20, 100, 50);
  w.SetView(v, 5, 5, 10, 10);
  // w has to be set first, while v still starts at (10, 20). Both then start at (15, 25): 20 * 320
  // + 10 plus 5 * 320 + 5 is 25 * 320 + 15. Here v is source and target at once, so its old values
  // must be used before they are overwritten.
  v.SetView(v, 5, 5, 10, 10);
  for (graphics::Surface* s : {&v, &w}) {
    EXPECT_EQ(s->MaxX, 9);
    EXPECT_EQ(s->MaxY, 9);
    EXPECT_EQ(s->BaseOffset, 25u * 320 + 15);
    s->Clear(1);
    s->PutPixel(9, 9, 2);
    EXPECT_EQ(board.GetPixel(15, 25), 1);
    EXPECT_EQ(board.GetPixel(24, 34), 2);
    EXPECT_EQ(board.GetPixel(25, 34), 0);
    EXPECT_EQ(board.GetPixel(24, 35), 0);
    // Wipes the first view's pixels, which would otherwise satisfy the checks for the second.
    board.Clear(0);
  }
}

TEST_F(SurfaceTest, ViewHeightIsCappedAtTwelveHundredRows) {
  graphics::Surface& board = Board(4, 1200);
  graphics::Surface view;
  // A planted value, so the check below proves that the last entry was written by SetView.
  view.RowOffset[1199] = 12345;
  view.SetView(board, 0, 0, 4, 1500);
  EXPECT_EQ(view.MaxY, 1199);
  EXPECT_EQ(view.RowOffset[1199], 1199u * 4);

  // A shorter view leaves the entries past its height as they were.
  view.SetView(board, 0, 0, 4, 3);
  EXPECT_EQ(view.RowOffset[2], 8u);
  // Left by the taller view: 3 * 4 = 12.
  EXPECT_EQ(view.RowOffset[3], 12u);
  EXPECT_EQ(view.RowOffset[1199], 1199u * 4);
}

// A board that owns its block stays as it is; so does any surface asked for
// an empty view or for a top row beyond the row table.
TEST_F(SurfaceTest, RefusedViewsChangeNothing) {
  graphics::Surface& board = Board(32, 32);
  graphics::Surface& owner = Board(8, 8);
  graphics::Surface view;
  // A valid view to begin with, so a refused call has real fields it could spoil.
  view.SetView(board, 1, 1, 4, 4);
  struct Case {
    const char* Name;
    graphics::Surface* Self;
    uint16_t X, Y, Width, Height;
  };
  // A null Self stands for the fresh surface made in the loop. Row 1200 is the first one past the
  // table, whose last index is 1199.
  const Case cases[] = {
      {"OwnsABlock", &owner, 0, 0, 4, 4},          {"WidthZero", &view, 0, 0, 0, 4},
      {"HeightZero", &view, 0, 0, 4, 0},           {"FreshSurfaceHeightZero", nullptr, 0, 0, 4, 0},
      {"RowBeyondTheTable", &view, 0, 1200, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    graphics::Surface fresh;
    graphics::Surface* self = c.Self != nullptr ? c.Self : &fresh;
    std::vector<uint8_t> before = Fields(*self);
    self->SetView(board, c.X, c.Y, c.Width, c.Height);
    EXPECT_EQ(Fields(*self), before);
  }
  EXPECT_EQ(owner.MemoryKind, graphics::kOwnedMemory);
}

}  // namespace
}  // namespace lifebench
