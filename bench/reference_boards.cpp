#include "reference_boards.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

PlainBoard::PlainBoard() : MaxX(kLifeWidth - 1), MaxY(kLifeHeight - 1) {}

void PlainBoard::PutPixel(int16_t x, int16_t y, uint8_t colour) {
  if (static_cast<uint16_t>(x) > MaxX || static_cast<uint16_t>(y) > MaxY) return;
  cells_[static_cast<uint16_t>(y)][static_cast<uint16_t>(x)] = colour;
}

uint8_t PlainBoard::GetPixel(int16_t x, int16_t y) {
  if (static_cast<uint16_t>(x) > MaxX || static_cast<uint16_t>(y) > MaxY) return 0;
  return cells_[static_cast<uint16_t>(y)][static_cast<uint16_t>(x)];
}

namespace {

constexpr std::size_t kPage = 4096;

// `size` zero bytes at the start of a page.
uint8_t* PageAlignedZeros(std::size_t size) {
  std::size_t rounded = (size + kPage - 1) / kPage * kPage;
  auto* bytes = static_cast<uint8_t*>(std::aligned_alloc(kPage, rounded == 0 ? kPage : rounded));
  if (bytes == nullptr) throw std::bad_alloc();
  std::memset(bytes, 0, size);
  return bytes;
}

}  // namespace

LayoutBoard::LayoutBoard(uint16_t width, uint16_t height)
    : BytesPerRow(width),
      Height(height),
      MaxX(static_cast<int16_t>(width - 1)),
      MaxY(static_cast<int16_t>(height - 1)),
      RowOffset{},
      pixels_(PageAlignedZeros(std::size_t{width} * height)) {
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

void LayoutBoard::HLine(int16_t x1, int16_t x2, int16_t y, uint8_t colour) {
  auto first = static_cast<uint16_t>(x1), last = static_cast<uint16_t>(x2),
       row = static_cast<uint16_t>(y);
  if (!(first <= last && last <= MaxX && row <= MaxY)) [[unlikely]] {
    if (row > MaxY) return;
    if (x1 > x2) std::swap(x1, x2);
    if (!graphics::ClipSpan(x1, x2, MaxX)) return;
    first = static_cast<uint16_t>(x1);
    last = static_cast<uint16_t>(x2);
  }
  std::memset(Memory + BaseOffset + RowOffset[row] + first, colour, uint32_t{last} - first + 1u);
}
