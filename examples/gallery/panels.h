// The gallery's panels: each draws one family of the library's operations on
// a view 200 × 220 pixels large, with (0, 0) at its top left.
#pragma once

#include <cstdint>

#include "lifebench/graphics/display/screen_surface.h"
#include "lifebench/graphics/surface/surface.h"

namespace gallery {

inline constexpr int kPanelWidth = 200, kPanelHeight = 220;

// The first 16 palette entries; the palette panel sets the rest.
enum Colour : uint8_t {
  kBlack,
  kPanel,
  kFrame,
  kWhite,
  kRed,
  kOrange,
  kYellow,
  kGreen,
  kCyan,
  kBlue,
  kViolet,
  kPink,
  kGrey,
  kDeepGreen,
  kDeepRed,
  kDeepBlue,
};

struct Panel {
  const char* Label;
  void (*Draw)(graphics::Surface& panel, graphics::ScreenSurface& screen);
};

// Figures: clipped lines, rectangles, circles and arcs, curves, polygons, views.
void Lines(graphics::Surface& s, graphics::ScreenSurface&);
void Rectangles(graphics::Surface& s, graphics::ScreenSurface&);
void CirclesAndArcs(graphics::Surface& s, graphics::ScreenSurface&);
void Curves(graphics::Surface& s, graphics::ScreenSurface&);
void Polygons(graphics::Surface& s, graphics::ScreenSurface&);
void Views(graphics::Surface& s, graphics::ScreenSurface&);
void PixelsAndSpans(graphics::Surface& s, graphics::ScreenSurface&);

// Pictures moved about: images, sprites, copies, stretches, the mirror, the palette.
void Images(graphics::Surface& s, graphics::ScreenSurface&);
void Sprites(graphics::Surface& s, graphics::ScreenSurface&);
void CopiedRectangles(graphics::Surface& s, graphics::ScreenSurface&);
void Stretches(graphics::Surface& s, graphics::ScreenSurface&);
void Mirror(graphics::Surface& s, graphics::ScreenSurface&);
void PaletteRamp(graphics::Surface& s, graphics::ScreenSurface& screen);

// The two run-length codecs, each a round trip from one board to another.
void PcxRoundTrip(graphics::Surface& s, graphics::ScreenSurface&);
void RunLengthRoundTrip(graphics::Surface& s, graphics::ScreenSurface&);

// A board of its own, freed by Done; the gallery stops when none is left.
graphics::Surface& NewBoard(uint16_t width, uint16_t height);
void FreeBoard(graphics::Surface& board);
// A zero-filled block of flat memory.
uint16_t NewBlock(uint32_t size);

}  // namespace gallery
