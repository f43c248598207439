// The display: a Surface whose pixels lie in video memory.
#pragma once

#include <cstdint>

#include "graphics/surface/surface.h"

namespace graphics {

class ScreenSurface : public Surface {
 public:
  // Reads `count` pixels of row y, from column x rightward, into `dest`.
  virtual void ReadSpan(int16_t x, int16_t y, FlatPointer dest, uint16_t count);
};

}  // namespace graphics
