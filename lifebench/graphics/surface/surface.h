// A drawing surface of one byte per pixel in flat memory. Pixel (x, y) lies
// at BaseOffset + RowOffset[y] + x in the segment of Selector.
//
// Every drawing operation is virtual, in a fixed order, so code written
// against Surface draws on an off-screen board and on the screen alike.
#pragma once

#include <cstdint>

#include "lifebench/graphics/draw/point.h"
#include "lifebench/pmode/flat_pointer.h"

namespace graphics {

using pmode::FlatPointer;

// The selector of the VGA graphics window at A000h; A000h until the graphics
// module's start-up replaces it. A surface on it lies in the VGA window.
extern uint16_t VideoSelector;
// GetPixel's answer outside the surface.
inline constexpr uint16_t OutsideColour = 0;

inline constexpr int kMaxRows = 1200;

// Clips the columns (or rows) first to last, first <= last, of a span to
// 0 .. max; false when none of them is left.
inline bool ClipSpan(int16_t& first, int16_t& last, int16_t max) {
  if (first < 0) {
    if (last < 0) return false;
    first = 0;
  }
  if (last > max) {
    if (first > max) return false;
    last = max;
  }
  return true;
}

enum MemoryKinds : uint8_t { kNoMemory = 0, kOwnedMemory = 1, kBorrowedMemory = 2 };

class Surface {
 public:
  Surface() { Init(); }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  // Constructor and destructor in the object model's sense; Init may be run
  // again on an object in static storage.
  void Init();
  void Done();

  // Gives the surface a zero-filled block of its own; false when it already
  // has memory, lies on VideoSelector, Height exceeds 1200 or no memory is left.
  bool Allocate(uint16_t width, uint16_t height);

  virtual void PutPixel(int16_t x, int16_t y, uint8_t colour);
  virtual uint8_t GetPixel(int16_t x, int16_t y);
  virtual void PutImage(int16_t x, int16_t y, FlatPointer image);
  virtual void GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, FlatPointer image);
  virtual void PutSprite(int16_t x, int16_t y, FlatPointer sprite);
  virtual void FillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
  virtual void Clear(uint8_t colour);
  virtual void HLine(int16_t x1, int16_t x2, int16_t y, uint8_t colour);
  virtual void VLine(int16_t x, int16_t y1, int16_t y2, uint8_t colour);
  virtual void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
  virtual void CopySurface(Surface& source);
  virtual void CopyRect(int16_t dest_x, int16_t dest_y, Surface& source, int16_t x1, int16_t y1,
                        int16_t x2, int16_t y2);
  virtual void StretchCopy(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Surface& source,
                           int16_t sx1, int16_t sy1, int16_t sx2, int16_t sy2);
  virtual void Circle(int16_t x, int16_t y, int16_t r, uint8_t colour);
  virtual void Arc(int16_t x, int16_t y, uint16_t r, uint16_t start_angle, uint16_t end_angle,
                   uint8_t colour);
  virtual void QuadBezier(int16_t x0, int16_t y0, int16_t xm, int16_t ym, int16_t x2, int16_t y2,
                          uint16_t segments, uint8_t colour);
  virtual void BSpline(uint16_t count, const Point* points, uint16_t segments, uint8_t colour);
  virtual void CubicBezier(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                           int16_t x3, int16_t y3, uint16_t segments, uint8_t colour);
  virtual void Polygon(uint16_t count, const Point* points, uint8_t colour);
  virtual void FillPolygon(uint16_t count, const Point* points, uint8_t colour);
  virtual void Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
  virtual void ClipLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
  virtual void SetView(Surface& source, uint16_t x, uint16_t y, uint16_t width, uint16_t height);
  // After the operations, so their table order stays; lets rtl::Dispose and
  // a smart pointer destroy a derived surface through a Surface pointer.
  virtual ~Surface() = default;

  // Mirrors every row left to right in place.
  void FlipHorizontal();
  // Decodes a run-length image block (codes at offsets 8-11, tokens from
  // offset 598) into the pixel memory from BaseOffset up to the absolute
  // offset a x b.
  void UnpackImage(uint16_t source_selector, uint32_t source_offset, uint16_t a, uint16_t b);

  // True when (x, y) lies on the surface; negative coordinates never do.
  bool Contains(int16_t x, int16_t y) const {
    return static_cast<uint16_t>(x) <= MaxX && static_cast<uint16_t>(y) <= MaxY;
  }
  // Offset of (x, y) in the segment of Selector.
  uint32_t AddressOf(int16_t x, int16_t y) const {
    return BaseOffset + RowOffset[static_cast<uint16_t>(y)] + static_cast<uint16_t>(x);
  }

  uint16_t BytesPerRow;
  uint16_t Height;
  int16_t MaxX;
  int16_t MaxY;
  uint32_t RowOffset[kMaxRows];
  uint8_t Palette[256][3];
  uint8_t MemoryKind;
  uint16_t Selector;
  uint32_t BaseOffset;
};

}  // namespace graphics
