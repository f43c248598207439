#include "reference_boards.h"

#include <cstddef>

PlainBoard::PlainBoard() : MaxX(kLifeWidth - 1), MaxY(kLifeHeight - 1) {}

void PlainBoard::PutPixel(int16_t x, int16_t y, uint8_t colour) {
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
      pixels_(std::make_unique<uint8_t[]>(std::size_t{width} * height)) {
  Memory = pixels_.get();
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
