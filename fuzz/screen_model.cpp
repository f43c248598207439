/*
 * Draws each primitive pixel by pixel into a byte vector laid out like video memory. Reset must
 * come first, as it sizes the vector and sets the geometry; View may then move the origin and
 * tighten the limits. Coordinates become an address in At, which checks only the row, and apart
 * from a whole-bank Clear the pixels are reached through Byte, which checks the address. Clipping
 * is left to the single methods, so Line, CopyRect and the image and sprite calls go wherever
 * their arguments lead.
 */
#include "fuzz/screen_model.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "fuzz/fuzz_support.h"
#include "lifebench/graphics/display/graphics_module.h"
#include "lifebench/graphics/surface/stretch_plan.h"
#include "lifebench/machine/access/cpu.h"

namespace lifebench::fuzzing {
namespace {

// A negative coordinate becomes 32768 or more, so one unsigned comparison with a limit of 0 or
// more rejects both sides.
uint16_t U(int16_t v) { return static_cast<uint16_t>(v); }

}  // namespace

void ScreenModel::Reset(uint16_t width, uint16_t rows, uint32_t stride, uint32_t size,
                        bool whole_banks) {
  Init();
  MemoryKind = graphics::kBorrowedMemory;
  Selector = 0;
  BytesPerRow = static_cast<uint16_t>(stride);
  Height = rows;
  MaxX = static_cast<int16_t>(width - 1);
  MaxY = static_cast<int16_t>(rows - 1);
  base_ = 0;
  stride_ = stride;
  whole_banks_ = whole_banks;
  memory_.assign(size, 0);
}

void ScreenModel::View(uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
  // The origin counts from the whole picture, not from an earlier view: with a stride of 320, a
  // view at (10, 2) starts at 650. Height and the stride keep the picture's values, which Clear
  // relies on to recognise a view.
  base_ = y * stride_ + x;
  MaxX = static_cast<int16_t>(width - 1);
  MaxY = static_cast<int16_t>(height - 1);
}

uint32_t ScreenModel::At(int32_t x, int32_t y) const {
  // Row -1 becomes 65535 and faults, while a row below the picture but inside the table still gets
  // an address.
  auto row = static_cast<uint16_t>(y);
  if (row >= graphics::kMaxRows) machine::cpu::Fault(0, row);
  return base_ + row * stride_ + static_cast<uint16_t>(x);
}

uint8_t& ScreenModel::Byte(uint32_t address) {
  if (address >= memory_.size())
    Fail("the model drew at video address %u, past its %zu bytes", address, memory_.size());
  return memory_[address];
}

const uint8_t* ScreenModel::SourceRow(graphics::Surface& source, uint32_t r, uint16_t x,
                                      uint32_t count) {
  if (r >= graphics::kMaxRows) machine::cpu::Fault(source.Selector, r);
  return machine::cpu::ReadRange(source.Selector, source.BaseOffset + source.RowOffset[r] + x,
                                 count);
}

void ScreenModel::PutPixel(int16_t x, int16_t y, uint8_t colour) {
  if (U(x) > U(MaxX) || U(y) > U(MaxY)) return;
  Byte(At(x, y)) = colour;
}

uint8_t ScreenModel::GetPixel(int16_t x, int16_t y) {
  if (U(x) > U(MaxX) || U(y) > U(MaxY)) return 0;
  return Byte(At(x, y));
}

void ScreenModel::HLine(int16_t x1, int16_t x2, int16_t y, uint8_t colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (U(y) > U(MaxY)) return;
  // The 32-bit bounds let the loop end even at 32767; a line wholly to one side leaves left above
  // right and draws nothing.
  int32_t left = std::max<int32_t>(x1, 0), right = std::min<int32_t>(x2, MaxX);
  for (int32_t x = left; x <= right; ++x) Byte(At(x, y)) = colour;
}

void ScreenModel::VLine(int16_t x, int16_t y1, int16_t y2, uint8_t colour) {
  if (y1 > y2) std::swap(y1, y2);
  if (U(x) > U(MaxX)) return;
  int32_t top = std::max<int32_t>(y1, 0), bottom = std::min<int32_t>(y2, MaxY);
  for (int32_t y = top; y <= bottom; ++y) Byte(At(x, y)) = colour;
}

// Bresenham in pixel coordinates: the major coordinate steps every pixel,
// the minor one when the error term is not negative; both ends are drawn.
void ScreenModel::Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
  // Only the first row is looked up; later pixels are reached by stride, and a negative step wraps
  // in 32 bits to the right lower address.
  uint32_t first = At(x1, y1);
  int32_t dx = x2 - x1, dy = y2 - y1;
  int32_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  int32_t a = 2 * std::abs(dx), b = 2 * std::abs(dy);
  int32_t x = 0, y = 0;  // from the first pixel
  auto plot = [&] { Byte(first + static_cast<uint32_t>(y * int32_t(stride_) + x)) = colour; };
  // A tie goes to the second loop, which also ends a single point after one plot. From (0, 0) to
  // (4, 2), a is 8, b is 4 and the error starts at 0, giving (0, 0), (1, 1), (2, 1), (3, 2), (4,
  // 2).
  if (a > b) {
    int32_t error = b - a / 2;
    for (;; x += sx, error += b) {
      plot();
      if (x == dx) return;
      if (error >= 0) {
        y += sy;
        error -= a;
      }
    }
  }
  int32_t error = a - b / 2;
  for (;; y += sy, error += a) {
    plot();
    if (y == dy) return;
    if (error >= 0) {
      x += sx;
      error -= b;
    }
  }
}

void ScreenModel::PutImage(int16_t x, int16_t y, graphics::FlatPointer image) {
  uint16_t width = machine::cpu::Read16(image.Selector, image.Offset);
  uint16_t height = machine::cpu::Read16(image.Selector, image.Offset + 2);
  // Looked up before the loop, so an image of no rows still faults on a bad row.
  uint32_t start = At(x, y);
  for (uint32_t r = 0; r < height; ++r) {
    const uint8_t* from =
        machine::cpu::ReadRange(image.Selector, image.Offset + 4 + r * width, width);
    for (uint32_t i = 0; i < width; ++i) Byte(start + r * stride_ + i) = from[i];
  }
}

void ScreenModel::GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                           graphics::FlatPointer image) {
  // The order is unsigned: -1 counts as 65535 and ends up as the second corner. Swapping equal
  // values changes nothing.
  if (U(x1) >= U(x2)) std::swap(x1, x2);
  if (U(y1) >= U(y2)) std::swap(y1, y2);
  auto width = static_cast<uint16_t>(x2 - x1 + 1), height = static_cast<uint16_t>(y2 - y1 + 1);
  machine::cpu::Write16(image.Selector, image.Offset, width);
  machine::cpu::Write16(image.Selector, image.Offset + 2, height);
  uint32_t start = At(x1, y1);
  for (uint32_t r = 0; r < height; ++r) {
    uint8_t* to = machine::cpu::WriteRange(image.Selector, image.Offset + 4 + r * width, width);
    for (uint32_t i = 0; i < width; ++i) to[i] = Byte(start + r * stride_ + i);
  }
}

void ScreenModel::PutSprite(int16_t x, int16_t y, graphics::FlatPointer sprite) {
  // The word at offset 8 serves as the byte size of a table with two bytes a row: 2 means one row,
  // whose runs start at offset 10. The runs are then read back to back, without the table's other
  // entries.
  uint16_t table = machine::cpu::Read16(sprite.Selector, sprite.Offset + 8);
  if (table / 2 == 0) return;
  uint32_t p = sprite.Offset + 8 + table;
  uint32_t row_start = At(x, y);
  for (uint32_t r = 0; r < table / 2u; ++r, row_start += stride_) {
    uint8_t runs = machine::cpu::Read8(sprite.Selector, p++);
    uint32_t at = row_start;
    for (uint8_t i = 0; i < runs; ++i) {
      // The skip counts from the end of the run before: skip 2, count 3, then skip 1, count 2
      // draws columns 2 to 4 and 6 to 7.
      at += machine::cpu::Read16(sprite.Selector, p);
      uint16_t count = machine::cpu::Read16(sprite.Selector, p + 2);
      p += 4;
      for (uint16_t k = 0; k < count; ++k) Byte(at++) = machine::cpu::Read8(sprite.Selector, p++);
    }
  }
}

// The whole banked screen fills every 64 KB bank its frame touches; a view
// of it (a rectangle narrower, lower or away from the top left), or a linear
// frame buffer, fills its rectangle.
void ScreenModel::Clear(uint8_t colour) {
  if (whole_banks_ && base_ == 0 && uint32_t(MaxX + 1) == stride_ && MaxY + 1 == Height) {
    // 640 x 480 is 307200 bytes, so 4 + 1 = 5 banks; an exact multiple such as 1024 x 768 fills
    // 13, one past the picture. The fill stops at the end of the vector.
    uint32_t banks = ((stride_ * Height) >> 16) + 1;
    std::fill_n(memory_.begin(), std::min<size_t>(size_t{banks} << 16, memory_.size()), colour);
    return;
  }
  for (int32_t y = 0; y <= MaxY; ++y)
    for (int32_t x = 0; x <= MaxX; ++x) Byte(base_ + y * stride_ + x) = colour;
}

void ScreenModel::CopySurface(graphics::Surface& source) {
  if (source.Selector == 0 || source.Selector == graphics::Graphics->VideoSelector) return;
  uint16_t width = std::min(U(source.MaxX + 1), U(MaxX + 1));
  uint16_t last = std::min(U(source.MaxY), U(MaxY));
  for (uint32_t r = 0; r <= last; ++r) {
    const uint8_t* from = SourceRow(source, r, 0, width);
    uint32_t to = At(0, static_cast<int32_t>(r));
    for (uint32_t i = 0; i < width; ++i) Byte(to + i) = from[i];
  }
}

void ScreenModel::CopyRect(int16_t dest_x, int16_t dest_y, graphics::Surface& source, int16_t x1,
                           int16_t y1, int16_t x2, int16_t y2) {
  if (source.Selector == 0 || source.Selector == graphics::Graphics->VideoSelector) return;
  auto width = static_cast<uint16_t>(x2 - x1 + 1);
  // Corners are not sorted: y1 above y2, taken as unsigned, copies nothing. Rows copied before a
  // fault stay drawn.
  for (uint32_t r = U(y1); r <= U(y2); ++r) {
    const uint8_t* from = SourceRow(source, r, U(x1), width);
    uint32_t to = At(dest_x, static_cast<int16_t>(dest_y + (r - U(y1))));
    for (uint32_t i = 0; i < width; ++i) Byte(to + i) = from[i];
  }
}

// The corners, steps and clipping come from the library's plan; the pixels
// are taken and stored here.
void ScreenModel::StretchCopy(int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                              graphics::Surface& source, int16_t sx1, int16_t sy1, int16_t sx2,
                              int16_t sy2) {
  graphics::StretchPlan plan;
  if (!graphics::PlanStretch(x1, y1, x2, y2, sx1, sy1, sx2, sy2, MaxX, MaxY, plan)) return;
  for (int32_t r = 0; r <= plan.Y2 - plan.Y1; ++r) {
    // Steps are 16.16 fixed point and the fraction is dropped: a step of 0x8000 takes source rows
    // 0, 0, 1, 1 from SourceY on.
    uint32_t source_row = ((uint32_t{plan.SourceY} << 16) + uint32_t(r) * plan.StepY) >> 16;
    uint32_t to = At(plan.X1, plan.Y1 + r);
    for (int32_t k = 0; k <= plan.X2 - plan.X1; ++k) {
      auto column = static_cast<uint16_t>(plan.SourceX + ((uint32_t(k) * plan.StepX) >> 16));
      Byte(to + uint32_t(k)) = *SourceRow(source, source_row, column, 1);
    }
  }
}

}  // namespace lifebench::fuzzing
