// Drawing operations whose behaviour is not built yet. Each stops the program
// with a message naming itself, so nothing can mistake one for a working one.
#include <cstdio>
#include <cstdlib>

#include "graphics/surface/surface.h"

namespace graphics {
namespace {

[[noreturn]] void NotBuilt(const char* name) {
  std::fprintf(stderr, "Surface::%s is not built yet\n", name);
  std::abort();
}

}  // namespace

void Surface::FillRect(int16_t, int16_t, int16_t, int16_t, uint8_t) {
  NotBuilt("FillRect");
}
void Surface::Circle(int16_t, int16_t, int16_t, uint8_t) {
  NotBuilt("Circle");
}
void Surface::Arc(int16_t, int16_t, uint16_t, uint16_t, uint16_t, uint8_t) {
  NotBuilt("Arc");
}
void Surface::QuadBezier(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, uint16_t, uint8_t) {
  NotBuilt("QuadBezier");
}
void Surface::BSpline(uint16_t, const Point*, uint16_t, uint8_t) {
  NotBuilt("BSpline");
}
void Surface::CubicBezier(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t,
                          uint16_t, uint8_t) {
  NotBuilt("CubicBezier");
}
void Surface::Polygon(uint16_t, const Point*, uint8_t) {
  NotBuilt("Polygon");
}
void Surface::FillPolygon(uint16_t, const Point*, uint8_t) {
  NotBuilt("FillPolygon");
}
void Surface::Rectangle(int16_t, int16_t, int16_t, int16_t, uint8_t) {
  NotBuilt("Rectangle");
}
void Surface::ClipLine(int16_t, int16_t, int16_t, int16_t, uint8_t) {
  NotBuilt("ClipLine");
}

}  // namespace graphics
