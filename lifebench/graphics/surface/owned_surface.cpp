/*
 * Builds a board in two steps, initialise then allocate, and drops it if allocation fails.
 */
#include "lifebench/graphics/surface/owned_surface.h"

namespace lifebench::graphics {

OwnedSurface NewBoard(uint16_t width, uint16_t height) {
  OwnedSurface board = OwnedSurface::Make();
  if (!board->Allocate(width, height)) board.Reset();
  return board;
}

}  // namespace lifebench::graphics
