// Fixed-seed figure sets that both sides of a comparison draw: the same
// rectangles, spans, segments, circles, arcs, curves and polygons for our
// surfaces, for the peers and for the memory limits. Every set depends only
// on its size and seed, so two runs (and two machines) draw the same figures.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace lifebench::figures {

struct Size {
  uint16_t Width;
  uint16_t Height;
  std::string Name() const { return std::to_string(Width) + "x" + std::to_string(Height); }
};

inline constexpr Size kSmall{320, 200};
inline constexpr Size kLarge{1280, 1024};

// A rectangle by two inclusive corners, x1 <= x2 and y1 <= y2, inside the size.
struct Rect {
  int16_t X1, Y1, X2, Y2;
  int Width() const { return X2 - X1 + 1; }
  int Height() const { return Y2 - Y1 + 1; }
};

struct Segment {
  int16_t X1, Y1, X2, Y2;
};

struct Circle {
  int16_t X, Y, R;
};

// Angles in degrees from straight up, counter-clockwise on the screen, Start <= End.
struct Arc {
  int16_t X, Y, R;
  uint16_t Start, End;
};

struct Bezier {
  int16_t X[4], Y[4];
};

struct Vertex {
  int16_t X, Y;
};
using Polygon = std::vector<Vertex>;

// Colours 1 to 15, so every drawn pixel differs from the zero background.
inline uint8_t ColourOf(std::size_t i) { return static_cast<uint8_t>(1 + i % 15); }

class Generator {
 public:
  explicit Generator(uint32_t seed) : engine_(seed) {}
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }

 private:
  std::mt19937 engine_;
};

inline int16_t I16(int v) { return static_cast<int16_t>(v); }

// Rectangles whose sides are each between min_side and max_side (clamped to the size).
inline std::vector<Rect> Rects(Size size, int count, int min_side, int max_side, uint32_t seed) {
  Generator g(seed);
  std::vector<Rect> out;
  int w = size.Width, h = size.Height;
  for (int i = 0; i < count; ++i) {
    int rw = g.Between(std::min(min_side, w), std::min(max_side, w));
    int rh = g.Between(std::min(min_side, h), std::min(max_side, h));
    int x = g.Between(0, w - rw), y = g.Between(0, h - rh);
    out.push_back({I16(x), I16(y), I16(x + rw - 1), I16(y + rh - 1)});
  }
  return out;
}

// Many small rectangles, 1 to 16 pixels a side: per-call cost dominates.
inline std::vector<Rect> SmallRects(Size size) { return Rects(size, 4096, 1, 16, 11); }
// A few large rectangles, a quarter to all of the surface a side: bandwidth dominates.
inline std::vector<Rect> LargeRects(Size size) {
  return Rects(size, 16, std::min(size.Width, size.Height) / 4, size.Width, 12);
}

// Rectangle outlines, 2 pixels to half the height a side.
inline std::vector<Rect> OutlineRects(Size size) {
  return Rects(size, 512, 2, size.Height / 2, 15);
}

// A rectangle of a source and the top-left corner it is copied to in a
// destination of the same size.
struct Move {
  Rect From;
  int16_t ToX, ToY;
};

inline std::vector<Move> Moves(const std::vector<Rect>& rects, Size size, uint32_t seed) {
  Generator g(seed);
  std::vector<Move> out;
  for (const Rect& r : rects)
    out.push_back({r, I16(g.Between(0, size.Width - r.Width())),
                   I16(g.Between(0, size.Height - r.Height()))});
  return out;
}

// Horizontal (x1, x2, y) or vertical (x, y1, y2) spans inside the surface;
// the first two coordinates are in either order.
inline std::vector<Segment> HSpans(Size size, int count) {
  Generator g(21);
  std::vector<Segment> out;
  for (int i = 0; i < count; ++i) {
    int y = g.Between(0, size.Height - 1);
    out.push_back(
        {I16(g.Between(0, size.Width - 1)), I16(y), I16(g.Between(0, size.Width - 1)), I16(y)});
  }
  return out;
}
inline std::vector<Segment> VSpans(Size size, int count) {
  Generator g(22);
  std::vector<Segment> out;
  for (int i = 0; i < count; ++i) {
    int x = g.Between(0, size.Width - 1);
    out.push_back(
        {I16(x), I16(g.Between(0, size.Height - 1)), I16(x), I16(g.Between(0, size.Height - 1))});
  }
  return out;
}

// Segments with end points in a margin of a quarter of the size around the
// surface: most lie inside, many cross an edge, a few pass beside it.
inline std::vector<Segment> Segments(Size size, int count) {
  Generator g(23);
  std::vector<Segment> out;
  int mx = size.Width / 4, my = size.Height / 4;
  auto x = [&] { return I16(g.Between(-mx, size.Width - 1 + mx)); };
  auto y = [&] { return I16(g.Between(-my, size.Height - 1 + my)); };
  for (int i = 0; i < count; ++i) {
    int16_t x1 = x(), y1 = y(), x2 = x(), y2 = y();
    out.push_back({x1, y1, x2, y2});
  }
  return out;
}

// Circles with centres on the surface and radii up to a third of its height.
inline std::vector<Circle> Circles(Size size, int count) {
  Generator g(24);
  std::vector<Circle> out;
  for (int i = 0; i < count; ++i)
    out.push_back({I16(g.Between(0, size.Width - 1)), I16(g.Between(0, size.Height - 1)),
                   I16(g.Between(2, size.Height / 3))});
  return out;
}

inline std::vector<Arc> Arcs(Size size, int count) {
  Generator g(25);
  std::vector<Arc> out;
  for (int i = 0; i < count; ++i) {
    int a = g.Between(0, 360), b = g.Between(0, 360);
    out.push_back({I16(g.Between(0, size.Width - 1)), I16(g.Between(0, size.Height - 1)),
                   I16(g.Between(2, size.Height / 3)), static_cast<uint16_t>(std::min(a, b)),
                   static_cast<uint16_t>(std::max(a, b))});
  }
  return out;
}

// Axis-aligned ellipses with centres on the surface and radii from 1 up to a
// third of its width across and of its height down.
struct Ellipse {
  int16_t X, Y, RX, RY;
};
inline std::vector<Ellipse> Ellipses(Size size, int count) {
  Generator g(28);
  std::vector<Ellipse> out;
  for (int i = 0; i < count; ++i)
    out.push_back({I16(g.Between(0, size.Width - 1)), I16(g.Between(0, size.Height - 1)),
                   I16(g.Between(1, size.Width / 3)), I16(g.Between(1, size.Height / 3))});
  return out;
}

// Cubic curves with control points on the surface.
inline std::vector<Bezier> Beziers(Size size, int count) {
  Generator g(26);
  std::vector<Bezier> out;
  for (int i = 0; i < count; ++i) {
    Bezier b;
    for (int k = 0; k < 4; ++k) {
      b.X[k] = I16(g.Between(0, size.Width - 1));
      b.Y[k] = I16(g.Between(0, size.Height - 1));
    }
    out.push_back(b);
  }
  return out;
}
inline constexpr uint16_t kBezierSegments = 32;

// Convex polygons: vertices on an ellipse at sorted random angles, centred on
// the surface and reaching up to a quarter of its size beyond it.
inline std::vector<Polygon> ConvexPolygons(Size size, int count, int vertices) {
  Generator g(27);
  std::vector<Polygon> out;
  for (int i = 0; i < count; ++i) {
    int cx = g.Between(0, size.Width - 1), cy = g.Between(0, size.Height - 1);
    int rx = g.Between(4, size.Width / 4), ry = g.Between(4, size.Height / 4);
    std::vector<int> angles;
    for (int k = 0; k < vertices; ++k) angles.push_back(g.Between(0, 3599));
    std::sort(angles.begin(), angles.end());
    Polygon p;
    for (int a : angles) {
      double t = a * 3.14159265358979323846 / 1800.0;
      p.push_back({I16(cx + static_cast<int>(std::lround(rx * std::cos(t)))),
                   I16(cy + static_cast<int>(std::lround(ry * std::sin(t))))});
    }
    out.push_back(p);
  }
  return out;
}

// Polygons whose outlines cross themselves: vertices at random angles about
// a centre on the surface (not sorted, so edges cross), at random distances
// up to a quarter of its size.
inline std::vector<Polygon> TangledPolygons(Size size, int count, int vertices) {
  Generator g(29);
  std::vector<Polygon> out;
  for (int i = 0; i < count; ++i) {
    int cx = g.Between(0, size.Width - 1), cy = g.Between(0, size.Height - 1);
    int rx = size.Width / 4, ry = size.Height / 4;
    Polygon p;
    for (int k = 0; k < vertices; ++k) {
      double t = g.Between(0, 3599) * 3.14159265358979323846 / 1800.0;
      double r = g.Between(10, 100) / 100.0;
      p.push_back({I16(cx + static_cast<int>(std::lround(r * rx * std::cos(t)))),
                   I16(cy + static_cast<int>(std::lround(r * ry * std::sin(t))))});
    }
    out.push_back(p);
  }
  return out;
}

}  // namespace lifebench::figures
