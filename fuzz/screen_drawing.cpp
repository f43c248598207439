// Drawing on the screen through the banked window (or the linear frame
// buffer) leaves video memory exactly as a plain model of the screen draws
// it (screen_model.h, none of the library's drawing code), all 8 MB of it:
// the picture, the bytes past each row, the bank past the picture that a
// banked Clear fills, and the untouched rest, which must stay 0.
// Every operation comes: the clipping ones with any arguments, the others
// within their contract; GetImage reads the same block from both. Now and
// then the drawing goes on a view of the screen (SetView of the screen
// itself), and now and then an operation reaches for a row past the
// 1200-entry row table, which must fault with nothing drawn.
//
// The adapter profile is split-windows (window A written, window B read),
// or the one named by LIFEBENCH_FUZZ_ADAPTER. Input: a mode byte (13h, 100h,
// 101h, 103h or 105h), a view byte (odd: a view, its rectangle in the next
// four words), then operations (drawing_ops.h) until the input ends, each
// after a byte whose low three bits, when all set, make it a row past the
// table instead.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/drawing_ops.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/screen_model.h"
#include "lifebench/graphics/display/graphics_module.h"
#include "lifebench/graphics/display/screen_surface.h"
#include "lifebench/machine/video/video_adapter.h"
#include "lifebench/pmode/flat_memory.h"
#include "lifebench/pmode/pmode_module.h"

using lifebench::fuzzing::Fail;

namespace {

constexpr int kMostOperations = 16;
constexpr uint16_t kModes[] = {0x13, 0x100, 0x101, 0x103, 0x105};
// Video memory past the picture that the model holds too: a banked Clear
// fills up to one bank past it.
constexpr uint32_t kBeyond = 1u << 16;

// The screen's fields that a view changes, to put them back after an input.
struct Geometry {
  uint16_t BytesPerRow, Height;
  int16_t MaxX, MaxY;
  uint32_t BaseOffset;
  uint32_t RowOffset[lifebench::graphics::kMaxRows];

  void Take(const lifebench::graphics::Surface& s) {
    BytesPerRow = s.BytesPerRow;
    Height = s.Height;
    MaxX = s.MaxX;
    MaxY = s.MaxY;
    BaseOffset = s.BaseOffset;
    std::copy(std::begin(s.RowOffset), std::end(s.RowOffset), RowOffset);
  }
  void Restore(lifebench::graphics::Surface& s) const {
    s.BytesPerRow = BytesPerRow;
    s.Height = Height;
    s.MaxX = MaxX;
    s.MaxY = MaxY;
    s.BaseOffset = BaseOffset;
    std::copy(std::begin(RowOffset), std::end(RowOffset), s.RowOffset);
  }
};

struct Display {
  lifebench::graphics::ScreenSurface Screen;
  Geometry Whole;
  uint16_t Mode = 0;
  uint16_t Width = 0, Height = 0;

  // True when the mode changed.
  bool Show(uint16_t mode) {
    if (mode == Mode) return false;
    if (Mode != 0) Screen.Done();
    Screen.Init();
    if (!Screen.InitMode(mode)) Fail("mode %xh could not be set", mode);
    Mode = mode;
    Width = static_cast<uint16_t>(Screen.MaxX + 1);
    Height = static_cast<uint16_t>(Screen.MaxY + 1);
    Whole.Take(Screen);
    return true;
  }
};

Display& Shown() {
  static Display* display = [] {
    lifebench::fuzzing::Pc("split-windows");
    lifebench::pmode::Startup();
    lifebench::graphics::Startup();
    return new Display;
  }();
  return *display;
}

// A flat block of `size` bytes, freed with it.
class Block {
 public:
  explicit Block(uint32_t size) {
    lifebench::pmode::AllocFlat(selector_, size);
    if (selector_ == 0) Fail("no memory for a block of %u bytes", size);
    std::memset(lifebench::machine::cpu::WriteRange(selector_, 0, size), 0, size);
  }
  ~Block() { lifebench::pmode::FreeFlat(selector_); }
  lifebench::graphics::FlatPointer Pointer() const { return {0, selector_}; }

 private:
  uint16_t selector_ = 0;
};

// One of the operations that look a row up, given a row from 1200 up: it
// must fault on the screen as on the model. The image and sprite blocks are
// all zero (an image and a sprite of no pixels still look their row up);
// the copies take a small board.
constexpr int kPastTheTableKinds = 6;
const char* DrawPastTheTable(lifebench::graphics::Surface& s, int which, int16_t row) {
  Block block(64);
  lifebench::graphics::FlatPointer p = block.Pointer();
  lifebench::graphics::Surface source;
  if (!source.Allocate(4, 4)) Fail("no memory for a 4 x 4 board");
  struct Release {
    lifebench::graphics::Surface& S;
    ~Release() { S.Done(); }
  } release{source};
  switch (which) {
    case 0: s.PutImage(0, row, p); return "PutImage";
    case 1: s.GetImage(0, row, 3, static_cast<int16_t>(row + 2), p); return "GetImage";
    case 2: s.Line(1, row, 0, 0, 1); return "Line";
    case 3: s.CopyRect(0, row, source, 0, 0, 3, 1); return "CopyRect (target row)";
    case 4:
      s.CopyRect(0, 0, source, 0, row, 3, static_cast<int16_t>(row + 1));
      return "CopyRect (source row)";
    default:
      lifebench::machine::cpu::Write16(p.Selector, 8, 2);  // a sprite of one empty row
      s.PutSprite(0, row, p);
      return "PutSprite";
  }
}

// The screen's own row copies, which the banked screen alone implements.
const char* SpanPastTheTable(lifebench::graphics::ScreenSurface& screen, int which, int16_t row) {
  Block block(64);
  if (which == 0) {
    screen.WriteSpan(block.Pointer(), 0, row, 4);
    return "WriteSpan";
  }
  screen.ReadSpan(0, row, block.Pointer(), 4);
  return "ReadSpan";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lifebench::fuzzing::ChooseGuard(data, size);
  static lifebench::fuzzing::ScreenModel model;
  Display& d = Shown();
  lifebench::fuzzing::Input in(data, size);
  bool new_mode = d.Show(kModes[in.Byte() % (sizeof kModes / sizeof kModes[0])]);
  const uint32_t stride = d.Screen.BytesPerRow;
  const uint32_t used = stride * d.Height;
  uint8_t* vram = lifebench::fuzzing::Pc().Video().Memory().Host();
  const uint32_t vram_size = lifebench::fuzzing::Pc().Video().Memory().Size();
  // Another mode's picture may lie anywhere; within one mode, the input
  // before drew only up to kBeyond past the picture.
  std::memset(vram, 0, new_mode ? vram_size : used + kBeyond);
  model.Reset(d.Width, d.Height, stride, used + kBeyond, !d.Screen.LinearBuffer);

  // A view: its rectangle inside the picture.
  uint16_t width = d.Width, height = d.Height;
  if (in.Byte() & 1) {
    auto x = static_cast<uint16_t>(in.Word() % d.Width);
    auto y = static_cast<uint16_t>(in.Word() % d.Height);
    width = static_cast<uint16_t>(1 + in.Word() % (d.Width - x));
    height = static_cast<uint16_t>(1 + in.Word() % (d.Height - y));
    d.Screen.SetView(d.Screen, x, y, width, height);
    model.View(x, y, width, height);
  }

  for (int i = 0; i < kMostOperations && !in.Empty(); ++i) {
    uint8_t choice = in.Byte();
    if ((choice & 7) == 7) {
      auto row = static_cast<int16_t>(lifebench::graphics::kMaxRows +
                                      in.Word() % (0x8000 - lifebench::graphics::kMaxRows));
      const bool spans = !d.Screen.LinearBuffer;  // on a frame buffer they do nothing
      const int which = in.Byte() % (kPastTheTableKinds + (spans ? 2 : 0));
      const char* name = "";
      bool faulted = lifebench::fuzzing::Faults([&] {
        name = which < kPastTheTableKinds
                   ? DrawPastTheTable(d.Screen, which, row)
                   : SpanPastTheTable(d.Screen, which - kPastTheTableKinds, row);
      });
      if (!faulted) Fail("%s of row %d did not fault on the screen in mode %xh", name, row, d.Mode);
      if (which < kPastTheTableKinds &&
          !lifebench::fuzzing::Faults([&] { DrawPastTheTable(model, which, row); }))
        Fail("row %d did not fault on the model", row);
    } else {
      lifebench::fuzzing::Operation op = lifebench::fuzzing::Operation::Read(in, width, height);
      lifebench::fuzzing::Operation on_model = op;
      if (lifebench::fuzzing::Faults([&] { op.Draw(d.Screen); }))
        Fail("%s faulted on the screen in mode %xh", op.Name(), d.Mode);
      if (lifebench::fuzzing::Faults([&] { on_model.Draw(model); }))
        Fail("%s faulted on the model", op.Name());
      if (op.Output() != on_model.Output())
        Fail("%s read a different block from the screen in mode %xh", op.Name(), d.Mode);
      lifebench::fuzzing::Operation::CheckSourceUnchanged(op.Name());
    }
    long at = lifebench::fuzzing::FirstDifference(vram, model.Memory().data(), used + kBeyond);
    if (at >= 0)
      Fail("mode %xh: video address %ld (pixel %ld, %ld) is %02x on the screen, %02x on the model",
           d.Mode, at, at % stride, at / stride, vram[at], model.Memory()[size_t(at)]);
  }
  d.Whole.Restore(d.Screen);
  // The rest of video memory, never drawn on, is still all 0.
  static const std::vector<uint8_t> zeros(1u << 20, 0);
  for (uint32_t from = used + kBeyond; from < vram_size; from += zeros.size()) {
    uint32_t count = std::min<uint32_t>(vram_size - from, static_cast<uint32_t>(zeros.size()));
    long at = lifebench::fuzzing::FirstDifference(vram + from, zeros.data(), count);
    if (at >= 0)
      Fail("mode %xh: video memory at %ld written, far past the picture", d.Mode, from + at);
  }
  return 0;
}
