// A plain model of the screen for the screen target: a Surface whose
// primitives (the operations ScreenSurface overrides) draw into a host copy
// of video memory, each written from its definition with none of the
// library's drawing code. The shared operations (circles, polygons, curves,
// clipped lines) reach these primitives through the virtual calls, as they
// reach the screen's.
//
// Pixel (x, y) of the model lies at Base + y x Stride + x; a row from 1200
// up has no address and faults, as the screen's row lookup does.
#pragma once

#include <cstdint>
#include <vector>

#include "lifebench/graphics/surface/surface.h"

namespace lifebench::fuzzing {

class ScreenModel : public graphics::Surface {
 public:
  // A model of `size` bytes of video memory, all 0, for a picture of
  // width x rows pixels, `stride` bytes a row. `whole_banks`: Clear fills
  // whole 64 KB banks, as a banked screen does.
  void Reset(uint16_t width, uint16_t rows, uint32_t stride, uint32_t size, bool whole_banks);
  // Draws on the rectangle of width x height pixels from (x, y), as a view
  // made with SetView does.
  void View(uint16_t x, uint16_t y, uint16_t width, uint16_t height);
  const std::vector<uint8_t>& Memory() const { return memory_; }

  void PutPixel(int16_t x, int16_t y, uint8_t colour) override;
  uint8_t GetPixel(int16_t x, int16_t y) override;
  void PutImage(int16_t x, int16_t y, graphics::FlatPointer image) override;
  void GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                graphics::FlatPointer image) override;
  void PutSprite(int16_t x, int16_t y, graphics::FlatPointer sprite) override;
  void Clear(uint8_t colour) override;
  void HLine(int16_t x1, int16_t x2, int16_t y, uint8_t colour) override;
  void VLine(int16_t x, int16_t y1, int16_t y2, uint8_t colour) override;
  void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) override;
  void CopySurface(graphics::Surface& source) override;
  void CopyRect(int16_t dest_x, int16_t dest_y, graphics::Surface& source, int16_t x1, int16_t y1,
                int16_t x2, int16_t y2) override;
  void StretchCopy(int16_t x1, int16_t y1, int16_t x2, int16_t y2, graphics::Surface& source,
                   int16_t sx1, int16_t sy1, int16_t sx2, int16_t sy2) override;

 private:
  // The address of (x, y), x taken as unsigned; faults for a row past 1199.
  uint32_t At(int32_t x, int32_t y) const;
  uint8_t& Byte(uint32_t address);
  // Row r of a flat source surface, from column x: `count` bytes.
  static const uint8_t* SourceRow(graphics::Surface& source, uint32_t r, uint16_t x,
                                  uint32_t count);

  uint32_t base_ = 0, stride_ = 0;
  bool whole_banks_ = false;
  std::vector<uint8_t> memory_;
};

}  // namespace lifebench::fuzzing
