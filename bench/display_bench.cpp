// CopySurface of a 320 x 200 board onto the screen in mode 13h, in banked
// 640 x 480 and on a linear 640 x 480 frame buffer, each beside memcpy of the
// same 200 rows of 320 bytes at the screen's pitch. The counter vs_limit is
// memcpy's time over ours: 1.0 means copying through the screen costs nothing
// beyond the bytes themselves.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lifebench/graphics/display/graphics_module.h"
#include "lifebench/graphics/display/screen_surface.h"
#include "lifebench/machine/machine.h"
#include "lifebench/pmode/pmode_module.h"
#include "lifebench/rtl/runtime.h"
#include "side_by_side.h"

namespace lifebench {
namespace {

constexpr uint16_t kWidth = 320, kHeight = 200;

struct ScreenCase {
  const char* Name;
  const char* Profile;
  uint16_t Mode;
  uint32_t Pitch;
};

const ScreenCase kCases[] = {
    {"13h", "vbe2", 0x13, 320},
    {"banked640x480", "vbe1.2", 0x101, 640},
    {"linear640x480", "vbe2", 0x101, 640},
};

void BM_RowsMemcpy(benchmark::State& state, ScreenCase c) {
  // Page-aligned like the board's block and video memory.
  auto page_block = [](size_t size, uint8_t fill) {
    auto* p = static_cast<uint8_t*>(std::aligned_alloc(4096, (size + 4095) / 4096 * 4096));
    std::memset(p, fill, size);
    return std::unique_ptr<uint8_t, decltype(&std::free)>(p, &std::free);
  };
  auto board = page_block(size_t{kWidth} * kHeight, 1);
  auto frame = page_block(size_t{c.Pitch} * 480, 0);
  // A width the compiler cannot see, so each row is the library's memcpy as ours is.
  size_t width = kWidth;
  benchmark::DoNotOptimize(width);
  double seconds = side_by_side::TimeLoop(state, [&] {
    for (uint32_t y = 0; y < kHeight; ++y)
      std::memcpy(frame.get() + y * c.Pitch, board.get() + y * width, width);
    benchmark::DoNotOptimize(frame.get());
    benchmark::ClobberMemory();
  });
  side_by_side::RecordBaseline(std::string("RowsMemcpy/") + c.Name, seconds);
  state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

void BM_CopySurfaceToScreen(benchmark::State& state, ScreenCase c) {
  machine::MachineConfig config;
  config.Video.Profile = *machine::video::FindAdapterProfile(c.Profile);
  std::optional<machine::Machine> pc(std::in_place, config);
  rtl::RuntimeSystem runtime(*pc);
  pmode::Startup();
  graphics::Startup();
  {
    graphics::ScreenSurface screen;
    screen.Init();
    graphics::Surface board;
    if (!screen.InitMode(c.Mode) || !board.Allocate(kWidth, kHeight)) {
      state.SkipWithError("no display or no board");
    } else {
      for (int y = 0; y < kHeight; y += 3)
        for (int x = 0; x < kWidth; x += 2)
          board.PutPixel(static_cast<int16_t>(x), static_cast<int16_t>(y), 1);
      double seconds = side_by_side::TimeLoop(state, [&] { screen.CopySurface(board); });
      side_by_side::ReportRatio(state, "vs_limit", std::string("RowsMemcpy/") + c.Name, seconds);
      state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight);
    }
    board.Done();
    screen.Done();
  }
  runtime.RunExitProcedures();
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const ScreenCase& c : kCases) {
    benchmark::RegisterBenchmark((std::string("BM_RowsMemcpy/") + c.Name).c_str(), BM_RowsMemcpy,
                                 c);
    benchmark::RegisterBenchmark((std::string("BM_CopySurfaceToScreen/") + c.Name).c_str(),
                                 BM_CopySurfaceToScreen, c);
  }
  return true;
}();

}  // namespace
}  // namespace lifebench
