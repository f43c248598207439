#include <cmath>
#include <numbers>

#include "panels.h"

namespace gallery {
namespace {

using lifebench::graphics::Point;
using lifebench::graphics::Surface;

int16_t I16(double v) { return static_cast<int16_t>(std::lround(v)); }

}  // namespace

void Lines(Surface& s, lifebench::graphics::ScreenSurface&) {
  // A starburst from the middle to points well beyond the panel: every ray
  // is cut at a border.
  const double cx = 100, cy = 110;
  for (int k = 0; k < 48; ++k) {
    const double a = k * 2 * std::numbers::pi / 48;
    s.ClipLine(I16(cx), I16(cy), I16(cx + 400 * std::cos(a)), I16(cy + 400 * std::sin(a)),
               static_cast<uint8_t>(kRed + k % 8));
  }
  // Lines with both ends far outside, crossing the panel, and one beside it.
  s.ClipLine(-30000, -200, 30000, 300, kWhite);
  s.ClipLine(-500, 30000, 600, -30000, kWhite);
  s.ClipLine(-50, 40, 40, -50, kWhite);
}

void Rectangles(Surface& s, lifebench::graphics::ScreenSurface&) {
  for (int k = 0; k < 6; ++k) {
    const int16_t d = static_cast<int16_t>(k * 16);
    s.FillRect(static_cast<int16_t>(12 + d), static_cast<int16_t>(12 + d),
               static_cast<int16_t>(120 + d), static_cast<int16_t>(90 + d),
               static_cast<uint8_t>(kDeepGreen + k % 3));
    s.Rectangle(static_cast<int16_t>(12 + d), static_cast<int16_t>(12 + d),
                static_cast<int16_t>(120 + d), static_cast<int16_t>(90 + d),
                static_cast<uint8_t>(kRed + k));
  }
  // Corners given either way round, and rectangles past the borders.
  s.FillRect(190, 200, 150, 240, kOrange);
  s.Rectangle(-20, 150, 60, 250, kCyan);
  s.Rectangle(230, -10, 170, 40, kYellow);
}

void CirclesAndArcs(Surface& s, lifebench::graphics::ScreenSurface&) {
  for (int16_t r = 6; r <= 90; r = static_cast<int16_t>(r + 12))
    s.Circle(70, 80, r, static_cast<uint8_t>(kRed + r / 12 % 8));
  // Quarter arcs, each a quarter further round, about one centre.
  for (int k = 0; k < 4; ++k)
    for (uint16_t r = 10; r <= 50; r = static_cast<uint16_t>(r + 5))
      s.Arc(140, 165, r, static_cast<uint16_t>(90 * k + 10), static_cast<uint16_t>(90 * k + 80),
            static_cast<uint8_t>(kYellow + k));
  s.Circle(200, 220, 60, kWhite);  // centred on the panel's corner
}

void Curves(Surface& s, lifebench::graphics::ScreenSurface&) {
  const Point control[] = {{10, 200}, {40, 20}, {100, 190}, {150, 30}, {190, 200}, {120, 120}};
  s.Polygon(6, control, kGrey);
  s.BSpline(6, control, 16, kCyan);
  s.CubicBezier(10, 200, 40, 20, 100, 190, 150, 30, 40, kOrange);
  // Through the middle point (100, 60): a parabola from corner to corner.
  s.QuadBezier(0, 219, 100, 60, 199, 219, 40, kPink);
  s.QuadBezier(-40, 0, 100, 90, 240, 0, 30, kGreen);  // running off both sides
}

void Polygons(Surface& s, lifebench::graphics::ScreenSurface&) {
  Point hexagon[6];
  for (int k = 0; k < 6; ++k)
    hexagon[k] = {I16(70 + 55 * std::cos(k * std::numbers::pi / 3)),
                  I16(70 + 55 * std::sin(k * std::numbers::pi / 3))};
  s.FillPolygon(6, hexagon, kDeepBlue);
  s.Polygon(6, hexagon, kBlue);
  const Point triangle[] = {{150, 60}, {260, 200}, {60, 180}};  // past the right border
  s.FillPolygon(3, triangle, kDeepRed);
  s.Polygon(3, triangle, kRed);
  const Point sliver[] = {{-40, 150}, {90, 210}, {-40, 240}};  // past the left and bottom
  s.FillPolygon(3, sliver, kDeepGreen);
  s.Polygon(3, sliver, kGreen);
}

void Views(Surface& panel, lifebench::graphics::ScreenSurface&) {
  // Three views into the panel, each a rectangle of its own with (0, 0) at
  // its top left: the same filled diamond and circle come out clipped to it.
  struct Box {
    uint16_t X, Y, W, H;
    uint8_t Fill, Edge;
  };
  const Box boxes[] = {{10, 10, 180, 95, kDeepBlue, kCyan},
                       {10, 115, 85, 95, kDeepRed, kOrange},
                       {105, 115, 85, 95, kDeepGreen, kGreen}};
  for (const Box& b : boxes) {
    Surface view;
    view.SetView(panel, b.X, b.Y, b.W, b.H);
    view.Clear(b.Fill);
    const Point diamond[] = {{60, -20}, {140, 50}, {60, 120}, {-20, 50}};
    view.FillPolygon(4, diamond, kViolet);
    view.Polygon(4, diamond, kPink);
    view.Circle(60, 50, 40, kYellow);
    view.Rectangle(0, 0, static_cast<int16_t>(b.W - 1), static_cast<int16_t>(b.H - 1), b.Edge);
    view.Done();
  }
}

void PixelsAndSpans(Surface& s, lifebench::graphics::ScreenSurface&) {
  // A staircase of spans and a comb of columns, unclipped, inside the panel.
  for (int k = 0; k < 10; ++k)
    s.HLine(10, static_cast<int16_t>(30 + 8 * k), static_cast<int16_t>(12 + 5 * k),
            static_cast<uint8_t>(kRed + k % 8));
  for (int k = 0; k < 14; ++k)
    s.VLine(static_cast<int16_t>(112 + 6 * k), 12, static_cast<int16_t>(20 + 5 * k),
            static_cast<uint8_t>(kRed + k % 8));
  // A fan of lines from the lower left corner.
  for (int k = 0; k <= 10; ++k)
    s.Line(8, 210, static_cast<int16_t>(8 + 18 * k), 96, static_cast<uint8_t>(kYellow + k % 6));
  // A spiral of single pixels.
  for (int t = 0; t < 900; ++t) {
    const double a = t * 0.05, r = 4 + t * 0.045;
    s.PutPixel(I16(150 + r * std::cos(a)), I16(160 + r * std::sin(a)),
               static_cast<uint8_t>(kRed + t / 110 % 8));
  }
}

}  // namespace gallery
