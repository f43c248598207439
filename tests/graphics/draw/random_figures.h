// Random figures for every clipped drawing operation, with coordinates from
// the whole 16-bit range and from near the surface, where the cuts happen.
// The same seed draws the same figures on any surface.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "lifebench/graphics/draw/point.h"
#include "lifebench/graphics/surface/surface.h"

namespace lifebench::draw_testing {

class RandomFigures {
 public:
  // `near` is the size of the area around the surface that half the
  // coordinates come from.
  RandomFigures(uint32_t seed, int near_width, int near_height)
      : rng_(seed), near_width_(near_width), near_height_(near_height) {}

  // Draws `count` figures of every kind, one kind after another in turn.
  void Draw(graphics::Surface& s, int count) {
    for (int k = 0; k < count; ++k) {
      const uint8_t colour = static_cast<uint8_t>(1 + k % 250);
      switch (k % 11) {
        case 0: s.ClipLine(X(), Y(), X(), Y(), colour); break;
        case 1: s.Rectangle(X(), Y(), X(), Y(), colour); break;
        case 2: s.FillRect(X(), Y(), X(), Y(), colour); break;
        case 3: s.Circle(X(), Y(), Radius(), colour); break;
        case 4: s.Arc(X(), Y(), static_cast<uint16_t>(Radius()), Angle(), Angle(), colour); break;
        case 5: s.QuadBezier(X(), Y(), X(), Y(), X(), Y(), Segments(), colour); break;
        case 6: s.CubicBezier(X(), Y(), X(), Y(), X(), Y(), X(), Y(), Segments(), colour); break;
        case 7: {
          auto points = Points(4 + Below(4));
          s.BSpline(static_cast<uint16_t>(points.size()), points.data(), Segments(), colour);
          break;
        }
        case 8: {
          auto points = Points(Below(7));
          s.Polygon(static_cast<uint16_t>(points.size()), points.data(), colour);
          break;
        }
        default: {
          auto points = Points(1 + Below(7));
          s.FillPolygon(static_cast<uint16_t>(points.size()), points.data(), colour);
          break;
        }
      }
    }
  }

 private:
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(rng_() % n); }
  int16_t Any() { return static_cast<int16_t>(rng_()); }
  int16_t Near(int size) {
    return static_cast<int16_t>(static_cast<int>(Below(2 * size)) - size / 2);
  }
  int16_t X() { return Below(2) ? Any() : Near(near_width_); }
  int16_t Y() { return Below(2) ? Any() : Near(near_height_); }
  // Mostly radii near the surface's size; one in eight from the whole range.
  int16_t Radius() {
    return Below(8) == 0 ? Any() : static_cast<int16_t>(Below(static_cast<uint32_t>(near_width_)));
  }
  uint16_t Angle() { return static_cast<uint16_t>(Below(4) == 0 ? rng_() : Below(361)); }
  uint16_t Segments() { return static_cast<uint16_t>(Below(8) == 0 ? rng_() % 300 : Below(40)); }
  std::vector<graphics::Point> Points(uint32_t count) {
    std::vector<graphics::Point> points(count);
    for (auto& p : points) p = {X(), Y()};
    return points;
  }

  std::mt19937 rng_;
  int near_width_, near_height_;
};

}  // namespace lifebench::draw_testing
