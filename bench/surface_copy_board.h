// A copy of Surface's GetPixel and PutPixel compiled into the benchmark
// binary instead of the library: the same bounds test, row table and
// selector access (cpu::Read8, cpu::Write8) on a real Surface's fields. Timed
// beside NextGeneration, it shows whether where the library's code lands in
// the binary (its placement, the static library, the link order) costs the
// loop anything.
#pragma once

#include <cstdint>

#include "lifebench/graphics/surface/surface.h"

class SurfaceCopyBoard {
 public:
  SurfaceCopyBoard();
  virtual ~SurfaceCopyBoard();
  SurfaceCopyBoard(const SurfaceCopyBoard&) = delete;
  SurfaceCopyBoard& operator=(const SurfaceCopyBoard&) = delete;

  virtual void PutPixel(int16_t x, int16_t y, uint8_t colour);
  virtual uint8_t GetPixel(int16_t x, int16_t y);

  bool Allocated() const { return surface_.Selector != 0; }

  int16_t MaxX = 0;
  int16_t MaxY = 0;

 private:
  lifebench::graphics::Surface surface_;
};

// lifebench::life::NextGenerationOf over these boards, kept apart from their operations.
void CopyBoardNextGeneration(SurfaceCopyBoard& source, SurfaceCopyBoard& dest);
