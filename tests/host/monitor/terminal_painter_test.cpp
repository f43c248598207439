/*
 * Tests the escape sequences with which TerminalPainter brings a terminal from the last painted
 * picture to the next. The painter remembers the cells, place and status line it last sent: a
 * first frame, a new shape or place, or a call to Forget clears and redraws, and otherwise just
 * the differences go out. The order of Paint calls on one painter thus matters, and most tests
 * paint once to set up that memory.
 */
#include "lifebench/host/monitor/terminal_painter.h"

#include <gtest/gtest.h>

namespace lifebench::host::monitor {
namespace {

// The cells are identical blank braille patterns, so counting that glyph in the output counts the
// cells sent.
CellPicture Picture(int columns, int rows, std::string status = "") {
  CellPicture picture;
  picture.Colours = TerminalColours::kPalette256;
  picture.Columns = columns;
  picture.Rows = rows;
  picture.Cells.assign(size_t(columns) * rows, Cell{U'\u2800', 51, 16});
  picture.Status = std::move(status);
  return picture;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(TerminalPainter, FirstFrameDrawsEveryCellCentredInASynchronizedUpdate) {
  TerminalPainter painter;
  std::string out = painter.Paint(Picture(4, 2, "8\u00d78 at 1:1"), 10, 5);
  // Searching backwards from position 0 can match only at the start, so this is a prefix check.
  EXPECT_EQ(out.rfind("\x1b[?2026h\x1b[0m\x1b[2J", 0), 0u);
  EXPECT_EQ(out.substr(out.size() - 12), "\x1b[0m\x1b[?2026l");
  // Three rows in all (two of cells, the status), centred: rows 2-4, columns 4-7.
  EXPECT_NE(out.find("\x1b[2;4H"), std::string::npos);
  EXPECT_NE(out.find("\x1b[3;4H"), std::string::npos);
  EXPECT_NE(out.find("\x1b[4;4H8\u00d78 at 1:1"), std::string::npos);
  EXPECT_EQ(Count(out, "\u2800"), 8u);
  EXPECT_EQ(Count(out, "\x1b[38;5;51m"), 1u);  // colour codes only when they change
  EXPECT_EQ(Count(out, "\x1b[48;5;16m"), 1u);
}

TEST(TerminalPainter, LaterFramesSendOnlyTheChangedCells) {
  TerminalPainter painter;
  CellPicture picture = Picture(4, 2);
  painter.Paint(picture, 10, 5);
  EXPECT_EQ(painter.Paint(picture, 10, 5), "\x1b[?2026h\x1b[0m\x1b[?2026l");
  picture.Cells[5] = {U'\u28FF', 51, 16};
  picture.Cells[6] = {U'\u2801', 196, 16};
  std::string out = painter.Paint(picture, 10, 5);
  // Cell 5 is row 1, column 1 of the picture, whose corner is at row 2, column 4, hence 3;5. Cell
  // 6 follows directly, so it needs no cursor move and sends just its new foreground.
  EXPECT_EQ(out,
            "\x1b[?2026h\x1b[3;5H\x1b[38;5;51m\x1b[48;5;16m\u28FF\x1b[38;5;196m\u2801"
            "\x1b[0m\x1b[?2026l");
}

TEST(TerminalPainter, ANewShapeOrPlaceOrForgetClearsAndRedraws) {
  TerminalPainter painter;
  painter.Paint(Picture(4, 2), 10, 5);
  EXPECT_EQ(Count(painter.Paint(Picture(4, 2), 12, 5), "\u2800"), 8u);  // moved right
  // (12 - 3) / 2 and (12 - 4) / 2 both round down to 4, so the left edge stays and the shape alone
  // forces the redraw.
  EXPECT_EQ(Count(painter.Paint(Picture(3, 2), 12, 5), "\u2800"), 6u);
  painter.Forget();
  std::string out = painter.Paint(Picture(3, 2), 12, 5);
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(Count(out, "\u2800"), 6u);
}

TEST(TerminalPainter, TheStatusLineIsRewrittenOnlyWhenItChanges) {
  TerminalPainter painter;
  painter.Paint(Picture(4, 2, "a"), 10, 5);
  EXPECT_EQ(Count(painter.Paint(Picture(4, 2, "a"), 10, 5), "\x1b[2K"), 0u);
  EXPECT_EQ(Count(painter.Paint(Picture(4, 2, "b"), 10, 5), "\x1b[2K"), 1u);
}

}  // namespace
}  // namespace lifebench::host::monitor
