/*
 * Stores and moves 8-bit pixels in ordinary host memory for two kinds of board. PlainBoard indexes
 * a fixed two-dimensional array, while LayoutBoard builds a row table in its constructor and
 * afterwards finds a pixel by adding BaseOffset, the row's entry and x to Memory. PutPixel,
 * GetPixel, HLine and FillRect ignore whatever lies outside the board; CopyRect leaves valid
 * coordinates to its caller.
 */
#include "reference_boards.h"

#include <cstddef>
#include <cstring>
#include <utility>

#include "lifebench/graphics/surface/flat_access.h"

PlainBoard::PlainBoard() : MaxX(kLifeWidth - 1), MaxY(kLifeHeight - 1) {}

void PlainBoard::PutPixel(int16_t x, int16_t y, uint8_t colour) {
  // The cast turns a negative coordinate into a large one, so one comparison rejects both sides: x
  // = -1 becomes 65535, far above MaxX.
  if (static_cast<uint16_t>(x) > MaxX || static_cast<uint16_t>(y) > MaxY) return;
  cells_[static_cast<uint16_t>(y)][static_cast<uint16_t>(x)] = colour;
}

uint8_t PlainBoard::GetPixel(int16_t x, int16_t y) {
  if (static_cast<uint16_t>(x) > MaxX || static_cast<uint16_t>(y) > MaxY) return 0;
  return cells_[static_cast<uint16_t>(y)][static_cast<uint16_t>(x)];
}

LayoutBoard::LayoutBoard(uint16_t width, uint16_t height)
    : BytesPerRow(width),
      Height(height),
      MaxX(static_cast<int16_t>(width - 1)),
      MaxY(static_cast<int16_t>(height - 1)),
      RowOffset{},
      pixels_(std::size_t{width} * height) {
  Memory = pixels_.data();
  // Row y starts at y * width, so at width 320 row 2 starts at 640. The table has kMaxRows
  // entries, which height must not exceed; entries from height on stay zero.
  for (uint16_t y = 0; y < height; ++y) RowOffset[y] = uint32_t{y} * width;
}

void LayoutBoard::PutPixel(int16_t x, int16_t y, uint8_t colour) {
  if (static_cast<uint16_t>(x) > MaxX || static_cast<uint16_t>(y) > MaxY) return;
  Memory[BaseOffset + RowOffset[static_cast<uint16_t>(y)] + static_cast<uint16_t>(x)] = colour;
}

uint8_t LayoutBoard::GetPixel(int16_t x, int16_t y) {
  if (static_cast<uint16_t>(x) > MaxX || static_cast<uint16_t>(y) > MaxY) return 0;
  return Memory[BaseOffset + RowOffset[static_cast<uint16_t>(y)] + static_cast<uint16_t>(x)];
}

void LayoutBoard::HLine(int16_t x1, int16_t x2, int16_t y, uint8_t colour) {
  auto first = static_cast<uint16_t>(x1), last = static_cast<uint16_t>(x2),
       row = static_cast<uint16_t>(y);
  // Passing this test puts both ends and the row on the board, so no clipping is needed. A span
  // from -5 to 10 fails it, since -5 casts to 65531, and is clipped to start at 0.
  if (!(first <= last && last <= MaxX && row <= MaxY)) [[unlikely]] {
    if (row > MaxY) return;
    if (x1 > x2) std::swap(x1, x2);
    if (!lifebench::graphics::ClipSpan(x1, x2, MaxX)) return;
    first = static_cast<uint16_t>(x1);
    last = static_cast<uint16_t>(x2);
  }
  std::memset(Memory + BaseOffset + RowOffset[row] + first, colour, uint32_t{last} - first + 1u);
}

void LayoutBoard::CopyRect(int16_t dest_x, int16_t dest_y, LayoutBoard& source, int16_t x1,
                           int16_t y1, int16_t x2, int16_t y2) {
  auto first = static_cast<uint16_t>(y1), last = static_cast<uint16_t>(y2);
  auto target_row = static_cast<uint16_t>(dest_y);
  auto from_x = static_cast<uint16_t>(x1), to_x = static_cast<uint16_t>(dest_x);
  if (x1 == x2 && first == last) {
    Memory[BaseOffset + RowOffset[target_row] + to_x] =
        source.Memory[source.BaseOffset + source.RowOffset[first] + from_x];
    return;
  }
  // Rows given bottom first copy nothing; without this return, count would wrap.
  if (first > last) return;
  uint32_t width = static_cast<uint16_t>(x2 - x1 + 1), count = uint32_t{last} - first + 1u;
  uint8_t* to = Memory + BaseOffset + to_x;
  const uint8_t* from = source.Memory + source.BaseOffset + from_x;
  // Each board's own table is walked from its starting row, so the two boards may differ in width.
  const uint32_t* to_rows = &RowOffset[target_row];
  const uint32_t* from_rows = &source.RowOffset[first];
  // Rows of up to 64 bytes take Surface's inline copies, chosen once for
  // all the rows.
  auto copy_rows = [&](auto copy_row) {
    for (uint32_t i = 0; i < count; ++i) copy_row(to + to_rows[i], from + from_rows[i], width);
    return count;
  };
  if (width <= 64)
    lifebench::graphics::flat::WithNarrowCopy(width, copy_rows);
  else
    copy_rows([](uint8_t* t, const uint8_t* f, uint32_t n) { std::memmove(t, f, n); });
}

void LayoutBoard::FillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
  if (x1 == x2 && y1 == y2) {
    if (static_cast<uint16_t>(x1) <= MaxX && static_cast<uint16_t>(y1) <= MaxY)
      Memory[BaseOffset + RowOffset[static_cast<uint16_t>(y1)] + static_cast<uint16_t>(x1)] =
          colour;
    return;
  }
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Both spans are clipped before an address is formed, so the row loop needs no bounds test; a
  // rectangle wholly outside stores nothing.
  if (!lifebench::graphics::ClipSpan(x1, x2, MaxX) || !lifebench::graphics::ClipSpan(y1, y2, MaxY))
    return;
  auto count = static_cast<uint32_t>(x2 - x1 + 1);
  uint8_t* first = Memory + BaseOffset + static_cast<uint16_t>(x1);
  for (int y = y1; y <= y2; ++y) {
    uint8_t* row = first + RowOffset[y];
    if (count <= 64)
      lifebench::graphics::flat::FillShort(row, count, colour);
    else
      std::memset(row, colour, count);
  }
}
