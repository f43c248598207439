/*
 * Fills a board with one RandomCell() draw per pixel and instantiates the shared generation loop
 * for Surface, keeping cell access virtual.
 */
#include "lifebench/benchmark/life.h"

#include "lifebench/benchmark/random_cells.h"

namespace lifebench::life {

void RandomFill(graphics::Surface& board) {
  for (int x = 0; x <= board.MaxX; ++x)
    for (int y = 0; y <= board.MaxY; ++y)
      board.PutPixel(static_cast<int16_t>(x), static_cast<int16_t>(y), RandomCell());
}

void NextGeneration(graphics::Surface& source, graphics::Surface& dest) {
  NextGenerationOf(source, dest);
}

}  // namespace lifebench::life
