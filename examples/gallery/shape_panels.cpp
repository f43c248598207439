// The filled shapes: circles and ellipses, polygons of any shape by either
// fill rule, flood fills and the vertical flip.
#include <cmath>
#include <numbers>

#include "panels.h"

namespace gallery {
namespace {

using lifebench::graphics::FillRule;
using lifebench::graphics::Point;
using lifebench::graphics::Surface;

int16_t I16(double v) { return static_cast<int16_t>(std::lround(v)); }

// A star of `points` tips about (x, y), drawn in one stroke: each vertex
// joined to the one `skip` tips further round, so the outline crosses
// itself.
void Star(Point* out, int points, int skip, double x, double y, double r) {
  for (int k = 0; k < points; ++k) {
    const double a = -std::numbers::pi / 2 + (k * skip % points) * 2 * std::numbers::pi / points;
    out[k] = {I16(x + r * std::cos(a)), I16(y + r * std::sin(a))};
  }
}

}  // namespace

void FilledEllipses(Surface& s, lifebench::graphics::ScreenSurface&) {
  // Filled circles, each with Circle's outline about it.
  for (int k = 0; k < 4; ++k) {
    const auto r = static_cast<int16_t>(30 - 7 * k);
    s.FillCircle(50, 50, r, static_cast<uint8_t>(kDeepBlue - k % 2 * 2));
    s.Circle(50, 50, r, static_cast<uint8_t>(kCyan + k % 3));
  }
  // Ellipses wide and tall, filled and outlined, one cut at the border.
  s.FillEllipse(140, 45, 50, 22, kDeepGreen);
  s.Ellipse(140, 45, 50, 22, kGreen);
  s.FillEllipse(140, 45, 10, 35, kOrange);
  s.Ellipse(140, 45, 10, 35, kYellow);
  for (int k = 0; k < 6; ++k)
    s.Ellipse(100, 150, static_cast<int16_t>(15 + 15 * k), static_cast<int16_t>(50 - 8 * k),
              static_cast<uint8_t>(kRed + k));
  s.FillEllipse(0, 219, 60, 25, kPink);
}

void AnyPolygons(Surface& s, lifebench::graphics::ScreenSurface&) {
  // The same five-pointed star by each rule: even-odd leaves its middle
  // open, non-zero fills it.
  Point star[5];
  Star(star, 5, 2, 50, 55, 45);
  s.FillAnyPolygon(5, star, FillRule::EvenOdd, kOrange);
  s.Polygon(5, star, kYellow);
  Star(star, 5, 2, 150, 55, 45);
  s.FillAnyPolygon(5, star, FillRule::NonZero, kOrange);
  s.Polygon(5, star, kYellow);
  // A seven-pointed star in one stroke, wound twice round its middle.
  Point seven[7];
  Star(seven, 7, 3, 50, 160, 45);
  s.FillAnyPolygon(7, seven, FillRule::EvenOdd, kViolet);
  s.Polygon(7, seven, kPink);
  // A concave comb running off the panel's right border.
  const Point comb[] = {{110, 210}, {110, 120}, {130, 120}, {130, 180}, {150, 180}, {150, 120},
                        {170, 120}, {170, 180}, {190, 180}, {190, 120}, {240, 120}, {240, 210}};
  s.FillAnyPolygon(12, comb, FillRule::NonZero, kDeepGreen);
  s.Polygon(12, comb, kGreen);
}

void FloodFills(Surface& s, lifebench::graphics::ScreenSurface&) {
  // Walls of overlapping outlines; each fill stops at the walls round its
  // seed and passes through no diagonal gap.
  for (int k = 0; k < 5; ++k) s.Circle(static_cast<int16_t>(40 + 30 * k), 60, 34, kGrey);
  s.Rectangle(10, 110, 189, 209, kGrey);
  for (int16_t x = 10; x < 190; x += 12)
    s.ClipLine(x, 110, static_cast<int16_t>(x + 40), 209, kGrey);
  const uint8_t colours[] = {kRed, kOrange, kYellow, kGreen, kCyan, kBlue, kViolet};
  for (int k = 0; k < 7; ++k) s.FloodFill(static_cast<int16_t>(20 + 27 * k), 60, colours[k]);
  for (int k = 0; k < 15; ++k) s.FloodFill(static_cast<int16_t>(16 + 12 * k), 200, colours[k % 7]);
  s.FloodFill(2, 2, kDeepBlue);  // the panel round the walls
}

void VerticalMirror(Surface& s, lifebench::graphics::ScreenSurface&) {
  // A board with a label and an arrow, copied, flipped top to bottom in
  // place and copied again.
  const OwnedSurface board = Board(180, 90);
  board->Clear(kDeepBlue);
  const Point arrow[] = {{90, 8}, {130, 40}, {105, 40}, {105, 82}, {75, 82}, {75, 40}, {50, 40}};
  board->FillAnyPolygon(7, arrow, FillRule::EvenOdd, kCyan);
  board->DrawText(8, 8, "Flip me", kWhite);
  board->Rectangle(0, 0, 179, 89, kBlue);
  s.CopyRect(10, 10, *board, 0, 0, 179, 89);
  board->FlipVertical();
  s.CopyRect(10, 120, *board, 0, 0, 179, 89);
}

}  // namespace gallery
