/*
 * Checks the rule for one cell, the step from one board to the next, and the random starting fill.
 * LifeBoards draws small boards from rows of text, steps one surface into the other and reads the
 * result back as text, so a generation is compared as a picture. Surfaces are allocated on the
 * fixture's machine and released with Done before a test ends.
 */
#include "lifebench/benchmark/life.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lifebench/benchmark/random_cells.h"
#include "support/machine_fixture.h"

namespace lifebench {
namespace {

using graphics::Surface;
using testing_support::MachineTest;

TEST(ApplyRule, BirthOnThreeSurvivalOnTwoOrThree) {
  for (int16_t count = 0; count <= 8; ++count) {
    for (uint8_t before : {uint8_t{0}, uint8_t{1}}) {
      uint8_t cell = before;
      life::ApplyRule(count, cell);
      auto expected = static_cast<uint8_t>(count == 3 ? 1 : count == 2 ? before : 0);
      EXPECT_EQ(cell, expected) << "count " << count << " cell " << int{before};
    }
  }
}

// Boards drawn as rows of '.' and '#'.
class LifeBoards : public MachineTest {
 protected:
  // Characters other than '#' write 0, so drawing also clears old cells under the rows. The rows
  // must fit the surface; nothing here checks that.
  void Draw(Surface& s, const std::vector<std::string>& rows) {
    for (size_t y = 0; y < rows.size(); ++y)
      for (size_t x = 0; x < rows[y].size(); ++x)
        s.PutPixel(static_cast<int16_t>(x), static_cast<int16_t>(y), rows[y][x] == '#');
  }
  std::vector<std::string> Picture(Surface& s) {
    std::vector<std::string> rows;
    for (int16_t y = 0; y <= s.MaxY; ++y) {
      std::string row;
      // MaxX and MaxY are the last valid coordinates, not the size, so both loops include them.
      for (int16_t x = 0; x <= s.MaxX; ++x) row += s.GetPixel(x, y) ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }
  void SetUp() override {
    ASSERT_TRUE(a.Allocate(5, 5));
    ASSERT_TRUE(b.Allocate(5, 5));
  }
  void TearDown() override {
    a.Done();
    b.Done();
  }
  Surface a, b;
};

TEST_F(LifeBoards, BlinkerAlternates) {
  std::vector<std::string> horizontal = {".....", ".....", ".###.", ".....", "....."};
  std::vector<std::string> vertical = {".....", "..#..", "..#..", "..#..", "....."};
  Draw(a, horizontal);
  // The middle cell has two live neighbours and stays, the two ends have one and die, and the
  // cells above and below the middle have three and are born.
  life::NextGeneration(a, b);
  EXPECT_EQ(Picture(b), vertical);
  life::NextGeneration(b, a);
  EXPECT_EQ(Picture(a), horizontal);
}

TEST_F(LifeBoards, BlockStays) {
  std::vector<std::string> block = {".....", ".##..", ".##..", ".....", "....."};
  Draw(a, block);
  // Each live cell has the other three as neighbours, and no dead cell touches more than two of
  // them.
  life::NextGeneration(a, b);
  EXPECT_EQ(Picture(b), block);
}

TEST_F(LifeBoards, BorderIsReadButNeverWritten) {
  // Three live border cells give (1, 1) a birth from this board; the other
  // board's border is dead, so from there it dies again.
  Draw(a, {"###..", ".....", ".....", ".....", "....."});
  Draw(b, {".....", ".###.", ".###.", ".###.", "....."});  // the interior is overwritten
  life::NextGeneration(a, b);
  // (2, 1) sees only (1, 0) and (2, 0) alive and stays dead, so (1, 1) is the single birth.
  EXPECT_EQ(Picture(b), (std::vector<std::string>{".....", ".#...", ".....", ".....", "....."}));
  life::NextGeneration(b, a);
  EXPECT_EQ(Picture(a), (std::vector<std::string>{"###..", ".....", ".....", ".....", "....."}));
}

TEST_F(MachineTest, BoardsWithoutInteriorAreLeftAlone) {
  Surface a, b;
  // With a width of 2, both columns are border and there is no cell to compute.
  ASSERT_TRUE(a.Allocate(2, 40));
  ASSERT_TRUE(b.Allocate(2, 40));
  for (int16_t y = 0; y < 40; ++y) a.PutPixel(0, y, 1);
  life::NextGeneration(a, b);
  for (int16_t y = 0; y < 40; ++y) EXPECT_EQ(b.GetPixel(0, y) + b.GetPixel(1, y), 0);
  a.Done();
  b.Done();
}

TEST_F(MachineTest, RandomFillMakesAboutOneCellInFourLive) {
  Surface board;
  ASSERT_TRUE(board.Allocate(320, 200));
  // A fixed seed makes the fill the same on each run, so the tolerance below cannot fail by
  // chance.
  life::RandomCells->RandSeed = 12345;
  life::RandomFill(board);
  int live = 0, border_live = 0;
  for (int16_t y = 0; y <= board.MaxY; ++y) {
    for (int16_t x = 0; x <= board.MaxX; ++x) {
      uint8_t cell = board.GetPixel(x, y);
      ASSERT_LE(cell, 1);
      live += cell;
      if (x == 0 || y == 0 || x == board.MaxX || y == board.MaxY) border_live += cell;
    }
  }
  // Of the 320 x 200 = 64,000 cells, between 15,360 and 16,640 may be live.
  EXPECT_NEAR(live / 64000.0, 0.25, 0.01);
  EXPECT_GT(border_live, 0) << "the border is filled too";
  // The draws go column by column: replaying them gives the first column.
  life::RandomCells->RandSeed = 12345;
  // Filling row by row would put the second draw at (1, 0) instead of (0, 1), and this comparison
  // would fail.
  for (int16_t y = 0; y <= board.MaxY; ++y) ASSERT_EQ(board.GetPixel(0, y), life::RandomCell());
  board.Done();
}

}  // namespace
}  // namespace lifebench
