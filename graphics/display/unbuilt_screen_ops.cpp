// Screen operations whose behaviour is not built yet. Each stops the program
// with a message naming itself, so nothing can mistake one for a working one.
#include <cstdio>
#include <cstdlib>

#include "graphics/display/screen_surface.h"

namespace graphics {

void ScreenSurface::ReadSpan(int16_t, int16_t, FlatPointer, uint16_t) {
  std::fprintf(stderr, "ScreenSurface::ReadSpan is not built yet\n");
  std::abort();
}

}  // namespace graphics
