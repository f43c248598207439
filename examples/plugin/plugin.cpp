// plugin: a shared object built on the library, for a program that loads it
// at run time (dlopen) and hands it a surface to draw a badge on.
#include <lifebench/graphics/surface/surface.h>

#include <cstdint>

// The one entry point, found by name: a framed label at the surface's top
// left, clipped to the surface as every drawing call is.
extern "C" [[gnu::visibility("default")]] void lifebench_plugin_draw(
    lifebench::graphics::Surface& surface, uint8_t colour) {
  constexpr char kLabel[] = "plug-in";
  const auto width = static_cast<int16_t>(lifebench::graphics::Surface::TextWidth(kLabel) + 5);
  surface.Rectangle(0, 0, width, 13, colour);
  surface.DrawText(3, 3, kLabel, colour);
}
