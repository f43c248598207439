/// @file
/// Conway's Life on a board whose pixels are the cells: birth on three live
/// neighbours, survival on two or three. Every cell is read and written
/// through the board's virtual GetPixel and PutPixel.
#pragma once

#include <cstdint>

#include "lifebench/graphics/surface/surface.h"

namespace lifebench::life {

/// Gives every pixel a RandomCell() value, column by column, top to bottom.
void RandomFill(graphics::Surface& board);
/// The rule for a cell with `count` live neighbours: live on 3, kept on 2,
/// else dead. In the header, so that the loop over every board type applies
/// it the same way, inline, wherever that loop is compiled.
inline void ApplyRule(int16_t count, uint8_t& cell) {
  if (count == 3)
    cell = 1;
  else if (count != 2)
    cell = 0;
}
/// Computes the interior of `dest` as the generation after `source`; the
/// border of `dest` is never written.
void NextGeneration(graphics::Surface& source, graphics::Surface& dest);

/// The generation loop over any board type with GetPixel, PutPixel and
/// MaxX/MaxY, so a reference board can run exactly the same code.
template <class Board>
void NextGenerationOf(Board& source, Board& dest) {
  for (int yy = 1; yy <= source.MaxY - 1; ++yy) {
    for (int xx = 1; xx <= source.MaxX - 1; ++xx) {
      auto x = static_cast<int16_t>(xx), y = static_cast<int16_t>(yy);
      uint8_t cell = source.GetPixel(x, y);
      int16_t count = 0;
      auto x0 = static_cast<int16_t>(x - 1), x2 = static_cast<int16_t>(x + 1);
      auto y0 = static_cast<int16_t>(y - 1), y2 = static_cast<int16_t>(y + 1);
      count = static_cast<int16_t>(count + source.GetPixel(x0, y2));
      count = static_cast<int16_t>(count + source.GetPixel(x0, y0));
      count = static_cast<int16_t>(count + source.GetPixel(x0, y));
      count = static_cast<int16_t>(count + source.GetPixel(x, y0));
      count = static_cast<int16_t>(count + source.GetPixel(x, y2));
      count = static_cast<int16_t>(count + source.GetPixel(x2, y2));
      count = static_cast<int16_t>(count + source.GetPixel(x2, y0));
      count = static_cast<int16_t>(count + source.GetPixel(x2, y));
      ApplyRule(count, cell);
      dest.PutPixel(x, y, cell);
    }
  }
}

}  // namespace lifebench::life
