/*
 * Bounds-checked pixel access to a row-major byte array, through a table of row starts that the
 * constructor fills once.
 */
#include "reference_board.h"

#include <cstddef>

ReferenceBoard::ReferenceBoard(uint16_t width, uint16_t height)
    : MaxX(static_cast<int16_t>(width - 1)),
      MaxY(static_cast<int16_t>(height - 1)),
      pixels_(std::size_t{width} * height),
      row_offset_(height) {
  for (uint16_t y = 0; y < height; ++y) row_offset_[y] = uint32_t{y} * width;
}

void ReferenceBoard::PutPixel(int16_t x, int16_t y, uint8_t colour) {
  // The cast turns a negative coordinate into 32768 or more (-1 becomes 65535), above any int16_t
  // limit, so one comparison rejects both sides.
  if (static_cast<uint16_t>(x) > MaxX || static_cast<uint16_t>(y) > MaxY) return;
  pixels_[row_offset_[static_cast<uint16_t>(y)] + static_cast<uint16_t>(x)] = colour;
}

uint8_t ReferenceBoard::GetPixel(int16_t x, int16_t y) {
  // Off-board reads give 0, just as off-board writes are dropped.
  if (static_cast<uint16_t>(x) > MaxX || static_cast<uint16_t>(y) > MaxY) return 0;
  return pixels_[row_offset_[static_cast<uint16_t>(y)] + static_cast<uint16_t>(x)];
}
