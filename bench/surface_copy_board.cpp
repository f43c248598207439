/*
 * Reads and writes pixels through a Surface's selector after a bounds test; a write outside is
 * dropped and a read there gives OutsideColour.
 */
#include "surface_copy_board.h"

#include "life_seed.h"
#include "lifebench/machine/access/cpu.h"

SurfaceCopyBoard::SurfaceCopyBoard() {
  // On failure MaxX and MaxY stay 0; callers can check Allocated().
  if (!surface_.Allocate(kLifeWidth, kLifeHeight)) return;
  MaxX = surface_.MaxX;
  MaxY = surface_.MaxY;
}

SurfaceCopyBoard::~SurfaceCopyBoard() { surface_.Done(); }

void SurfaceCopyBoard::PutPixel(int16_t x, int16_t y, uint8_t colour) {
  if (!surface_.Contains(x, y)) return;
  lifebench::machine::cpu::Write8(surface_.Selector, surface_.AddressOf(x, y), colour);
}

uint8_t SurfaceCopyBoard::GetPixel(int16_t x, int16_t y) {
  if (!surface_.Contains(x, y)) return lifebench::graphics::OutsideColour;
  return lifebench::machine::cpu::Read8(surface_.Selector, surface_.AddressOf(x, y));
}
