// A small bitmap font for the gallery's labels: 5 × 7 glyphs with a row below
// for descenders, in cells 6 pixels wide.
#pragma once

#include <cstdint>
#include <string_view>

#include "lifebench/graphics/surface/surface.h"

namespace gallery {

inline constexpr int kGlyphWidth = 6, kGlyphHeight = 8;

// Draws `text` with its top left at (x, y), pixel by pixel through PutPixel;
// characters the font lacks are left blank.
void DrawText(lifebench::graphics::Surface& surface, int16_t x, int16_t y, std::string_view text,
              uint8_t colour);

}  // namespace gallery
