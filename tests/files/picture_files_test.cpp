/*
 * Saves boards as PCX and PNG files, loads them back and compares pixels, palette, pixel shape
 * and, for PCX, the bytes of a second save. Files that cannot be loaded or saved must give false
 * and an error naming the path, with no board left behind by a load. The last test draws the same
 * figures on a banked screen and on a board in memory and expects identical files. PictureFiles
 * gives each test an empty folder that is removed afterwards.
 */
#include "lifebench/files/picture_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/surface/board_fixture.h"
#include "lifebench/graphics/display/screen_surface.h"
#include "support/display_fixture.h"

namespace lifebench {
namespace {

namespace fs = std::filesystem;

using files::PictureInfo;
using testing::HasSubstr;
using testing_support::Pattern;
using testing_support::Picture;

class PictureFiles : public testing_support::SurfaceTest {
 protected:
  PictureFiles() {
    // The process id keeps test processes that run at the same time out of each other's folder;
    // removing it first clears what an earlier process with the same id may have left.
    folder_ = fs::path(testing::TempDir()) / ("picture_files_" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  ~PictureFiles() override { fs::remove_all(folder_); }

  std::string At(const std::string& name) const { return (folder_ / name).string(); }
  static std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void Put(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a loader opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  static PictureInfo Info() {
    PictureInfo info;
    // The cast wraps at 256: entry 23 is 253 and entry 24 is 264 - 256 = 8. As 11 is odd, any 256
    // entries in a row all differ, so a shifted or swapped palette shows up.
    for (size_t i = 0; i < info.Colours.size(); ++i) info.Colours[i] = static_cast<uint8_t>(i * 11);
    info.PerUnitX = 6, info.PerUnitY = 5;
    return info;
  }

 private:
  fs::path folder_;
};

// A board saved, loaded and saved again gives the same file, byte for
// byte; the loaded board has the pixels, the palette (also in 6 bits in
// its Palette) and the pixel shape.
TEST_F(PictureFiles, PcxRoundTripIsByteIdentical) {
  graphics::Surface& board = Board(37, 11);  // an odd width: each line padded
  Pattern(board);
  // PCX marks a run count by its two top bits, so a bare 0xC7 would read as a run of seven. It has
  // to be written as the pair C1 C7, a run of one.
  board.PutPixel(0, 0, 0xC7);  // a value that needs a run token on its own
  std::string error;
  ASSERT_TRUE(files::SavePcx(board, Info(), At("a.pcx"), error)) << error;
  files::Picture loaded;
  ASSERT_TRUE(files::LoadPcx(At("a.pcx"), loaded, error)) << error;
  ASSERT_TRUE(loaded.Board);
  EXPECT_EQ(Picture(*loaded.Board), Picture(board));
  EXPECT_EQ(loaded.Info.Colours, Info().Colours);
  EXPECT_EQ(loaded.Info.PerUnitX, 6u);
  // Colour 1's red is byte 3 of Colours, 3 x 11 = 33, and 33 >> 2 = 8 in six bits.
  EXPECT_EQ(loaded.Board->Palette[1][0], (11 * 3) >> 2);
  ASSERT_TRUE(files::SavePcx(*loaded.Board, loaded.Info, At("b.pcx"), error)) << error;
  EXPECT_EQ(Bytes(At("b.pcx")), Bytes(At("a.pcx")));
}

TEST_F(PictureFiles, PngOfABoardDecodesToItsPixelsAndPalette) {
  graphics::Surface& board = Board(64, 3);
  Pattern(board, 5);
  std::string error;
  ASSERT_TRUE(files::SavePng(board, Info(), At("a.png"), error)) << error;
  files::Picture loaded;
  ASSERT_TRUE(files::LoadPng(At("a.png"), loaded, error)) << error;
  EXPECT_EQ(Picture(*loaded.Board), Picture(board));
  EXPECT_EQ(loaded.Info.Colours, Info().Colours);
  EXPECT_EQ(loaded.Info.PerUnitY, 5u);
}

// The surface's own 6-bit palette, widened the way the screen's DAC values
// are: 0 stays 0, 63 becomes 255.
TEST_F(PictureFiles, PaletteOfWidensSixBitsToEight) {
  graphics::Surface& board = Board(1, 1);
  board.Palette[0][0] = 0, board.Palette[0][1] = 63, board.Palette[0][2] = 32;
  const files::Palette palette = files::PaletteOf(board);
  EXPECT_EQ(palette[0], 0);
  EXPECT_EQ(palette[1], 255);
  // 32 x 255 / 63 is about 129.5 and comes out as 130. A plain shift by two would give 128 here
  // and only 252 for 63.
  EXPECT_EQ(palette[2], 130);
}

TEST_F(PictureFiles, LoadingRefusesWithTheReasonAndLeavesNoBoard) {
  graphics::Surface& board = Board(4, 4);
  std::string error;
  ASSERT_TRUE(files::SavePng(board, Info(), At("real.png"), error)) << error;
  ASSERT_TRUE(files::SavePcx(board, Info(), At("real.pcx"), error)) << error;
  std::vector<uint8_t> cut = Bytes(At("real.pcx"));
  // The PCX header takes 128 bytes, so it is still whole and the loader gets as far as the missing
  // data; the 769-byte palette block at the end of the file cannot fit in what is left.
  cut.resize(200);
  Put(At("cut.pcx"), cut);
  std::vector<uint8_t> tall = Bytes(At("real.pcx"));
  // These header bytes hold the last row, low byte first: 0x04B0 = 1200. The last row is
  // inclusive, which makes 1201 rows.
  tall[10] = 0xB0, tall[11] = 0x04;  // rows 0 to 1200: one past the row table
  Put(At("tall.pcx"), tall);
  struct Case {
    bool Png;
    std::string Path;
    const char* Reason;
  };
  // Two cases give each loader a valid file of the other format. /dev/zero has no end, so it must
  // be refused by its kind and not by reading it through.
  const Case cases[] = {
      {true, At("missing.png"), "No such file"},
      {true, At("real.pcx"), "not a PNG file"},
      {false, At("real.png"), "not a PCX file"},
      {false, At("cut.pcx"), "truncated"},
      {false, At("tall.pcx"), "at most 65535 x 1200"},
      {true, At(""), "not a regular file"},  // the folder itself
      {false, "/dev/zero", "not a regular file"},
  };
  for (const Case& c : cases) {
    files::Picture loaded;
    // Without this, the text of the case before could satisfy the checks below.
    error.clear();
    EXPECT_FALSE(c.Png ? files::LoadPng(c.Path, loaded, error)
                       : files::LoadPcx(c.Path, loaded, error))
        << c.Path;
    EXPECT_THAT(error, HasSubstr(c.Path)) << "names the file";
    EXPECT_THAT(error, HasSubstr(c.Reason)) << c.Path;
    EXPECT_FALSE(loaded.Board);
  }
}

TEST_F(PictureFiles, SavingFailsCleanlyAndKeepsWhatWasThere) {
  graphics::Surface& board = Board(4, 4);
  std::string error;
  EXPECT_FALSE(files::SavePng(board, Info(), At("none/a.png"), error));
  EXPECT_THAT(error, HasSubstr(At("none/a.png")));
  graphics::Surface empty;
  Put(At("kept.pcx"), {1, 2, 3});
  // The refusal has to come before the target is replaced, or the three bytes put there would be
  // gone.
  EXPECT_FALSE(files::SavePcx(empty, Info(), At("kept.pcx"), error));
  EXPECT_THAT(error, HasSubstr("no pixels"));
  EXPECT_EQ(Bytes(At("kept.pcx")), (std::vector<uint8_t>{1, 2, 3}));
}

class ScreenFiles : public testing_support::DisplayTest {};

// The banked screen is read through its own window: its file is the one a
// board with the same drawing gives.
TEST_F(ScreenFiles, ABankedScreenSavesAsABoardDoes) {
  Build("vbe1.2");
  graphics::ScreenSurface screen;
  screen.Init();
  // Mode 101h is 640 x 480 with one byte a pixel, 307,200 bytes in all, far more than a 64 KB
  // window shows at once.
  ASSERT_TRUE(screen.InitMode(0x101));
  graphics::OwnedSurface board = graphics::NewBoard(640, 480);
  ASSERT_TRUE(board);
  for (graphics::Surface* s : {static_cast<graphics::Surface*>(&screen), board.Get()}) {
    s->Clear(3);
    // With 640-byte lines and 64 KB banks, offset 65536 = 102 x 640 + 256 falls in row 102 at
    // column 256, inside this rectangle.
    s->FillRect(100, 90, 600, 120, 9);  // across a bank boundary
    s->DrawText(10, 100, "banked", 15);
  }
  const std::string dir = testing::TempDir();
  const std::string on_screen = dir + "/screen_" + std::to_string(getpid()) + ".pcx";
  const std::string on_board = dir + "/board_" + std::to_string(getpid()) + ".pcx";
  std::string error;
  // Both saves get the same default PictureInfo, so the files can differ only through what is read
  // from the surfaces.
  ASSERT_TRUE(files::SavePcx(screen, {}, on_screen, error)) << error;
  ASSERT_TRUE(files::SavePcx(*board, {}, on_board, error)) << error;
  std::ifstream a(on_screen, std::ios::binary), b(on_board, std::ios::binary);
  // The form with both ends given also fails when one file is longer than the other.
  EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(a), {}, std::istreambuf_iterator<char>(b)));
  fs::remove(on_screen);
  fs::remove(on_board);
  board.Reset();
  screen.Done();
}

}  // namespace
}  // namespace lifebench
