/*
 * Manages a surface's pixel block and single-pixel access to it. Allocate records ownership in
 * MemoryKind, which Done reads to decide whether to free. It also sets the bounds and row offsets
 * that PutPixel and GetPixel rely on.
 */
#include "lifebench/graphics/surface/surface.h"

#include <algorithm>
#include <iterator>

#include "lifebench/graphics/display/graphics_module.h"
#include "lifebench/graphics/surface/flat_access.h"
#include "lifebench/machine/access/cpu.h"
#include "lifebench/pmode/flat_memory.h"

namespace lifebench::graphics {

void Surface::Init() {
  Selector = 0;
  BaseOffset = 0;
  std::fill(std::begin(RowOffset), std::end(RowOffset), 0u);
  MemoryKind = kNoMemory;
}

void Surface::Done() {
  if (MemoryKind == kOwnedMemory) pmode::FreeFlat(Selector);
}

bool Surface::Allocate(uint16_t width, uint16_t height) {
  if (MemoryKind == kOwnedMemory) return false;
  if (Selector == Graphics->VideoSelector) return false;
  // A view borrows its memory; giving it a block of its own would leave its
  // BaseOffset pointing past the new block's start, so it is refused.
  if (MemoryKind == kBorrowedMemory) return false;
  // A row from 1200 up would have no RowOffset entry for AddressOf to read.
  if (height > kMaxRows) return false;
  uint32_t size = uint32_t{width} * height;
  pmode::AllocFlat(Selector, size);
  if (Selector == 0) return false;
  // Set only once the block exists, so after a failed allocation Done frees nothing.
  MemoryKind = kOwnedMemory;
  pmode::FillFlat(Selector, 0, size, 0);
  BytesPerRow = width;
  Height = height;
  MaxX = static_cast<int16_t>(width - 1);
  MaxY = static_cast<int16_t>(height - 1);
  flat::FillRowOffsets(*this, BytesPerRow);
  return true;
}

void Surface::PutPixel(int16_t x, int16_t y, uint8_t colour) {
  // Must precede AddressOf: y = -1 becomes 65535 there, far past the end of RowOffset.
  if (!Contains(x, y)) return;
  machine::cpu::Write8(Selector, AddressOf(x, y), colour);
}

uint8_t Surface::GetPixel(int16_t x, int16_t y) {
  if (!Contains(x, y)) return static_cast<uint8_t>(OutsideColour);
  return machine::cpu::Read8(Selector, AddressOf(x, y));
}

}  // namespace lifebench::graphics
