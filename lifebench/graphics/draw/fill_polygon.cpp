// FillPolygon: a scan-line fill of convex polygons. The boundary is walked
// from the top vertex down to the bottom vertex along a left and a right
// chain; each chain's edges, clipped by ClipLine's rule, record one column per
// row in EdgeTable, and each row is then drawn with one HLine.
#include <utility>

#include "lifebench/graphics/display/graphics_module.h"
#include "lifebench/graphics/draw/clip_rule.h"
#include "lifebench/graphics/draw/edge_table.h"
#include "lifebench/graphics/surface/surface.h"
#include "lifebench/machine/access/cpu.h"

namespace lifebench::graphics {
namespace {

using Side = int16_t EdgeEntry::*;
constexpr Side kLeft = &EdgeEntry::Left;
constexpr Side kRight = &EdgeEntry::Right;

// Stores one column per row y1..y2 into the side's field of EdgeTable. The
// error term spreads |DX| over Rows = DY + 1 entries; it starts at 0 for an
// edge going right and at 1 - Rows for one going left, so a left-going edge's
// columns lag behind those of its mirror image. An edge that runs upward
// stores nothing.
void ScanEdge(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Side side) {
  const int32_t rows = y2 + 1 - y1;
  if (rows <= 0) return;
  EdgeEntry* entry = Graphics->EdgeTable + y1;
  EdgeEntry* const end = entry + rows;
  int32_t dx = x2 - x1;
  int32_t x = x1;
  if (dx == 0) {
    for (; entry != end; ++entry) entry->*side = x1;
    return;
  }
  int32_t err = 0, step = 1;
  if (dx < 0) {
    err = 1 - rows;
    step = -1;
    dx = -dx;
  }
  if (dx == rows) {
    for (; entry != end; ++entry, x += step) entry->*side = static_cast<int16_t>(x);
  } else if (dx < rows) {
    for (; entry != end; ++entry) {
      entry->*side = static_cast<int16_t>(x);
      err += dx;
      if (err > 0) {
        x += step;
        err -= rows;
      }
    }
  } else {
    // More than one column per row: the whole columns per row in one step,
    // the remainder through the error term.
    const int32_t whole = (dx / rows) * step, rest = dx % rows;
    for (; entry != end; ++entry) {
      entry->*side = static_cast<int16_t>(x);
      x += whole;
      err += rest;
      if (err > 0) {
        x += step;
        err -= rows;
      }
    }
  }
}

// The state of one fill: the surface's limits and the rows Low..High that the
// recorded edges cover.
struct EdgeWalk {
  int16_t MaxX, MaxY, Low, High;
  bool Recorded = false;

  // Records the part of an edge that lies on the surface; an edge of which
  // ClipLine would draw nothing records nothing.
  void ClipEdge(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Side side) {
    Segment s;
    if (!ClipToSurface(x1, y1, x2, y2, MaxX, MaxY, s)) return;
    ScanEdge(s.X1, s.Y1, s.X2, s.Y2, side);
    Recorded = true;
    Widen(s.Y1);
    Widen(s.Y2);
  }

  void Widen(int16_t row) {
    if (row < Low)
      Low = row;
    else if (row > High)
      High = row;
  }
};

// Even-odd test of the point (x, y) against the closed outline.
bool Inside(const Point* p, int n, int32_t x, int32_t y) {
  bool inside = false;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const int64_t yi = p[i].Y, yj = p[j].Y, xi = p[i].X, xj = p[j].X;
    if ((yi > y) == (yj > y)) continue;
    // The edge crosses the row: is its crossing right of x?
    const int64_t lhs = (x - xi) * (yj - yi), rhs = (xj - xi) * (y - yi);
    if (yj > yi ? lhs < rhs : lhs > rhs) inside = !inside;
  }
  return inside;
}

// Index arithmetic around the closed outline of n vertices.
struct Ring {
  int N;
  int operator()(int i) const { return i < 0 ? i + N : (i >= N ? i - N : i); }
};

// The top and bottom vertices; of several on one row the lowest index.
void FindTopAndBottom(const Point* p, int n, int& top, int& bottom) {
  top = bottom = 0;
  for (int i = 1; i < n; ++i) {
    if (p[i].Y < p[top].Y)
      top = i;
    else if (p[i].Y > p[bottom].Y)
      bottom = i;
  }
}

// Where the two chains leave the top row and which way round they go.
struct Chains {
  int LeftStart, RightStart;
  int Direction;  // -1: the left chain walks to lower indices
  bool FlatTop;
};

Chains ChainsFrom(const Point* p, Ring wrap, int top) {
  const int16_t top_y = p[top].Y;
  // j0..j1: the run of consecutive vertices around `top` on the top row.
  int j1 = top;
  while (p[j1].Y == top_y) j1 = wrap(j1 + 1);
  j1 = wrap(j1 - 1);
  int j0 = top;
  while (p[j0].Y == top_y) j0 = wrap(j0 - 1);
  j0 = wrap(j0 + 1);

  // Which way round the vertices go: by the ends of a flat top, otherwise by
  // the sign of the cross product of the two edges leaving the top vertex.
  Chains chains{j0, j1, -1, p[j0].X != p[j1].X};
  bool reversed;
  if (chains.FlatTop) {
    reversed = p[j0].X > p[j1].X;
  } else {
    const Point& a = p[j0];
    const Point& next = p[wrap(j1 + 1)];
    const Point& prev = p[wrap(j0 - 1)];
    // The cross product in signed 32 bits, wrapping.
    const int32_t cross = static_cast<int32_t>(int64_t{next.X - a.X} * (prev.Y - a.Y) -
                                               int64_t{next.Y - a.Y} * (prev.X - a.X));
    reversed = cross < 0;
  }
  if (reversed) {
    chains.Direction = 1;
    std::swap(chains.LeftStart, chains.RightStart);
  }
  return chains;
}

// The rows to draw: those the recorded edges reach, widened by the rows that
// no recorded edge reaches but that the polygon covers from border to border
// (their entries still hold the full width). Without this a polygon larger
// than the surface, whose edges pass beside it, would leave those rows (or
// the whole surface) empty. False when there is no row to draw.
bool RowsToDraw(const EdgeWalk& walk, const Point* p, int n, int vmin, int vmax, int& low,
                int& high) {
  auto covered = [&](int y) { return Inside(p, n, 0, y) && Inside(p, n, walk.MaxX, y); };
  low = walk.Low;
  high = walk.High;
  if (!walk.Recorded) {
    if (!covered(vmin)) return false;
    low = vmin;
    high = vmax;
  } else {
    while (low > vmin && covered(low - 1)) --low;
    while (high < vmax && covered(high + 1)) ++high;
  }
  if (low < 0) low = 0;
  if (high > walk.MaxY) high = walk.MaxY;
  return true;
}

}  // namespace

void Surface::FillPolygon(uint16_t count, const Point* points, uint8_t colour) {
  if (count == 0) return;
  const Point* p = points;
  const int n = count;
  const Ring wrap{n};

  // Wholly beyond one side of the surface.
  uint8_t common = 0x0F;
  for (int i = 0; i < n; ++i) common &= OutsideCode(p[i].X, p[i].Y, MaxX, MaxY);
  if (common != 0) return;

  int top, bottom;
  FindTopAndBottom(p, n, top, bottom);
  const int16_t top_y = p[top].Y, bottom_y = p[bottom].Y;

  // Rows the polygon covers on the surface start with the full width, so a
  // side clipped away at the left or right border fills up to that border.
  const int16_t vmin = top_y < 0 ? int16_t{0} : top_y;
  const int16_t vmax = bottom_y > MaxY ? MaxY : bottom_y;
  EdgeEntry* const table = Graphics->EdgeTable;
  // Without the graphics start-up the table is nil, which the processor
  // refuses as it refuses any access through selector 0.
  if (table == nullptr) [[unlikely]]
    machine::cpu::Fault(0, 0);
  for (int y = vmin; y <= vmax; ++y) table[y] = {0, MaxX};
  if (top_y == bottom_y) return;

  const Chains chains = ChainsFrom(p, wrap, top);
  // Two rows are filled only under a flat top; fewer never. The height is
  // taken in full width: in 16 bits a polygon taller than 32767 rows would
  // come out negative and not be drawn at all.
  if (int32_t{bottom_y} - top_y - 1 + (chains.FlatTop ? 1 : 0) <= 0) return;

  // The row range starts empty (inverted) and every recorded edge widens it.
  EdgeWalk walk{MaxX, MaxY, vmax, vmin};
  for (int c = chains.LeftStart; c != bottom;) {
    const int next = wrap(c + chains.Direction);
    walk.ClipEdge(p[c].X, p[c].Y, p[next].X, p[next].Y, kLeft);
    c = next;
  }
  for (int c = chains.RightStart; c != bottom;) {
    const int next = wrap(c - chains.Direction);
    walk.ClipEdge(p[c].X, p[c].Y, p[next].X, p[next].Y, kRight);
    c = next;
  }

  int low, high;
  if (!RowsToDraw(walk, p, n, vmin, vmax, low, high)) return;
  for (int y = low; y <= high; ++y)
    HLine(table[y].Left, table[y].Right, static_cast<int16_t>(y), colour);
}

}  // namespace lifebench::graphics
