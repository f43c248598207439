// Drawing on the screen through the banked window (or the linear frame
// buffer) leaves video memory exactly as the same drawing leaves a flat board
// of the screen's size, and touches no video memory outside the picture
// (except Clear on a banked screen, which fills whole banks).
// Every operation comes: the clipping ones with any arguments, the others
// within their contract; GetImage reads the same block from both.
//
// The adapter profile is split-windows (window A written, window B read),
// or the one named by LIFEBENCH_FUZZ_ADAPTER. Input: a mode byte (13h, 100h,
// 101h, 103h or 105h), then operations (drawing_ops.h) until the input ends.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/drawing_ops.h"
#include "fuzz/fuzz_support.h"
#include "lifebench/graphics/display/graphics_module.h"
#include "lifebench/graphics/display/screen_surface.h"
#include "lifebench/machine/video/video_adapter.h"
#include "lifebench/pmode/pmode_module.h"

using fuzzing::Fail;

namespace {

constexpr int kMostOperations = 16;
constexpr uint16_t kModes[] = {0x13, 0x100, 0x101, 0x103, 0x105};
// Video memory past the picture that must stay as it was.
constexpr uint32_t kBeyond = 1u << 16;

struct Display {
  graphics::ScreenSurface Screen;
  graphics::Surface Flat;
  uint16_t Mode = 0;
  uint32_t Width = 0, Height = 0;

  void Show(uint16_t mode) {
    if (mode == Mode) return;
    if (Mode != 0) {
      Screen.Done();
      Flat.Done();
    }
    Screen.Init();
    if (!Screen.InitMode(mode)) Fail("mode %xh could not be set", mode);
    Mode = mode;
    Width = static_cast<uint32_t>(Screen.MaxX + 1);
    Height = static_cast<uint32_t>(Screen.MaxY + 1);
    Flat.Init();
    if (!Flat.Allocate(static_cast<uint16_t>(Width), static_cast<uint16_t>(Height)))
      Fail("no memory for a %u x %u board", Width, Height);
  }
};

Display& Shown() {
  static Display* display = [] {
    fuzzing::Pc("split-windows");
    pmode::Startup();
    graphics::Startup();
    return new Display;
  }();
  return *display;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::ChooseGuard(data, size);
  Display& d = Shown();
  fuzzing::Input in(data, size);
  d.Show(kModes[in.Byte() % (sizeof kModes / sizeof kModes[0])]);
  const uint32_t stride = d.Screen.BytesPerRow;
  uint8_t* vram = fuzzing::Pc().Video().Memory().Host();
  const uint32_t used = stride * d.Height;
  std::memset(vram, 0, used + kBeyond);
  uint8_t* flat = machine::cpu::WriteRange(d.Flat.Selector, 0, d.Width * d.Height);
  std::memset(flat, 0, d.Width * d.Height);
  // What video memory outside the picture should hold (the picture's own
  // bytes in it mean nothing).
  std::vector<uint8_t> outside(used + kBeyond, 0);

  for (int i = 0; i < kMostOperations && !in.Empty(); ++i) {
    fuzzing::Operation op = fuzzing::Operation::Read(in, static_cast<uint16_t>(d.Width),
                                                     static_cast<uint16_t>(d.Height));
    fuzzing::Operation on_flat = op;
    if (fuzzing::Faults([&] { op.Draw(d.Screen); }))
      Fail("%s faulted on the screen in mode %xh", op.Name(), d.Mode);
    if (fuzzing::Faults([&] { on_flat.Draw(d.Flat); }))
      Fail("%s faulted on the flat board", op.Name());
    if (op.Clears() && !d.Screen.LinearBuffer) {
      uint32_t banks = (uint32_t{d.Screen.BytesPerRow} * d.Screen.Height >> 16) + 1;
      std::memset(outside.data(), op.Colour(), std::min<size_t>(banks << 16, outside.size()));
    }
    if (op.Output() != on_flat.Output())
      Fail("%s read a different block from the screen in mode %xh", op.Name(), d.Mode);
    fuzzing::Operation::CheckSourceUnchanged(op.Name());
    long at = fuzzing::FirstDifference(vram + used, outside.data() + used, kBeyond);
    if (at >= 0)
      Fail("%s in mode %xh wrote video memory at %ld, past the picture", op.Name(), d.Mode,
           used + at);
  }
  for (uint32_t y = 0; y < d.Height; ++y) {
    long at = fuzzing::FirstDifference(vram + y * stride, flat + y * d.Width, d.Width);
    if (at >= 0)
      Fail("mode %xh: pixel (%ld, %u) is %02x on the screen, %02x on the flat board", d.Mode, at, y,
           vram[y * stride + at], flat[y * d.Width + at]);
    for (uint32_t x = d.Width; x < stride; ++x)
      if (vram[y * stride + x] != outside[y * stride + x])
        Fail("mode %xh: byte %u past row %u written", d.Mode, x, y);
  }
  return 0;
}
