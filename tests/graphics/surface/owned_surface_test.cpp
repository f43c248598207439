#include "lifebench/graphics/surface/owned_surface.h"

#include <gtest/gtest.h>

#include <utility>

#include "lifebench/graphics/display/graphics_module.h"
#include "lifebench/graphics/display/screen_surface.h"
#include "lifebench/machine/video/video_adapter.h"
#include "lifebench/pmode/pmode_module.h"
#include "support/machine_fixture.h"

namespace lifebench {
namespace {

using graphics::NewBoard;
using graphics::OwnedSurface;
using testing_support::RunProgram;

machine::Machine& Pc() { return machine::Machine::Current(); }

// Ten thousand boards, each given back at the end of its scope, leave the
// heap and the descriptor table as they were; the same boards leaked run the
// program's heap out (run-time error 203) first.
TEST(OwnedSurface, TenThousandScopedBoardsDoNotExhaustTheHeap) {
  static int made;
  made = 0;
  auto scoped = RunProgram({pmode::Startup, graphics::Startup}, [] {
    const size_t heap = rtl::RuntimeSystem::Current().HeapInUse();
    const int descriptors = Pc().Descriptors().AllocatedCount();
    for (; made < 10000; ++made) {
      OwnedSurface board = NewBoard(64, 64);
      ASSERT_TRUE(board) << "board " << made;
      board->PutPixel(63, 63, 1);
    }
    EXPECT_EQ(rtl::RuntimeSystem::Current().HeapInUse(), heap);
    EXPECT_EQ(Pc().Descriptors().AllocatedCount(), descriptors);
  });
  EXPECT_EQ(scoped.Status, 0) << scoped.Stdout;
  EXPECT_EQ(made, 10000);

  made = 0;
  auto leaked = RunProgram({pmode::Startup, graphics::Startup}, [] {
    for (; made < 10000; ++made) static_cast<void>(NewBoard(64, 64).Release());
  });
  EXPECT_EQ(leaked.Status, 203);
  EXPECT_LT(made, 10000);
}

TEST(OwnedSurface, MovesHandOverAndResetsGiveBack) {
  auto result = RunProgram({pmode::Startup, graphics::Startup}, [] {
    const size_t heap = rtl::RuntimeSystem::Current().HeapInUse();
    const int descriptors = Pc().Descriptors().AllocatedCount();
    OwnedSurface a = NewBoard(8, 8), b = NewBoard(8, 8);
    graphics::Surface* first = a.Get();
    EXPECT_EQ(Pc().Descriptors().AllocatedCount(), descriptors + 2);

    OwnedSurface c = std::move(a);
    EXPECT_FALSE(a);
    EXPECT_EQ(c.Get(), first);
    c = std::move(b);  // the first board is given back
    EXPECT_FALSE(b);
    EXPECT_EQ(Pc().Descriptors().AllocatedCount(), descriptors + 1);
    OwnedSurface& same = c;  // through a reference, as a generic swap or sort does
    c = std::move(same);
    EXPECT_TRUE(c) << "moving onto itself keeps the board";

    graphics::Surface* kept = c.Release();
    EXPECT_FALSE(c);
    EXPECT_EQ(Pc().Descriptors().AllocatedCount(), descriptors + 1) << "Release frees nothing";
    OwnedSurface(kept).Reset();
    EXPECT_EQ(Pc().Descriptors().AllocatedCount(), descriptors);
    EXPECT_EQ(rtl::RuntimeSystem::Current().HeapInUse(), heap);
  });
  EXPECT_EQ(result.Status, 0) << result.Stdout;
}

TEST(OwnedSurface, NoBlockGivesAnEmptyHandleAndNoLeak) {
  auto result = RunProgram({pmode::Startup, graphics::Startup}, [] {
    const size_t heap = rtl::RuntimeSystem::Current().HeapInUse();
    EXPECT_FALSE(NewBoard(10, 1201)) << "more rows than the row table";
    EXPECT_EQ(rtl::RuntimeSystem::Current().HeapInUse(), heap);
  });
  EXPECT_EQ(result.Status, 0) << result.Stdout;
}

// A program that stops with a board and a screen still held gives both
// back as it unwinds: the display is in text mode when it ends.
TEST(OwnedSurface, AHaltUnwindsThroughTheHandles) {
  machine::Machine pc;
  rtl::RuntimeSystem runtime(pc);
  const int status = runtime.Run({pmode::Startup, graphics::Startup}, [] {
    auto screen = graphics::Owned<graphics::ScreenSurface>::Make();
    if (!screen->InitMode(0x13)) rtl::Halt(9);
    OwnedSurface board = NewBoard(320, 200);
    if (!board || !Pc().Video().Mode().Graphics) rtl::Halt(8);
    rtl::Halt(7);
  });
  EXPECT_EQ(status, 7);
  EXPECT_FALSE(pc.Video().Mode().Graphics);
  EXPECT_EQ(pc.Kernel().LiveDosBlocks(), 0) << "the screen's buffers given back";
}

}  // namespace
}  // namespace lifebench
