/*
 * Draws on a ScreenSurface through the banked window of an emulated display adapter and compares
 * the video memory with worked-out addresses or with a flat board given the same calls. A test
 * picks an adapter profile and a mode with Start, may attach a WindowCallLog to see which window
 * moves a drawing call makes, then reads the result through Vram, which ignores the window. The
 * numbers recur: in mode 101h a row is 640 bytes and a bank 65536, so row 102 starts at 65280 and
 * is the first to cross into bank 1. Reads and writes share one window or have one each, depending
 * on the profile.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "lifebench/graphics/display/graphics_module.h"
#include "lifebench/graphics/display/screen_surface.h"
#include "lifebench/graphics/display/vbe.h"
#include "lifebench/machine/access/cpu.h"
#include "lifebench/pmode/flat_memory.h"
#include "support/display_fixture.h"

namespace {

using lifebench::graphics::ScreenSurface;
using lifebench::testing_support::DisplayTest;
using lifebench::testing_support::WindowCallLog;

// Holds the screen under test together with the boards and flat buffers a test asks for. Boards
// live until TearDown; buffers are given back by FreeBuffers, which the tests that use Buffer call
// themselves.
class ScreenDrawing : public DisplayTest {
 protected:
  void TearDown() override {
    // Tests that loop over profiles have already called Done at the end of each pass, so Done has
    // to bear a second call. The base class goes last, after everything built on top of it.
    screen.Done();
    for (auto& b : boards_) b->Done();
    DisplayTest::TearDown();
  }
  void Start(const std::string& profile, uint16_t mode) {
    Build(profile);
    screen.Init();
    ASSERT_TRUE(screen.InitMode(mode));
  }
  // The positions in call order, so that one comparison covers the number, the order and the
  // targets of the window moves.
  std::vector<uint16_t> Positions(const WindowCallLog& log) {
    std::vector<uint16_t> positions;
    for (const auto& call : log.Calls()) positions.push_back(call.Position);
    return positions;
  }
  // A board whose pixel (x, y) is (x * 7 + y * 13) & 255.
  lifebench::graphics::Surface& PatternBoard(uint16_t width, uint16_t height) {
    boards_.push_back(std::make_unique<lifebench::graphics::Surface>());
    lifebench::graphics::Surface& board = *boards_.back();
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(board.Allocate(width, height));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        board.PutPixel(static_cast<int16_t>(x), static_cast<int16_t>(y),
                       static_cast<uint8_t>(x * 7 + y * 13));
    return board;
  }
  // A flat buffer of `size` bytes, returned as offset 0 of its selector.
  lifebench::graphics::FlatPointer Buffer(uint32_t size) {
    uint16_t selector = 0;
    lifebench::pmode::AllocFlat(selector, size);
    buffers_.push_back(selector);
    return {0, selector};
  }
  void FreeBuffers() {
    for (uint16_t& s : buffers_) lifebench::pmode::FreeFlat(s);
    // Emptied so that a test that loops can call Buffer and FreeBuffers again in each pass without
    // freeing a selector twice.
    buffers_.clear();
  }
  ScreenSurface screen;

 private:
  // Held by pointer so that the references PatternBoard has returned stay valid when the vector
  // grows for the next board.
  std::vector<std::unique_ptr<lifebench::graphics::Surface>> boards_;
  std::vector<uint16_t> buffers_;
};

TEST_F(ScreenDrawing, Mode13hFirstPixelCallsTheNullWindowOnce) {
  Start("vbe2", 0x13);
  WindowCallLog log(screen);
  screen.PutPixel(0, 0, 1);
  EXPECT_EQ(log.Calls().size(), 1u);
  EXPECT_EQ(screen.WriteBank, 0);
  EXPECT_EQ(screen.ReadBank, 0);
  // The 64000 bytes of the mode fit in one bank, so after the first pixel no later call has a
  // reason to move the window.
  screen.PutPixel(319, 199, 2);
  screen.HLine(0, 319, 100, 3);
  EXPECT_EQ(screen.GetPixel(319, 199), 2);
  EXPECT_EQ(log.Calls().size(), 1u);
  EXPECT_EQ(Vram(0), 1);
  EXPECT_EQ(Vram(63999), 2);
  EXPECT_EQ(Vram(32000 + 319), 3);
}

TEST_F(ScreenDrawing, HLineOfRow102SplitsAtTheWindowEnd) {
  // Bank 1 is position 1 where the window moves in steps of 64 KB, and position 16 where it moves
  // in steps of 4 KB.
  for (auto [profile, position] : {std::pair{"vbe1.2", 1}, std::pair{"granularity4k", 16}}) {
    SCOPED_TRACE(profile);
    Start(profile, 0x101);
    WindowCallLog log(screen);
    screen.HLine(0, 639, 102, 9);
    EXPECT_EQ(Positions(log), std::vector<uint16_t>{static_cast<uint16_t>(position)});
    EXPECT_EQ(screen.WriteBank, 1);
    EXPECT_EQ(Vram(65279), 0);
    // The line covers 65280 to 65919: 256 pixels at the end of bank 0, then 384 from the start of
    // bank 1. The bytes on either side of it must stay 0.
    for (uint32_t a = 65280; a < 65920; ++a) ASSERT_EQ(Vram(a), 9) << a;
    EXPECT_EQ(Vram(65920), 0);
    // Pixel 256 of row 102 is byte 65536, the first of bank 1. That bank is still shown after the
    // line, so the log must not grow.
    screen.PutPixel(256, 102, 4);
    EXPECT_EQ(Vram(65536), 4);
    EXPECT_EQ(log.Calls().size(), 1u);
    screen.Done();
  }
}

TEST_F(ScreenDrawing, VLineMovesTheWindowWhereRowsEnterANewBank) {
  Start("vbe1.2", 0x101);
  WindowCallLog log(screen);
  screen.VLine(0, 0, 102, 5);
  EXPECT_TRUE(log.Calls().empty()) << "rows 0 to 102 lie in bank 0";
  screen.VLine(0, 103, 479, 5);
  // Column 0 of row 103 is byte 65920, already in bank 1. The line then enters banks 2, 3 and 4 at
  // rows 205, 308 and 410, with one move for each.
  EXPECT_EQ(Positions(log), (std::vector<uint16_t>{1, 2, 3, 4}));
  for (uint32_t y = 0; y < 480; ++y) ASSERT_EQ(Vram(y * 640), 5) << y;
  EXPECT_EQ(Vram(1), 0);
}

TEST_F(ScreenDrawing, BanksAreCoupledThroughOneWindowAndApartThroughTwo) {
  Start("vbe1.2", 0x101);
  // 3 * 65536 / 640 is 307, whose row starts in bank 2 and ends in bank 3. Row 308 is the first to
  // lie in bank 3 from column 0.
  screen.PutPixel(0, 3 * 65536 / 640 + 1, 8);  // a pixel in bank 3
  EXPECT_EQ(screen.WriteBank, 3);
  EXPECT_EQ(screen.ReadBank, 3);

  Start("split-windows", 0x101);
  ASSERT_EQ(screen.ReadWindow, 1);
  uint32_t in_bank3 = 3 * 65536 + 40;
  // Stored straight into video memory, so that neither window has moved before GetPixel looks for
  // the byte.
  VramHost()[in_bank3] = 77;
  WindowCallLog log(screen);
  // Byte 196648 is pixel (168, 307), in the part of row 307 that lies past the bank boundary.
  auto y = static_cast<int16_t>(in_bank3 / 640), x = static_cast<int16_t>(in_bank3 % 640);
  EXPECT_EQ(screen.GetPixel(x, y), 77);
  ASSERT_EQ(log.Calls().size(), 1u);
  EXPECT_EQ(log.Calls()[0].Window, 1);
  EXPECT_EQ(log.Calls()[0].Position, screen.BankTable[3]);
  EXPECT_EQ(screen.WriteBank, 0);
  // Window A still shows bank 0 for writing while B shows bank 3.
  screen.PutPixel(5, 0, 66);
  EXPECT_EQ(log.Calls().size(), 1u);
  EXPECT_EQ(Vram(5), 66);
  // The same offset in bank 3 is where the pixel would land if it were stored through the read
  // window.
  EXPECT_EQ(Vram(3 * 65536 + 5), 0);
  EXPECT_EQ(screen.GetPixel(x, y), 77);
}

// A view of the window is a plain Surface: its lines store through the
// window shown for writing, also while the read window shows another bank.
TEST_F(ScreenDrawing, AViewOfTheWindowWritesThroughTheWriteWindow) {
  Start("split-windows", 0x101);
  ASSERT_EQ(screen.ReadWindow, 1);
  uint32_t in_bank3 = 3 * 65536 + 40;
  screen.GetPixel(static_cast<int16_t>(in_bank3 % 640), static_cast<int16_t>(in_bank3 / 640));
  // Puts the write window on bank 0, where the view's rows 0 to 15 lie. The view has no banks of
  // its own to move, so both windows must be in place before it draws.
  screen.PutPixel(0, 0, 1);
  ASSERT_EQ(screen.ReadBank, 3);
  ASSERT_EQ(screen.WriteBank, 0);
  lifebench::graphics::Surface view;
  view.SetView(screen, 0, 0, 64, 16);
  view.VLine(5, 0, 9, 44);
  view.Line(10, 2, 20, 12, 45);
  for (uint32_t y = 0; y < 10; ++y) {
    EXPECT_EQ(Vram(y * 640 + 5), 44) << y;
    EXPECT_EQ(Vram(3 * 65536 + y * 640 + 5), 0) << y;
  }
  // The line is a true diagonal of 11 pixels, with pixel i at (10 + i, 2 + i). Each one must be in
  // bank 0 and missing at the same offset of bank 3.
  for (uint32_t i = 0; i <= 10; ++i) {
    EXPECT_EQ(Vram((2 + i) * 640 + 10 + i), 45) << i;
    EXPECT_EQ(Vram(3 * 65536 + (2 + i) * 640 + 10 + i), 0) << i;
  }
}

TEST_F(ScreenDrawing, ClearFillsWholeBanksFromTheLastDown) {
  struct Case {
    uint16_t Mode;
    std::vector<uint16_t> Positions;
    uint32_t Bytes;
  };
  // The number of banks expected is the picture's bytes / 65536 + 1: one for the 64000 bytes of
  // mode 13h, five for the 307200 of mode 101h and thirteen for the 786432 of mode 105h. Since the
  // fill goes from the last bank down, it leaves bank 0 shown.
  const Case cases[] = {
      {0x13, {0}, 65536},
      {0x101, {4, 3, 2, 1, 0}, 327680},
      {0x105, {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, 13 * 65536},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Mode);
    Start("vbe1.2", c.Mode);
    screen.PutPixel(0, 0, 1);  // WriteBank 0 already: Clear moves the window all the same
    WindowCallLog log(screen);
    screen.Clear(0xC3);
    EXPECT_EQ(Positions(log), c.Positions);
    EXPECT_EQ(screen.WriteBank, 0);
    EXPECT_EQ(screen.ReadBank, 0);
    // A sample of about 16 bytes a bank. As 4099 does not divide the bank size, the samples fall
    // on other offsets in each bank.
    for (uint32_t a = 0; a < c.Bytes; a += 4099) ASSERT_EQ(Vram(a), 0xC3) << a;
    EXPECT_EQ(Vram(c.Bytes - 1), 0xC3);
    // The fill ends with its last whole bank and not with the picture, so in mode 13h it reaches
    // 65535 and not just 63999.
    EXPECT_EQ(Vram(c.Bytes), 0);
    screen.Done();
  }
}

TEST_F(ScreenDrawing, CopySurfaceWritesTheOverlapAtTheTopLeft) {
  for (auto [profile, mode] :
       {std::pair{"vbe2", 0x13}, std::pair{"vbe1.2", 0x101}, std::pair{"granularity4k", 0x101}}) {
    SCOPED_TRACE(mode);
    Start(profile, static_cast<uint16_t>(mode));
    lifebench::graphics::Surface& board = PatternBoard(320, 200);
    WindowCallLog log(screen);
    screen.CopySurface(board);
    uint32_t pitch = screen.BytesPerRow;
    for (uint32_t y = 0; y < 200; ++y)
      for (uint32_t x = 0; x < 320; ++x)
        ASSERT_EQ(Vram(y * pitch + x), static_cast<uint8_t>(x * 7 + y * 13)) << x << "," << y;
    // Only in mode 101h is the screen larger than the board, so only there are pixels to the right
    // of it and below it to check. The 200 rows end before byte 128000, inside bank 1.
    if (pitch == 640) {
      EXPECT_EQ(Vram(320), 0);
      EXPECT_EQ(Vram(200 * 640), 0);
      EXPECT_EQ(log.Calls().size(), 1u) << "bank 1 once, after the first copy's start in bank 0";
    }
    screen.Done();
  }
}

// A board whose rows run on past its block: the copy onto the screen faults
// at the first row that leaves it, in the window's first bank and beyond it,
// with the rows before it on the screen and nothing of that row.
TEST_F(ScreenDrawing, CopySurfaceFaultsAtTheFirstSourceRowOutsideItsSegment) {
  for (auto [profile, mode, height] :
       {std::tuple{"vbe2", 0x13, 10}, std::tuple{"vbe1.2", 0x101, 10},
        std::tuple{"vbe1.2", 0x101, 120}}) {
    SCOPED_TRACE(::testing::Message() << profile << " " << mode << " " << height);
    Start(profile, static_cast<uint16_t>(mode));
    lifebench::graphics::Surface& board = PatternBoard(320, static_cast<uint16_t>(height));
    // The board now claims 200 rows while its memory was allocated for 10 or 120. With 120 rows
    // the fault comes after row 102, so the copy is already in bank 1.
    board.MaxY = 199;
    // Counted from the bytes that can really be read through the selector, in whole rows of 320,
    // so the test does not assume how large a block Allocate takes.
    uint32_t rows_inside = lifebench::machine::cpu::ReadableBytes(board.Selector, 0) / 320;
    ASSERT_LT(rows_inside, 200u);
    EXPECT_THROW(screen.CopySurface(board), lifebench::machine::ProtectionFault);
    uint32_t pitch = screen.BytesPerRow;
    // Goes one row further than the source allows: the row at rows_inside must still be all 0,
    // which shows that a row is not copied in part before the fault.
    for (uint32_t y = 0; y <= rows_inside; ++y)
      for (uint32_t x = 0; x < 320; ++x)
        ASSERT_EQ(Vram(y * pitch + x), y < rows_inside ? static_cast<uint8_t>(x * 7 + y * 13) : 0)
            << x << "," << y;
    screen.Done();
  }
}

TEST_F(ScreenDrawing, CopiesIgnoreSourcesWithoutMemoryOrOnTheWindow) {
  for (auto [profile, mode] : {std::pair{"vbe2", 0x13}, std::pair{"vbe2", 0x101}}) {
    SCOPED_TRACE(mode);
    Start(profile, static_cast<uint16_t>(mode));
    lifebench::graphics::Surface empty;
    ScreenSurface other;  // a screen in mode 13h lies on VideoSelector
    // Given a size as well, so that the only thing that sets this source apart from a usable one
    // is its selector.
    other.Selector = lifebench::graphics::Graphics->VideoSelector;
    other.MaxX = 319;
    other.MaxY = 199;
    screen.CopySurface(empty);
    screen.CopySurface(other);
    screen.CopyRect(0, 0, empty, 0, 0, 9, 9);
    screen.CopyRect(0, 0, other, 0, 0, 9, 9);
    for (uint32_t a = 0; a < 64000; ++a) ASSERT_EQ(Vram(a), 0) << a;
    screen.Done();
  }
}

TEST_F(ScreenDrawing, CopyRectPlacesRowsThroughWriteSpan) {
  Start("vbe1.2", 0x101);
  lifebench::graphics::Surface& board = PatternBoard(64, 64);
  // The source rectangle is 40 x 10 and lands on columns 600 to 639, so it just reaches the right
  // border. Rows 100 and 101 are written in bank 0 and the rest in bank 1.
  screen.CopyRect(600, 100, board, 10, 20, 49, 29);  // rows 100 to 109 straddle bank 0 and 1
  for (uint32_t r = 0; r < 10; ++r)
    for (uint32_t k = 0; k < 40; ++k)
      ASSERT_EQ(Vram((100 + r) * 640 + 600 + k),
                static_cast<uint8_t>((10 + k) * 7 + (20 + r) * 13));
  EXPECT_EQ(Vram(100 * 640 + 599), 0);
  screen.CopyRect(0, 0, board, 0, 5, 9, 4);  // y1 > y2: nothing
  EXPECT_EQ(Vram(0), 0);
}

TEST_F(ScreenDrawing, SpansEndingOnTheWindowsLastByteAdvanceRightAfter) {
  Start("vbe1.2", 0x101);
  lifebench::graphics::FlatPointer span = Buffer(256);
  for (uint32_t i = 0; i < 256; ++i)
    lifebench::machine::cpu::Write8(span.Selector, i, static_cast<uint8_t>(i));
  WindowCallLog log(screen);
  // The last byte written is the last of bank 0. The window moves on at once and not at the next
  // access, so WriteBank is 1 although nothing has been stored there; with one window, ReadBank
  // follows.
  screen.WriteSpan(span, 0, 102, 256);  // 65280 to 65535
  EXPECT_EQ(Positions(log), std::vector<uint16_t>{1});
  EXPECT_EQ(screen.WriteBank, 1);
  EXPECT_EQ(screen.ReadBank, 1);
  EXPECT_EQ(Vram(65535), 255);
  lifebench::graphics::FlatPointer back = Buffer(640);
  screen.ReadSpan(0, 102, back, 256);
  // The first 1 is from the write. The read has to go back to bank 0 for its bytes, and then
  // advances in the same way after the last of them.
  EXPECT_EQ(Positions(log), (std::vector<uint16_t>{1, 0, 1}));
  for (uint32_t i = 0; i < 256; ++i) ASSERT_EQ(lifebench::machine::cpu::Read8(back.Selector, i), i);
  // Across the end: the first part in bank 0, the rest at offset 0 of bank 1.
  screen.WriteSpan(span, 200, 101, 200);  // 64840 to 65039
  EXPECT_EQ(Vram(64840), 0);
  EXPECT_EQ(Vram(65039), 199);
  screen.HLine(0, 639, 102, 1);
  // Brings the window back to bank 0 after the line has left it on bank 1, so that the next read
  // begins without a move and the log shows the crossing alone.
  screen.ReadSpan(500, 101, back, 36);  // 65140 to 65175, back in bank 0
  log.Clear();
  screen.ReadSpan(0, 102, back, 640);  // crosses once; bank 0 is already shown
  EXPECT_EQ(Positions(log), std::vector<uint16_t>{1});
  for (uint32_t i = 0; i < 640; ++i) ASSERT_EQ(lifebench::machine::cpu::Read8(back.Selector, i), 1);
  FreeBuffers();
}

TEST_F(ScreenDrawing, GetImageThenPutImageLeavesTheScreenUnchanged) {
  Start("granularity4k", 0x101);
  lifebench::graphics::Surface& board = PatternBoard(640, 480);
  screen.CopySurface(board);
  std::vector<uint8_t> before(VramHost(), VramHost() + 640 * 480);
  // An image block is a 16-bit width, a 16-bit height and then the pixels row by row: here 400 -
  // 101 + 1 = 300 by 120 - 81 + 1 = 40.
  lifebench::graphics::FlatPointer image = Buffer(4 + 300 * 40);
  screen.GetImage(400, 120, 101, 81, image);  // corners in any order; rows 81 to 120 cross bank 1
  EXPECT_EQ(lifebench::machine::cpu::Read16(image.Selector, 0), 300);
  EXPECT_EQ(lifebench::machine::cpu::Read16(image.Selector, 2), 40);
  EXPECT_EQ(lifebench::machine::cpu::Read8(image.Selector, 4),
            static_cast<uint8_t>(101 * 7 + 81 * 13));
  // Wipes the screen so that the pixels compared below can only have come from PutImage.
  screen.Clear(0);
  screen.PutImage(101, 81, image);
  for (uint32_t y = 81; y <= 120; ++y)
    for (uint32_t x = 101; x <= 400; ++x)
      ASSERT_EQ(Vram(y * 640 + x), before[y * 640 + x]) << x << "," << y;
  EXPECT_EQ(Vram(81 * 640 + 100), 0);
  FreeBuffers();
}

TEST_F(ScreenDrawing, SpriteRunsSplitAtTheWindowEnd) {
  Start("vbe1.2", 0x101);
  // Two rows: row 0 skips 250 pixels, then 10 pixels cross 65535; row 1 one run of 3.
  lifebench::graphics::FlatPointer sprite = Buffer(64);
  uint16_t sel = sprite.Selector;
  // The row table follows 8 header bytes, and its first word, 4, is also its size: two entries of
  // two bytes. Each row is then a byte with the number of runs, and each run is a word of pixels
  // to skip, a word of length and its pixels.
  uint32_t p = 8;
  lifebench::machine::cpu::Write16(sel, p, 4);  // row table of 2 entries
  p += 4;
  lifebench::machine::cpu::Write8(sel, p++, 1);
  lifebench::machine::cpu::Write16(sel, p, 250);
  lifebench::machine::cpu::Write16(sel, p + 2, 10);
  p += 4;
  for (int i = 0; i < 10; ++i)
    lifebench::machine::cpu::Write8(sel, p++, static_cast<uint8_t>(0x10 + i));
  lifebench::machine::cpu::Write8(sel, p++, 1);
  lifebench::machine::cpu::Write16(sel, p, 0);
  lifebench::machine::cpu::Write16(sel, p + 2, 3);
  p += 4;
  for (int i = 0; i < 3; ++i)
    lifebench::machine::cpu::Write8(sel, p++, static_cast<uint8_t>(0x20 + i));
  WindowCallLog log(screen);
  // Row 102 starts at 65280, so a skip of 250 leads to 65530: six pixels fit in bank 0 and four go
  // to bank 1. Row 103 starts at 65920, in the bank already shown.
  screen.PutSprite(0, 102, sprite);  // the run covers 65530 to 65539
  EXPECT_EQ(Positions(log), std::vector<uint16_t>{1}) << "once, not again for the next row";
  EXPECT_EQ(Vram(65529), 0);
  for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(Vram(65530 + i), 0x10 + i);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(Vram(103 * 640 + i), 0x20 + i);
  EXPECT_EQ(screen.WriteBank, 1);
  FreeBuffers();
}

TEST_F(ScreenDrawing, LineWalksBothWaysThroughTheBanks) {
  Start("vbe1.2", 0x101);
  WindowCallLog log(screen);
  screen.Line(10, 0, 10, 479, 3);  // down through banks 0 to 4
  screen.Line(20, 479, 30, 0, 4);  // and back up
  // The second line starts on row 479, in bank 4 where the first one ended, so 4 is not asked for
  // twice.
  std::vector<uint16_t> expected{1, 2, 3, 4, 3, 2, 1, 0};
  EXPECT_EQ(Positions(log), expected);
  // 4F05h is the VBE function that controls the display window.
  for (const auto& call : log.Calls()) EXPECT_EQ(call.AX, 0x4F05);
  EXPECT_EQ(Vram(479 * 640 + 10), 3);
  EXPECT_EQ(Vram(479 * 640 + 20), 4);
  EXPECT_EQ(Vram(30), 4);
}

TEST_F(ScreenDrawing, StretchCopyScalesIntoTheBankedWindow) {
  Start("vbe1.2", 0x101);
  lifebench::graphics::Surface& board = PatternBoard(4, 4);
  // Four source pixels over eight give each one two columns and two rows, hence x / 2 and y / 2
  // below. Rows 100 to 107 also take the copy across the bank boundary.
  screen.StretchCopy(0, 100, 7, 107, board, 0, 0, 3, 3);  // every pixel doubled
  for (uint32_t y = 0; y < 8; ++y)
    for (uint32_t x = 0; x < 8; ++x)
      ASSERT_EQ(Vram((100 + y) * 640 + x), static_cast<uint8_t>((x / 2) * 7 + (y / 2) * 13));
}

// Through the banked window the scaled copy leaves what it leaves on a flat
// board of the screen's size: corners either way round, a source away from
// the origin, shrinking, and destinations cut at the borders and across the
// bank boundary.
TEST_F(ScreenDrawing, StretchCopyMatchesTheFlatBoard) {
  struct Case {
    const char* Name;
    // Two corners of the target, then two corners of the source, in the order StretchCopy takes
    // them. Shrunk, for example, maps 36 x 32 pixels onto 10 x 10.
    int16_t X1, Y1, X2, Y2, SX1, SY1, SX2, SY2;
  };
  const Case cases[] = {
      {"OffsetSourceGrown", 10, 20, 60, 50, 5, 7, 20, 14},
      {"CornersReversed", 60, 50, 10, 20, 20, 14, 5, 7},
      {"Shrunk", 0, 0, 9, 9, 3, 2, 38, 33},
      {"CutAtTheBorders", -20, -10, 700, 500, 1, 1, 30, 30},
      {"AcrossTheBankBoundary", 300, 95, 639, 110, 0, 10, 39, 19},
  };
  Start("vbe1.2", 0x101);
  lifebench::graphics::Surface& source = PatternBoard(40, 40);
  lifebench::graphics::Surface& flat = PatternBoard(640, 480);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    screen.Clear(0);
    // Both start each case empty, so pixels of the case before cannot hide a difference. This also
    // wipes the pattern the flat board was made with.
    flat.Clear(0);
    screen.StretchCopy(c.X1, c.Y1, c.X2, c.Y2, source, c.SX1, c.SY1, c.SX2, c.SY2);
    flat.StretchCopy(c.X1, c.Y1, c.X2, c.Y2, source, c.SX1, c.SY1, c.SX2, c.SY2);
    // The flat board has the screen's 640 bytes a row, so the same address means the same pixel on
    // both.
    const uint8_t* expected = lifebench::machine::cpu::ReadRange(flat.Selector, 0, 640 * 480);
    for (uint32_t a = 0; a < 640 * 480; ++a)
      ASSERT_EQ(Vram(a), expected[a]) << a % 640 << "," << a / 640;
  }
}

// Source rows from 1200 up have no row-table entry: the copy faults there, on
// the screen as on a flat board, after the same rows.
TEST_F(ScreenDrawing, StretchCopyFaultsAtTheRowTablesEnd) {
  Start("vbe1.2", 0x101);
  lifebench::graphics::Surface& source = PatternBoard(4, 1200);
  lifebench::graphics::Surface& flat = PatternBoard(640, 480);
  screen.Clear(0);
  flat.Clear(0);
  // Ten source rows go to ten target rows, one to one. Rows 1195 to 1199 fill rows 0 to 4, and row
  // 1200, meant for row 5, faults.
  EXPECT_THROW(screen.StretchCopy(0, 0, 3, 9, source, 0, 1195, 3, 1204),
               lifebench::machine::ProtectionFault);
  EXPECT_THROW(flat.StretchCopy(0, 0, 3, 9, source, 0, 1195, 3, 1204),
               lifebench::machine::ProtectionFault);
  const uint8_t* expected = lifebench::machine::cpu::ReadRange(flat.Selector, 0, 640 * 10);
  for (uint32_t a = 0; a < 640 * 10; ++a)
    ASSERT_EQ(Vram(a), expected[a]) << a % 640 << "," << a / 640;
  EXPECT_NE(Vram(4 * 640), 0) << "the rows before the fault are drawn";
  EXPECT_EQ(Vram(5 * 640), 0);
}

TEST_F(ScreenDrawing, LinearFrameBufferSpansDoNothing) {
  Start("vbe2", 0x101);
  // The rest depends on this: with a linear frame buffer there is no window to write spans
  // through, and both span calls leave their target as it was, while single pixels still work.
  ASSERT_TRUE(screen.LinearBuffer);
  lifebench::graphics::FlatPointer span = Buffer(16);
  lifebench::machine::cpu::Write8(span.Selector, 0, 0xAA);
  screen.WriteSpan(span, 0, 0, 16);
  EXPECT_EQ(Vram(0), 0);
  VramHost()[0] = 0x55;
  screen.ReadSpan(0, 0, span, 16);
  EXPECT_EQ(lifebench::machine::cpu::Read8(span.Selector, 0), 0xAA);
  screen.PutPixel(639, 479, 6);
  EXPECT_EQ(Vram(640 * 480 - 1), 6);
  EXPECT_EQ(screen.GetPixel(0, 0), 0x55);
  FreeBuffers();
}

TEST_F(ScreenDrawing, WindowMovesReachTheAdapterThroughEveryRoutine) {
  for (const char* profile : {"vbe1.2", "no-window-function", "universal"}) {
    SCOPED_TRACE(profile);
    Build(profile);
    // Set after Build and before Init, which is why this test does not use Start. Without it a
    // profile could offer the linear buffer, and no window would be moved.
    lifebench::graphics::Graphics->NoLinearBuffer = true;
    screen.Init();
    ASSERT_TRUE(screen.InitMode(0x101));
    // Counted by the emulated adapter and not by the call log, so it shows that a move arrived
    // whichever routine the profile provides. Row 479 is in bank 4, reached from bank 0 in one
    // move.
    uint64_t before = Pc().Video().WindowMoves();
    screen.PutPixel(0, 479, 12);
    EXPECT_EQ(Pc().Video().WindowMoves(), before + 1);
    EXPECT_EQ(Vram(479 * 640), 12);
    screen.Done();
  }
}

}  // namespace

namespace {

// A block of `bytes` in flat memory, for images and sprites.
lifebench::graphics::FlatPointer Store(const std::vector<uint8_t>& bytes, uint16_t& selector) {
  // The selector also goes back to the caller, who has to free it: blocks made here are not on the
  // list that FreeBuffers clears.
  lifebench::pmode::AllocFlat(selector, static_cast<uint32_t>(bytes.size()));
  std::memcpy(lifebench::machine::cpu::WriteRange(selector, 0, static_cast<uint32_t>(bytes.size())),
              bytes.data(), bytes.size());
  return {0, selector};
}

// An image block of w x h pixels, and a sprite of two rows of runs.
std::vector<uint8_t> Image(uint16_t w, uint16_t h) {
  std::vector<uint8_t> b{static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8),
                         static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8)};
  // Pixel values run from 1 to 251 and never are 0, so each pixel of the image differs from an
  // empty background.
  for (uint32_t i = 0; i < uint32_t{w} * h; ++i) b.push_back(static_cast<uint8_t>(1 + i % 251));
  return b;
}
std::vector<uint8_t> Sprite() {
  return {0, 0, 0, 0, 0, 0,    0,    0,   4, 0, 0, 0,     // header, row table of 2 rows
          2, 3, 0, 2, 0, 0x51, 0x52, 1,   0, 1, 0, 0x53,  // row 0: two runs
          1, 0, 0, 3, 0, 0x54, 0x55, 0x56};               // row 1: one run
}

}  // namespace

// Rows from 1200 up have no row-table entry. Every banked operation that
// looks a row up faults there, as the same call does on a flat board, with
// nothing drawn, no window moved and no host memory past the table read.
TEST_F(ScreenDrawing, RowsPastTheTableFaultInEveryBankedOperation) {
  for (auto [profile, mode] :
       {std::pair{"vbe1.2", 0x101}, std::pair{"split-windows", 0x101}, std::pair{"vbe2", 0x13}}) {
    SCOPED_TRACE(::testing::Message() << profile << " " << mode);
    Start(profile, static_cast<uint16_t>(mode));
    lifebench::graphics::Surface& flat = PatternBoard(640, 480);
    lifebench::graphics::Surface& source = PatternBoard(16, 16);
    uint16_t image_selector = 0, sprite_selector = 0;
    lifebench::graphics::FlatPointer image = Store(Image(8, 4), image_selector);
    lifebench::graphics::FlatPointer sprite = Store(Sprite(), sprite_selector);
    lifebench::graphics::FlatPointer block = Buffer(4 + 16 * 16);
    screen.Clear(7);
    screen.PutPixel(0, 0, 7);  // both windows on bank 0
    // All of the video memory and not just the visible rows, so that a stray write outside the
    // picture is found too.
    const std::vector<uint8_t> vram_before(VramHost(), VramHost() + Pc().Video().Memory().Size());
    struct Case {
      const char* Name;
      std::function<void(lifebench::graphics::Surface&)> Draw;
      bool OnFlat;  // the operation exists on a flat board too
    };
    // The rows are chosen so that each call meets the table's end in its own way: at the first
    // missing row, 1200, well past it, on the source side only, or on the target side only.
    const Case cases[] = {
        {"PutImage", [&](lifebench::graphics::Surface& s) { s.PutImage(0, 1300, image); }, true},
        {"GetImage", [&](lifebench::graphics::Surface& s) { s.GetImage(0, 1300, 15, 1315, block); },
         true},
        {"PutSprite", [&](lifebench::graphics::Surface& s) { s.PutSprite(3, 1200, sprite); }, true},
        {"Line", [&](lifebench::graphics::Surface& s) { s.Line(0, 1640, 0, 1640, 1); }, true},
        {"Line from row 1200", [&](lifebench::graphics::Surface& s) { s.Line(5, 1200, 0, 0, 1); },
         true},
        {"CopyRect source",
         [&](lifebench::graphics::Surface& s) { s.CopyRect(0, 0, source, 0, 1300, 3, 1301); },
         true},
        {"CopyRect target",
         [&](lifebench::graphics::Surface& s) { s.CopyRect(0, 1250, source, 0, 0, 3, 1); }, true},
        {"WriteSpan",
         [&](lifebench::graphics::Surface& s) {
           // Spans exist only on ScreenSurface. The cast holds because these cases have OnFlat
           // false and so are never run on the flat board.
           static_cast<ScreenSurface&>(s).WriteSpan({0, source.Selector}, 0, 1300, 10);
         },
         false},
        {"ReadSpan",
         [&](lifebench::graphics::Surface& s) {
           static_cast<ScreenSurface&>(s).ReadSpan(0, 1300, block, 10);
         },
         false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.Name);
      WindowCallLog log(screen);
      EXPECT_THROW(c.Draw(screen), lifebench::machine::ProtectionFault);
      // The fault must come from looking the row up, before a bank is chosen for it; a move logged
      // here would mean that the window was changed first.
      EXPECT_TRUE(log.Calls().empty());
      if (c.OnFlat) {
        EXPECT_THROW(c.Draw(flat), lifebench::machine::ProtectionFault);
      }
    }
    EXPECT_TRUE(std::equal(vram_before.begin(), vram_before.end(), VramHost()))
        << "video memory unchanged";
    lifebench::pmode::FreeFlat(image_selector);
    lifebench::pmode::FreeFlat(sprite_selector);
    FreeBuffers();
    screen.Done();
  }
}

// A view made with SetView of the screen itself draws in its rectangle: the
// same bytes as the same view of a flat board of the screen's shape, through
// every operation, Clear of the view filling only the rectangle.
TEST_F(ScreenDrawing, AViewOfABankedScreenDrawsWhereAViewOfAFlatBoardDraws) {
  for (auto [profile, mode] :
       {std::pair{"vbe1.2", 0x101}, std::pair{"split-windows", 0x101}, std::pair{"vbe2", 0x13}}) {
    SCOPED_TRACE(::testing::Message() << profile << " " << mode);
    Start(profile, static_cast<uint16_t>(mode));
    const uint32_t width = static_cast<uint32_t>(screen.MaxX + 1);
    const uint32_t height = static_cast<uint32_t>(screen.MaxY + 1);
    // The same width as the screen, so that a byte's offset in the board equals its address in
    // video memory.
    lifebench::graphics::Surface& flat =
        PatternBoard(static_cast<uint16_t>(width), static_cast<uint16_t>(height));
    lifebench::graphics::Surface& source = PatternBoard(40, 30);
    // Has to be done before SetView, while the screen still covers all its rows; afterwards the
    // pixels outside the rectangle could not be reached.
    for (uint32_t y = 0; y < height; ++y)  // the same background on both
      for (uint32_t x = 0; x < width; ++x)
        screen.PutPixel(static_cast<int16_t>(x), static_cast<int16_t>(y),
                        static_cast<uint8_t>(x * 7 + y * 13));
    uint16_t image_selector = 0, sprite_selector = 0;
    lifebench::graphics::FlatPointer image = Store(Image(30, 12), image_selector);
    lifebench::graphics::FlatPointer sprite = Store(Sprite(), sprite_selector);
    lifebench::graphics::FlatPointer screen_block = Buffer(4 + 20 * 20),
                                     flat_block = Buffer(4 + 20 * 20);
    // In mode 101h the rectangle crosses the bank boundaries at rows 102 and 204.
    const uint16_t x0 = 100, y0 = mode == 0x13 ? 40 : 90;
    // The rectangle stays inside the screen in both modes: columns 100 to 299 and rows 40 to 189
    // in mode 13h, columns 100 to 499 and rows 90 to 289 in mode 101h.
    const uint16_t w = mode == 0x13 ? 200 : 400, h = mode == 0x13 ? 150 : 200;
    auto draw = [&](lifebench::graphics::Surface& s, lifebench::graphics::FlatPointer got) {
      s.Clear(9);
      s.PutPixel(3, 4, 10);
      // Runs past both sides of the view on purpose, as the next line does above and below: what
      // is cut must be cut at the rectangle and not at the screen's border.
      s.HLine(-5, 1000, 20, 11);
      s.VLine(7, -3, 500, 12);
      s.Line(0, 0, static_cast<int16_t>(w - 1), static_cast<int16_t>(h - 1), 13);
      s.Line(static_cast<int16_t>(w - 1), 5, 2, static_cast<int16_t>(h - 2), 14);
      s.FillRect(10, 10, 60, 70, 15);
      s.Circle(100, 100, 40, 16);
      s.PutImage(50, static_cast<int16_t>(h - 20), image);
      s.PutSprite(5, 30, sprite);
      s.CopyRect(150, 12, source, 2, 3, 30, 25);
      s.StretchCopy(120, 60, 199, 119, source, 0, 0, 39, 29);
      s.GetImage(40, 40, 59, 59, got);
      // Comes last because it covers the view's top left 40 x 30 pixels and with them part of what
      // was drawn before.
      s.CopySurface(source);
    };
    // The screen narrows itself; a board that owns its block cannot, so a
    // surface of its own becomes the view of it.
    screen.SetView(screen, x0, y0, w, h);
    lifebench::graphics::Surface flat_view;
    flat_view.SetView(flat, x0, y0, w, h);
    draw(screen, screen_block);
    draw(flat_view, flat_block);
    const uint8_t* expected = lifebench::machine::cpu::ReadRange(flat.Selector, 0, width * height);
    for (uint32_t a = 0; a < width * height; ++a)
      ASSERT_EQ(Vram(a), expected[a]) << "pixel " << a % width << "," << a / width;
    // Pixel (w - 3, 2) of the view is touched by none of the drawing after Clear, so it still has
    // the fill colour. The pixel above the view's corner keeps its background, 65 in mode 101h and
    // 183 in mode 13h.
    EXPECT_EQ(Vram((y0 + 2u) * width + x0 + w - 3), 9) << "the view was cleared";
    EXPECT_NE(Vram((y0 - 1u) * width + x0), 9) << "and nothing above it";
    const uint8_t* got = lifebench::machine::cpu::ReadRange(screen_block.Selector, 0, 4 + 20 * 20);
    const uint8_t* want = lifebench::machine::cpu::ReadRange(flat_block.Selector, 0, 4 + 20 * 20);
    EXPECT_TRUE(std::equal(got, got + 4 + 20 * 20, want)) << "GetImage read the same block";
    lifebench::pmode::FreeFlat(image_selector);
    lifebench::pmode::FreeFlat(sprite_selector);
    FreeBuffers();
    screen.Done();
  }
}
