// ScreenSurface's drawing. On a linear frame buffer every operation is the
// Surface one. In mode 13h and banked modes only a 64 KB window of video
// memory is visible: each byte's bank (its video address div 65536) must be
// the one the window shows, so runs are split where they cross the window's
// end and the window is moved only when the bank changes.
//
// Pixel (x, y) has the video address BaseOffset + RowOffset[y] + x, as on a
// flat board: 0 is added for the screen itself, a view's base for a view of
// it. Every row is looked up through VideoAddress, which faults on a row past
// the table as a flat board does; every address reaches the window through
// InWindow.
#include <algorithm>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "lifebench/graphics/display/graphics_module.h"
#include "lifebench/graphics/display/screen_surface.h"
#include "lifebench/graphics/surface/flat_access.h"
#include "lifebench/graphics/surface/image_blocks.h"
#include "lifebench/graphics/surface/line_walk.h"
#include "lifebench/graphics/surface/row_moves.h"
#include "lifebench/graphics/surface/stretch_plan.h"
#include "lifebench/machine/access/cpu.h"
#include "lifebench/machine/access/picture_move.h"
#include "lifebench/pmode/program_image.h"

namespace lifebench::graphics {
namespace {

namespace cpu = machine::cpu;

constexpr uint32_t kWindowBytes = 0x10000;

uint16_t U(int16_t v) { return static_cast<uint16_t>(v); }

// Where a video address lies: its bank (the high word) and its offset in the
// window while that bank is shown (the low word).
struct WindowSpot {
  uint16_t Bank;
  uint16_t Offset;
};
WindowSpot InWindow(uint32_t a) {
  return {static_cast<uint16_t>(a >> 16), static_cast<uint16_t>(a)};
}
uint32_t BankStart(uint16_t bank) { return uint32_t{bank} << 16; }

}  // namespace

uint32_t ScreenSurface::VideoAddress(int16_t x, int16_t y) const {
  return flat::RowStart(*this, U(y)) + U(x);
}

void ScreenSurface::CallWindow(uint16_t window, uint16_t bank, uint16_t ax) {
  machine::Registers r;
  r.AX = ax;
  r.BX = window;  // BH = 0: set the window
  r.DX = BankTable[std::min<uint16_t>(bank, kBanks - 1)];
  pmode::CallFar(WindowFunction, r);
}

uint16_t ScreenSurface::SelectWrite(uint32_t a, uint16_t ax) {
  WindowSpot spot = InWindow(a);
  if (spot.Bank != WriteBank) {
    WriteBank = spot.Bank;
    CallWindow(0, spot.Bank, ax);
  }
  return spot.Offset;
}

uint16_t ScreenSurface::SelectRead(uint32_t a) {
  WindowSpot spot = InWindow(a);
  if (spot.Bank != ReadBank) {
    ReadBank = spot.Bank;
    CallWindow(ReadWindow, spot.Bank);
  }
  return spot.Offset;
}

void ScreenSurface::AdvanceWrite() {
  ++WriteBank;
  CallWindow(0, WriteBank);
}

void ScreenSurface::AdvanceRead() {
  ++ReadBank;
  CallWindow(ReadWindow, ReadBank);
}

void ScreenSurface::StoreRun(uint32_t a, const uint8_t* bytes, uint8_t colour, uint32_t count,
                             bool advance_at_end) {
  uint32_t off = SelectWrite(a);
  uint32_t first = std::min(count, kWindowBytes - off);
  auto put = [&](uint32_t at, uint32_t from, uint32_t n) {
    uint8_t* target = cpu::WriteRange(Selector, at, n);
    if (n == 0) return;
    if (bytes != nullptr)
      std::memcpy(target, bytes + from, n);
    else
      std::memset(target, colour, n);
  };
  put(off, 0, first);
  if (first < count) {
    AdvanceWrite();
    put(0, first, count - first);
  } else if (advance_at_end && off + count == kWindowBytes) {
    AdvanceWrite();
  }
}

void ScreenSurface::LoadRun(uint32_t a, uint8_t* bytes, uint32_t count, bool advance_at_end) {
  uint32_t off = SelectRead(a);
  uint32_t first = std::min(count, kWindowBytes - off);
  if (first != 0) std::memcpy(bytes, cpu::ReadRange(Selector, off, first), first);
  if (first < count) {
    AdvanceRead();
    std::memcpy(bytes + first, cpu::ReadRange(Selector, 0, count - first), count - first);
  } else if (advance_at_end && off + count == kWindowBytes) {
    AdvanceRead();
  }
}

void ScreenSurface::PutPixel(int16_t x, int16_t y, uint8_t colour) {
  if (LinearBuffer) return Surface::PutPixel(x, y, colour);
  if (!Contains(x, y)) return;
  cpu::Write8(Selector, SelectWrite(VideoAddress(x, y)), colour);
  CoupleWrite();
}

uint8_t ScreenSurface::GetPixel(int16_t x, int16_t y) {
  if (LinearBuffer) return Surface::GetPixel(x, y);
  if (!Contains(x, y)) return static_cast<uint8_t>(OutsideColour);
  uint8_t value = cpu::Read8(Selector, SelectRead(VideoAddress(x, y)));
  CoupleRead();
  return value;
}

void ScreenSurface::PutImage(int16_t x, int16_t y, FlatPointer image) {
  machine::cpu::PictureMove move;
  if (LinearBuffer) return Surface::PutImage(x, y, image);
  uint16_t width = cpu::Read16(image.Selector, image.Offset + blocks::kImageWidth);
  uint16_t height = cpu::Read16(image.Selector, image.Offset + blocks::kImageHeight);
  uint32_t from = image.Offset + blocks::kImagePixels;
  uint32_t a = VideoAddress(x, y);
  for (uint32_t row = 0; row < height; ++row) {
    StoreRun(a, cpu::ReadRange(image.Selector, from, width), 0, width, true);
    from += width;
    a += BytesPerRow;
  }
  CoupleWrite();
}

void ScreenSurface::GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, FlatPointer image) {
  if (LinearBuffer) return Surface::GetImage(x1, y1, x2, y2, image);
  if (U(x1) >= U(x2)) std::swap(x1, x2);
  if (U(y1) >= U(y2)) std::swap(y1, y2);
  auto width = static_cast<uint16_t>(x2 - x1 + 1);
  auto height = static_cast<uint16_t>(y2 - y1 + 1);
  cpu::Write16(image.Selector, image.Offset + blocks::kImageWidth, width);
  cpu::Write16(image.Selector, image.Offset + blocks::kImageHeight, height);
  uint32_t to = image.Offset + blocks::kImagePixels;
  uint32_t a = VideoAddress(x1, y1);
  for (uint32_t row = 0; row < height; ++row) {
    LoadRun(a, cpu::WriteRange(image.Selector, to, width), width, false);
    to += width;
    a += BytesPerRow;
  }
  CoupleRead();
}

void ScreenSurface::PutSprite(int16_t x, int16_t y, FlatPointer sprite) {
  machine::cpu::PictureMove move;
  if (LinearBuffer) return Surface::PutSprite(x, y, sprite);
  uint16_t table = cpu::Read16(sprite.Selector, sprite.Offset + blocks::kSpriteRowTable);
  uint16_t rows = table / 2;
  if (rows == 0) return;
  uint32_t p = sprite.Offset + blocks::kSpriteRowTable + table;
  uint32_t row_start = VideoAddress(x, y);
  for (uint16_t row = 0; row < rows; ++row) {
    uint8_t runs = cpu::Read8(sprite.Selector, p++);
    uint32_t a = row_start;
    for (uint8_t run = 0; run < runs; ++run) {
      uint16_t skip = cpu::Read16(sprite.Selector, p);
      uint16_t count = cpu::Read16(sprite.Selector, p + 2);
      p += 4;
      a += skip;
      StoreRun(a, cpu::ReadRange(sprite.Selector, p, count), 0, count, true);
      p += count;
      a += count;
    }
    row_start += BytesPerRow;
  }
  CoupleWrite();
}

// The screen fills whole banks. A view of it (a rectangle narrower or lower
// than the frame, or not at its top left) fills only its rectangle, row by
// row, as a view of a flat board does.
void ScreenSurface::Clear(uint8_t colour) {
  if (LinearBuffer) return Surface::Clear(colour);
  if (BaseOffset != 0 || U(MaxX) + 1u != BytesPerRow || U(MaxY) + 1u != Height) {
    if (MaxY < 0 || MaxX == -1) return;
    uint32_t a = BaseOffset;
    for (int32_t r = 0; r <= MaxY; ++r, a += BytesPerRow)
      StoreRun(a, nullptr, colour, U(MaxX) + 1u, false);
    CoupleWrite();
    return;
  }
  uint32_t last = (uint32_t{BytesPerRow} * Height) >> 16;
  for (uint32_t bank = last + 1; bank-- > 0;) {
    CallWindow(0, static_cast<uint16_t>(bank));
    std::memset(cpu::WriteRange(Selector, 0, kWindowBytes), colour, kWindowBytes);
  }
  WriteBank = 0;
  if (ReadWindow == 0) ReadBank = 0;
}

void ScreenSurface::HLine(int16_t x1, int16_t x2, int16_t y, uint8_t colour) {
  if (LinearBuffer) return Surface::HLine(x1, x2, y, colour);
  if (x1 > x2) std::swap(x1, x2);
  if (U(y) > U(MaxY)) return;
  if (!ClipSpan(x1, x2, MaxX)) return;
  StoreRun(VideoAddress(x1, y), nullptr, colour, uint32_t(x2 - x1 + 1), false);
  CoupleWrite();
}

void ScreenSurface::VLine(int16_t x, int16_t y1, int16_t y2, uint8_t colour) {
  if (LinearBuffer) return Surface::VLine(x, y1, y2, colour);
  if (y1 > y2) std::swap(y1, y2);
  if (U(x) > U(MaxX)) return;
  if (!ClipSpan(y1, y2, MaxY)) return;
  uint32_t a = VideoAddress(x, y1);
  for (int n = y2 - y1 + 1; n > 0; --n) {
    cpu::Write8(Selector, SelectWrite(a), colour);
    a += BytesPerRow;
  }
  CoupleWrite();
}

// Surface::Line's walk over video addresses: the same pixels, order, error
// term and end test. Before every pixel its bank is compared with WriteBank,
// and the walk may go down in memory too.
void ScreenSurface::Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
  if (LinearBuffer) return Surface::Line(x1, y1, x2, y2, colour);
  WalkLine(VideoAddress(x1, y1), x1, y1, x2, y2, BytesPerRow,
           [&](uint32_t address) { cpu::Write8(Selector, SelectWrite(address, 0x4F05), colour); });
  CoupleWrite();
}

void ScreenSurface::CopySurface(Surface& source) {
  if (source.Selector == 0 || source.Selector == Graphics->VideoSelector) return;
  machine::cpu::PictureMove move;
  if (LinearBuffer) return Surface::CopySurface(source);
  uint16_t width =
      std::min(static_cast<uint16_t>(source.MaxX + 1), static_cast<uint16_t>(MaxX + 1));
  uint16_t last = std::min(U(source.MaxY), U(MaxY));
  // WriteSpan per row. Runs of rows inside the bank already shown, which end
  // before the window's end and lie inside both segments, are moved here at
  // once; every other row takes WriteSpan itself.
  uint32_t rows = uint32_t{last} + 1;
  for (uint32_t i = 0; i < rows;) {
    if (i < kMaxRows) {
      std::span<const uint8_t> from = flat::Readable(source.Selector);
      std::span<uint8_t> to = flat::Writable(Selector);
      // Window offsets are video addresses less the bank's start: rows of
      // other banks wrap past the end.
      i += flat::MoveRowsWhileInside(
          {from.data(), from.size(), &source.RowOffset[i], source.BaseOffset},
          {to.data(), std::min<uint64_t>(to.size(), kWindowBytes - 1), &RowOffset[i],
           BaseOffset - BankStart(WriteBank)},
          std::min<uint32_t>(rows, kMaxRows) - i, width);
      if (i == rows) break;
    }
    WriteSpan({flat::RowStart(source, i), source.Selector}, 0, static_cast<int16_t>(i), width);
    ++i;
  }
  CoupleWrite();
}

void ScreenSurface::CopyRect(int16_t dest_x, int16_t dest_y, Surface& source, int16_t x1,
                             int16_t y1, int16_t x2, int16_t y2) {
  if (source.Selector == 0 || source.Selector == Graphics->VideoSelector) return;
  machine::cpu::PictureMove move;
  if (LinearBuffer) return Surface::CopyRect(dest_x, dest_y, source, x1, y1, x2, y2);
  auto width = static_cast<uint16_t>(x2 - x1 + 1);
  for (uint32_t r = U(y1); r <= U(y2); ++r)
    WriteSpan({flat::RowStart(source, r) + U(x1), source.Selector}, dest_x,
              static_cast<int16_t>(dest_y + (r - U(y1))), width);
}

void ScreenSurface::StretchCopy(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Surface& source,
                                int16_t sx1, int16_t sy1, int16_t sx2, int16_t sy2) {
  machine::cpu::PictureMove move;
  if (LinearBuffer) return Surface::StretchCopy(x1, y1, x2, y2, source, sx1, sy1, sx2, sy2);
  StretchPlan plan;
  if (!PlanStretch(x1, y1, x2, y2, sx1, sy1, sx2, sy2, MaxX, MaxY, plan)) return;
  auto columns = static_cast<uint32_t>(plan.X2 - plan.X1 + 1);
  std::vector<uint8_t> row(columns);
  uint32_t row_start = VideoAddress(plan.X1, plan.Y1);
  for (uint32_t r = 0; r <= static_cast<uint32_t>(plan.Y2 - plan.Y1); ++r) {
    uint32_t source_row = ((uint32_t{plan.SourceY} << 16) + r * plan.StepY) >> 16;
    uint32_t base = flat::RowStart(source, source_row);
    for (uint32_t k = 0; k < columns; ++k) {
      auto column = static_cast<uint16_t>(plan.SourceX + ((k * plan.StepX) >> 16));
      row[k] = cpu::Read8(source.Selector, base + column);
    }
    StoreRun(row_start, row.data(), 0, columns, true);
    row_start += BytesPerRow;
  }
  CoupleWrite();
}

void ScreenSurface::WriteSpan(FlatPointer source, int16_t x, int16_t y, uint16_t count) {
  if (LinearBuffer) return;
  uint32_t a = VideoAddress(x, y);
  const uint8_t* from = cpu::ReadRange(source.Selector, source.Offset, count);
  WindowSpot spot = InWindow(a);
  // Most spans lie in the bank already shown and end before the window's end.
  if (spot.Bank == WriteBank && spot.Offset + count < kWindowBytes) [[likely]] {
    std::memcpy(cpu::WriteRange(Selector, spot.Offset, count), from, count);
  } else {
    StoreRun(a, from, 0, count, true);
  }
  CoupleWrite();
}

void ScreenSurface::ReadSpan(int16_t x, int16_t y, FlatPointer dest, uint16_t count) {
  if (LinearBuffer) return;
  LoadRun(VideoAddress(x, y), cpu::WriteRange(dest.Selector, dest.Offset, count), count, true);
  CoupleRead();
}

}  // namespace lifebench::graphics
