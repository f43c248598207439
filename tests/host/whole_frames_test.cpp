#include "lifebench/host/whole_frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "lifebench/graphics/display/screen_surface.h"
#include "lifebench/machine/access/picture_move.h"
#include "support/display_fixture.h"

namespace lifebench {
namespace {

class WholeFrames : public testing_support::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    screen.Init();
    ASSERT_TRUE(screen.InitMode(0x13));
  }
  void TearDown() override {
    screen.Done();
    DisplayTest::TearDown();
  }
  graphics::ScreenSurface screen;
};

TEST_F(WholeFrames, AFrameTakenDuringAMoveIsNotWholeAndIsNotHandedOn) {
  machine::video::Frame before = Pc().Video().Snapshot();
  EXPECT_TRUE(before.Whole);
  {
    machine::cpu::PictureMove move;
    EXPECT_FALSE(Pc().Video().Snapshot().Whole);
    // Every take is torn: nothing comes back, and the caller was not held up.
    EXPECT_FALSE(host::TakeWholeFrame(Pc().Video()).has_value());
  }
  std::optional<machine::video::Frame> after = host::TakeWholeFrame(Pc().Video());
  ASSERT_TRUE(after.has_value());
  EXPECT_TRUE(after->Whole);
  EXPECT_EQ(after->Moves, before.Moves + 2);
}

// The screen is copied from an all-0 and an all-1 board in turn, with a pause
// between copies as a program computes its next picture, while another thread
// takes frames: each frame handed on shows one board only.
TEST_F(WholeFrames, FramesTakenWhileTheScreenIsCopiedShowOnePictureEach) {
  graphics::Surface boards[2];
  for (int k = 0; k < 2; ++k) {
    boards[k].Init();
    ASSERT_TRUE(boards[k].Allocate(320, 200));
    boards[k].Clear(static_cast<uint8_t>(k));
  }
  std::atomic<bool> done{false};
  int whole = 0, mixed = 0;
  std::thread reader([&] {
    for (int i = 0; i < 400; ++i) {
      std::optional<machine::video::Frame> frame = host::TakeWholeFrame(Pc().Video());
      if (!frame) continue;
      ++whole;
      auto ones = std::count(frame->Pixels.begin(), frame->Pixels.end(), 1);
      if (ones != 0 && ones != static_cast<long>(frame->Pixels.size())) ++mixed;
    }
    done = true;
  });
  for (int k = 0; !done; k ^= 1) {
    screen.CopySurface(boards[k]);
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  reader.join();
  EXPECT_GT(whole, 0);
  EXPECT_EQ(mixed, 0);
  for (auto& board : boards) board.Done();
}

}  // namespace
}  // namespace lifebench
