// PutImage, GetImage and PutSprite: pixel blocks in the caller's memory
// (image_blocks.h).
#include <utility>

#include "lifebench/graphics/surface/flat_access.h"
#include "lifebench/graphics/surface/image_blocks.h"
#include "lifebench/graphics/surface/surface.h"

namespace lifebench::graphics {
namespace {

using blocks::kImageHeight;
using blocks::kImagePixels;
using blocks::kImageWidth;
using blocks::kSpriteRowTable;

// Moves `rows` rows of `width` bytes, each as 16-bit units and an odd byte.
// Rows that lie back to back on both sides, in memory that does not overlap,
// make one move; otherwise each row is checked and moved in turn.
void MoveRows(uint16_t source_selector, uint32_t source_offset, uint32_t source_stride,
              uint16_t target_selector, uint32_t target_offset, uint32_t target_stride,
              uint32_t width, uint32_t rows) {
  // Leaving here keeps an empty block from probing or faulting on either selector.
  if (width == 0 || rows == 0) return;
  uint64_t total = uint64_t{width} * rows;
  if (source_stride == width && target_stride == width &&
      flat::CanRead(source_selector, source_offset, total) &&
      flat::CanWrite(target_selector, target_offset, total)) {
    // The callers pass 16-bit sizes, so the product is at most 65535 x 65535 = 4294836225 and
    // still fits 32 bits.
    auto count = static_cast<uint32_t>(total);
    const uint8_t* source = machine::cpu::ReadRange(source_selector, source_offset, count);
    uint8_t* target = machine::cpu::WriteRange(target_selector, target_offset, count);
    // Overlapping blocks fall through to the row loop, where a later row may read bytes an earlier
    // row has just stored.
    if (flat::Disjoint(source, target, count)) {
      flat::CopyBytes(target, source, count);
      return;
    }
  }
  // A row past a limit faults only when its turn comes, with the rows before it already moved.
  for (uint32_t r = 0; r < rows; ++r) {
    flat::MoveWords(source_selector, source_offset, target_selector, target_offset, width);
    source_offset += source_stride;
    target_offset += target_stride;
  }
}

}  // namespace

// Nothing is clipped. The coordinates are taken as unsigned, so y = -1 becomes row 65535, past the
// row table, and faults in RowStart before any pixel moves.
void Surface::PutImage(int16_t x, int16_t y, FlatPointer image) {
  uint16_t width = machine::cpu::Read16(image.Selector, image.Offset + kImageWidth);
  uint16_t height = machine::cpu::Read16(image.Selector, image.Offset + kImageHeight);
  uint32_t target = flat::RowStart(*this, static_cast<uint16_t>(y)) + static_cast<uint16_t>(x);
  // Image rows are packed, so their stride is the width; the single block move needs BytesPerRow
  // to equal it too.
  MoveRows(image.Selector, image.Offset + kImagePixels, width, Selector, target, BytesPerRow, width,
           height);
}

void Surface::GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, FlatPointer image) {
  auto ux1 = static_cast<uint16_t>(x1), ux2 = static_cast<uint16_t>(x2);
  auto uy1 = static_cast<uint16_t>(y1), uy2 = static_cast<uint16_t>(y2);
  // The corners may come in either order. Both are inclusive, so columns 19 and 10 give a width of
  // 10.
  if (ux1 >= ux2) std::swap(ux1, ux2);
  if (uy1 >= uy2) std::swap(uy1, uy2);
  auto width = static_cast<uint16_t>(ux2 - ux1 + 1);
  auto height = static_cast<uint16_t>(uy2 - uy1 + 1);
  // The header is stored before the source row is looked up, so a fault there or in the pixels
  // leaves it written.
  machine::cpu::Write16(image.Selector, image.Offset + kImageWidth, width);
  machine::cpu::Write16(image.Selector, image.Offset + kImageHeight, height);
  uint32_t source = flat::RowStart(*this, uy1) + ux1;
  MoveRows(Selector, source, BytesPerRow, image.Selector, image.Offset + kImagePixels, width, width,
           height);
}

// Pixels between runs are not touched: a sprite's gaps are transparent.
void Surface::PutSprite(int16_t x, int16_t y, FlatPointer sprite) {
  uint16_t table_size = machine::cpu::Read16(sprite.Selector, sprite.Offset + kSpriteRowTable);
  // A table size of 6 means 3 rows, with the first record at offset 8 + 6 = 14. Records are then
  // read in sequence, without the other table entries.
  uint32_t rows = table_size / 2u;
  if (rows == 0) return;
  flat::ByteReader records(sprite.Selector, sprite.Offset + kSpriteRowTable + table_size);
  uint32_t row_start = flat::RowStart(*this, static_cast<uint16_t>(y)) + static_cast<uint16_t>(x);
  for (uint32_t r = 0; r < rows; ++r, row_start += BytesPerRow) {
    uint8_t runs = records.Next();
    uint32_t position = row_start;
    for (uint8_t i = 0; i < runs; ++i) {
      // Skip counts from the end of the previous run: runs (3, 4) and (2, 5) cover columns 3 to 6
      // and 9 to 13 from x.
      position += records.NextWord();
      uint16_t count = records.NextWord();
      flat::MoveWords(records.Selector(), records.Offset(), Selector, position, count);
      // Advance checks nothing itself, so it must follow the move, which has checked these bytes.
      records.Advance(count);
      position += count;
    }
  }
}

}  // namespace lifebench::graphics
