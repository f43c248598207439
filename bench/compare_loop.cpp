// The benchmark's timed loop body, one NextGeneration and one CopySurface of
// the new board onto the mode-13h screen, beside the same body over
// the two kinds of reference board with no machine beneath them (the copy
// a memcpy per row into a host frame). All start from the same seed;
// vs_reference is the faster reference's time over ours.
#include <benchmark/benchmark.h>

#include <memory>

#include "comparison.h"
#include "life_seed.h"
#include "lifebench/benchmark/life.h"
#include "lifebench/benchmark/random_cells.h"
#include "lifebench/graphics/display/graphics_module.h"
#include "lifebench/graphics/display/screen_surface.h"
#include "lifebench/machine/machine.h"
#include "lifebench/pmode/pmode_module.h"
#include "lifebench/rtl/runtime.h"
#include "reference_boards.h"

namespace lifebench {
namespace {

constexpr uint16_t kWidth = kLifeWidth, kHeight = kLifeHeight;

template <class BoardType>
comparison::Prepare Reference() {
  return [](comparison::Setup&) -> comparison::Body {
    auto loop = std::make_shared<ReferenceLoop<BoardType>>();
    return [loop] { loop->Step(); };
  };
}

// The driver's set-up on a fresh machine with the default adapter: the
// protected-mode and graphics start-ups, the screen in mode 13h with black and
// cyan, two boards, board 0 filled from the seed and shown.
class OurLoop {
 public:
  explicit OurLoop(comparison::Setup& state) {
    pmode::Startup();
    graphics::Startup();
    screen_.Init();
    if (!screen_.InitMode(0x13)) {
      state.SkipWithError("mode 13h could not be set");
      return;
    }
    screen_.SetPaletteEntry(0, 0, 0, 0);
    screen_.SetPaletteEntry(1, 0, 63, 63);
    screen_.Clear(0);
    for (auto& b : board_)
      if (!b.Allocate(kWidth, kHeight)) state.SkipWithError("no memory for a board");
    FillFromSeed(board_[0]);
    screen_.CopySurface(board_[0]);
  }
  ~OurLoop() {
    for (auto& b : board_) b.Done();
    screen_.Done();
    runtime_.RunExitProcedures();
  }
  OurLoop(const OurLoop&) = delete;
  OurLoop& operator=(const OurLoop&) = delete;

  void Step() {
    life::NextGeneration(board_[current_], board_[1 - current_]);
    current_ = 1 - current_;
    screen_.CopySurface(board_[current_]);
  }

 private:
  machine::Machine pc_;
  rtl::RuntimeSystem runtime_{pc_};
  graphics::ScreenSurface screen_;
  graphics::Surface board_[2];
  int current_ = 0;
};

[[maybe_unused]] const bool registered = [] {
  comparison::Group("GenerationLoop", "320x200", comparison::Work{0, 1})
      .Reference("plain_reference", Reference<PlainBoard>())
      .Reference("layout_reference", Reference<LayoutBoard>())
      .Ours([](comparison::Setup& state) -> comparison::Body {
        auto loop = std::make_shared<OurLoop>(state);
        if (state.error_occurred()) return nullptr;
        return [loop] { loop->Step(); };
      });
  return true;
}();

}  // namespace
}  // namespace lifebench
