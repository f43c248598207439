// The gallery's panels: each draws one family of the library's operations on
// a view 200 × 220 pixels large, with (0, 0) at its top left.
#pragma once

#include <cstdint>

#include "lifebench/graphics/display/screen_surface.h"
#include "lifebench/graphics/surface/owned_surface.h"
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
  void (*Draw)(lifebench::graphics::Surface& panel, lifebench::graphics::ScreenSurface& screen);
};

// Figures: clipped lines, rectangles, circles and arcs, curves, polygons, views.
void Lines(lifebench::graphics::Surface& s, lifebench::graphics::ScreenSurface&);
void Rectangles(lifebench::graphics::Surface& s, lifebench::graphics::ScreenSurface&);
void CirclesAndArcs(lifebench::graphics::Surface& s, lifebench::graphics::ScreenSurface&);
void Curves(lifebench::graphics::Surface& s, lifebench::graphics::ScreenSurface&);
void Polygons(lifebench::graphics::Surface& s, lifebench::graphics::ScreenSurface&);
void Views(lifebench::graphics::Surface& s, lifebench::graphics::ScreenSurface&);
void PixelsAndSpans(lifebench::graphics::Surface& s, lifebench::graphics::ScreenSurface&);

// Pictures moved about: images, sprites, copies, stretches, the mirror, the palette.
void Images(lifebench::graphics::Surface& s, lifebench::graphics::ScreenSurface&);
void Sprites(lifebench::graphics::Surface& s, lifebench::graphics::ScreenSurface&);
void CopiedRectangles(lifebench::graphics::Surface& s, lifebench::graphics::ScreenSurface&);
void Stretches(lifebench::graphics::Surface& s, lifebench::graphics::ScreenSurface&);
void Mirror(lifebench::graphics::Surface& s, lifebench::graphics::ScreenSurface&);
void PaletteRamp(lifebench::graphics::Surface& s, lifebench::graphics::ScreenSurface& screen);

// The two run-length codecs, each a round trip from one board to another;
// and a board saved as PNG and PCX files and loaded back.
void PcxRoundTrip(lifebench::graphics::Surface& s, lifebench::graphics::ScreenSurface&);
void RunLengthRoundTrip(lifebench::graphics::Surface& s, lifebench::graphics::ScreenSurface&);
void FileRoundTrip(lifebench::graphics::Surface& s, lifebench::graphics::ScreenSurface& screen);

// The filled shapes: circles and ellipses, any polygon, flood fills, the
// vertical flip.
void FilledEllipses(lifebench::graphics::Surface& s, lifebench::graphics::ScreenSurface&);
void AnyPolygons(lifebench::graphics::Surface& s, lifebench::graphics::ScreenSurface&);
void FloodFills(lifebench::graphics::Surface& s, lifebench::graphics::ScreenSurface&);
void VerticalMirror(lifebench::graphics::Surface& s, lifebench::graphics::ScreenSurface&);

using lifebench::graphics::OwnedSurface;

// A board of its own, given back at the end of the caller's scope; the
// gallery stops when none is left.
OwnedSurface Board(uint16_t width, uint16_t height);
// A zero-filled block of flat memory.
uint16_t NewBlock(uint32_t size);
// Said by a panel whose operation failed (it has drawn why in red and told
// standard error): the gallery still writes its picture, then ends with a
// status of its own.
void PanelFailed();

}  // namespace gallery
