// The plotter's filled shapes: each from its definition, with closed forms
// where the library keeps running sums, a pixel-by-pixel inside test where
// it walks edges row by row, and a search over pixels where it fills spans.
#include <algorithm>
#include <map>

#include "fuzz/plotter.h"

namespace lifebench::fuzzing {
namespace {

// The quarter's distances (i across, j down) as the outlines define them.
// Equal radii: Circle's steps, with the error term as its closed form
// (i + 1)^2 + j^2 - (r + 1)^2 + 2. Otherwise the ellipse's steps, whose
// error is b^2 x^2 + a^2 y^2 - a^2 b^2 at (x + 1, y + 1), x = -i.
std::vector<std::pair<int64_t, int64_t>> Quarter(int16_t rx, int16_t ry) {
  std::vector<std::pair<int64_t, int64_t>> steps;
  if (rx < 0 || ry < 0) return steps;
  if (rx == ry) {
    const int64_t r = rx;
    int64_t i = 0, j = r;
    auto error = [&] { return (i + 1) * (i + 1) + j * j - (r + 1) * (r + 1) + 2; };
    while (j >= 0) {
      steps.push_back({i, j});
      if (error() + j > 0) --j;
      if (i > error()) ++i;
    }
    return steps;
  }
  const int64_t a = rx, b = ry;
  auto error = [&](int64_t x, int64_t y) {
    return b * b * (x + 1) * (x + 1) + a * a * (y + 1) * (y + 1) - a * a * b * b;
  };
  int64_t x = -a, y = 0;
  do {
    steps.push_back({-x, y});
    const int64_t twice = 2 * error(x, y);
    const bool across = twice >= (2 * x + 1) * b * b;
    const bool up = twice <= (2 * y + 1) * a * a;
    if (across) ++x;
    if (up) ++y;
  } while (x <= 0);
  while (y < b) steps.push_back({0, ++y});
  return steps;
}

int32_t Wrap(int64_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF)); }

}  // namespace

std::vector<std::pair<int64_t, int64_t>> Plotter::QuarterRows(int16_t rx, int16_t ry) {
  std::map<int64_t, int64_t> widest;
  for (auto [i, j] : Quarter(rx, ry)) {
    auto [it, fresh] = widest.try_emplace(j, i);
    if (!fresh) it->second = std::max(it->second, i);
  }
  return {widest.begin(), widest.end()};
}

void Plotter::Ellipse(int16_t x, int16_t y, int16_t rx, int16_t ry, uint8_t c) {
  for (auto [i, j] : Quarter(rx, ry))
    for (int64_t sx : {-1, 1})
      for (int64_t sy : {-1, 1}) Pixel(Wrap(x + sx * i), Wrap(y + sy * j), c);
}

// The rows the outline reaches, unwrapped, each from its leftmost to its
// rightmost point.
void Plotter::FillQuarters(int16_t x, int16_t y, int16_t rx, int16_t ry, uint8_t c) {
  for (auto [j, i] : QuarterRows(rx, ry))
    for (int64_t row : {int64_t{y} - j, int64_t{y} + j}) {
      if (row < 0 || row >= height_) continue;
      const int64_t left = std::max<int64_t>(x - i, 0);
      const int64_t right = std::min<int64_t>(x + i, width_ - 1);
      for (int64_t px = left; px <= right; ++px)
        Pixel(static_cast<int32_t>(px), static_cast<int32_t>(row), c);
    }
}

void Plotter::FillCircle(int16_t x, int16_t y, int16_t r, uint8_t c) {
  FillQuarters(x, y, r, r, c);
}

void Plotter::FillEllipse(int16_t x, int16_t y, int16_t rx, int16_t ry, uint8_t c) {
  FillQuarters(x, y, rx, ry, c);
}

// Every pixel on its own: the edges that cross its row (top row included,
// bottom row not) at or left of its centre, counted or summed by direction.
void Plotter::FillAnyPolygon(const std::vector<graphics::Point>& points, graphics::FillRule rule,
                             uint8_t c) {
  const size_t n = points.size();
  if (n < 3) return;
  for (int64_t py = 0; py < height_; ++py)
    for (int64_t px = 0; px < width_; ++px) {
      int count = 0, winding = 0;
      for (size_t k = 0; k < n; ++k) {
        const graphics::Point &p = points[k], &q = points[(k + 1) % n];
        if (p.Y == q.Y) continue;
        const graphics::Point& top = p.Y < q.Y ? p : q;
        const graphics::Point& bottom = p.Y < q.Y ? q : p;
        if (py < top.Y || py >= bottom.Y) continue;
        // The crossing top.X + (py - top.Y) dx / dy lies at or left of px.
        if ((px - top.X) * (bottom.Y - top.Y) < (py - top.Y) * (bottom.X - top.X)) continue;
        ++count;
        winding += q.Y > p.Y ? 1 : -1;
      }
      const bool inside = rule == graphics::FillRule::EvenOdd ? count % 2 == 1 : winding != 0;
      if (inside) Pixel(static_cast<int32_t>(px), static_cast<int32_t>(py), c);
    }
}

void Plotter::FloodFill(int16_t x, int16_t y, uint8_t c) {
  if (x < 0 || x >= width_ || y < 0 || y >= height_) return;
  const uint8_t old = pixels_[size_t(y) * width_ + x];
  if (old == c) return;
  std::vector<size_t> todo = {size_t(y) * width_ + x};
  pixels_[todo.back()] = c;
  while (!todo.empty()) {
    const size_t at = todo.back();
    todo.pop_back();
    const int32_t px = static_cast<int32_t>(at % width_), py = static_cast<int32_t>(at / width_);
    const int32_t next[4][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
    for (auto [nx, ny] : next) {
      if (nx < 0 || nx >= width_ || ny < 0 || ny >= height_) continue;
      const size_t k = size_t(ny) * width_ + nx;
      if (pixels_[k] != old) continue;
      pixels_[k] = c;
      todo.push_back(k);
    }
  }
}

void Plotter::FlipVertical() {
  for (int32_t top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(pixels_.begin() + size_t(top) * width_,
                     pixels_.begin() + size_t(top + 1) * width_,
                     pixels_.begin() + size_t(bottom) * width_);
}

}  // namespace lifebench::fuzzing
