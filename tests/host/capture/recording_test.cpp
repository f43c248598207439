#include "lifebench/host/capture/recording.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lifebench/graphics/display/screen_surface.h"
#include "lifebench/host/capture/screenshot.h"
#include "lifebench/machine/machine.h"
#include "support/display_fixture.h"
#include "support/gif_decoder.h"

namespace lifebench {
namespace {

using testing_support::Decode;
using testing_support::DisplayTest;

class Recording : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    Pc().Interrupts().UseManualClock();
    path_ = testing::TempDir() + "/recording_" + std::to_string(getpid()) + ".gif";
  }
  void TearDown() override {
    screen.Done();
    unlink(path_.c_str());
    DisplayTest::TearDown();
  }
  std::vector<uint8_t> Written() {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  graphics::ScreenSurface screen;
  std::string path_;
};

TEST_F(Recording, FramesAreTimedByTheMachinesClockAndEndWithTheLastPictureShown) {
  host::capture::LastPicture picture(Pc());
  host::capture::Recording recording(Pc(), true);
  recording.TakeFrame();  // text mode: nothing to take
  screen.Init();
  ASSERT_TRUE(screen.InitMode(0x13));
  screen.SetPaletteEntry(1, 0, 63, 63);
  recording.TakeFrame();
  Pc().Interrupts().Tick(2);  // two ticks of 54.9 ms at the BIOS's rate
  screen.PutPixel(10, 20, 1);
  recording.TakeFrame();
  Pc().Interrupts().Tick(4);
  screen.FillRect(100, 50, 109, 59, 1);  // drawn after the last frame taken
  screen.Done();                         // text mode
  std::string error;
  ASSERT_TRUE(recording.Finish(path_, error)) << error;

  testing_support::Decoded d = Decode(Written());
  EXPECT_EQ(d.Width, 320);
  EXPECT_EQ(d.Height, 200);
  ASSERT_EQ(d.Frames.size(), 3u);
  EXPECT_EQ(d.Frames[0].DelayCs, 10);  // 109.8 ms
  EXPECT_EQ(d.Frames[1].DelayCs, 22);  // to 329.5 ms
  EXPECT_EQ(d.Frames[1].Width, 1);
  EXPECT_EQ(d.Frames[2].Left, 100);
  EXPECT_EQ(d.Frames[2].Width, 10);
  // The last picture is the screenshot's.
  machine::video::Frame last = picture.Frame();
  std::vector<uint8_t> rgb;
  for (uint8_t v : last.Pixels)
    for (int k = 0; k < 3; ++k) rgb.push_back(host::capture::Scale6To8(last.Dac[v * 3u + k]));
  EXPECT_EQ(d.Frames.back().Shown, rgb);
}

// The cleared screen sampled before the program's first picture is dropped;
// that picture is caught as its move ends, between two samples, and a sample
// too soon after it to be a frame of its own does not replace it.
TEST_F(Recording, StartsWithTheFirstPictureMovedIn) {
  graphics::Surface board;
  board.Init();
  ASSERT_TRUE(board.Allocate(320, 200));
  board.PutPixel(5, 6, 1);
  host::capture::Recording recording(Pc(), true);
  screen.Init();
  ASSERT_TRUE(screen.InitMode(0x13));
  recording.TakeFrame();  // the cleared screen
  Pc().Interrupts().Tick(2);
  screen.CopySurface(board);
  board.PutPixel(7, 8, 1);
  screen.CopySurface(board);
  recording.TakeFrame();  // in the same hundredth of a second
  Pc().Interrupts().Tick(2);
  board.PutPixel(9, 10, 1);
  screen.CopySurface(board);
  recording.TakeFrame();
  screen.Done();
  board.Done();
  std::string error;
  ASSERT_TRUE(recording.Finish(path_, error)) << error;

  testing_support::Decoded d = Decode(Written());
  ASSERT_EQ(d.Frames.size(), 2u);
  auto lit = [](const testing_support::Decoded::Frame& f, int x, int y) {
    const uint8_t* rgb = &f.Shown[(size_t{320} * y + x) * 3];
    return rgb[0] + rgb[1] + rgb[2] != 0;
  };
  EXPECT_TRUE(lit(d.Frames[0], 5, 6));
  EXPECT_FALSE(lit(d.Frames[0], 7, 8));
  EXPECT_TRUE(lit(d.Frames[1], 9, 10));
}

TEST_F(Recording, NothingShownWritesNoFile) {
  host::capture::Recording recording(Pc(), true);
  recording.TakeFrame();
  std::string error;
  EXPECT_FALSE(recording.Finish(path_, error));
  EXPECT_EQ(error, "no picture was shown to record");
  EXPECT_NE(access(path_.c_str(), F_OK), 0);
}

TEST(RecordingPath, OnlyGifFilesInAFolderThatTakesThem) {
  EXPECT_EQ(host::capture::CheckRecordingPath(testing::TempDir() + "/run.GIF"), "");
  EXPECT_NE(host::capture::CheckRecordingPath(testing::TempDir() + "/run.png"), "");
  EXPECT_NE(host::capture::CheckRecordingPath("/no/such/folder/run.gif"), "");
}

}  // namespace
}  // namespace lifebench
