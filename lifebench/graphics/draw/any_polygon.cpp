// FillAnyPolygon: a scan-line fill of any polygon by the even-odd or the
// non-zero rule.
//
// Each edge that is not horizontal becomes a record of its rows and of the
// column where it crosses the current row, rounded up, kept as a quotient
// and remainder so that moving a row down costs additions only. Row by row
// the edges that cross it are sorted by that column; between two neighbours
// the crossing count (even-odd) or the sum of the edges' directions
// (non-zero) is constant, and each stretch that is inside becomes one HLine.
// Only the rows on the surface are visited.
#include <algorithm>
#include <vector>

#include "lifebench/graphics/surface/surface.h"

namespace lifebench::graphics {
namespace {

// Floor division for a positive divisor.
int64_t FloorDiv(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }

struct Edge {
  int32_t First, End;  // the rows it counts for: First <= y < End
  int32_t Direction;   // +1 going down, -1 going up
  // The crossing on the current row is X0 + t DX / DY for t rows below the
  // edge's top; Column is that rounded up: Column DY - Rest = X0 DY + t DX,
  // 0 <= Rest < DY. StepWhole and StepRest are DX split the same way.
  int64_t Column, Rest, DY, StepWhole, StepRest;

  // Sets the crossing for row y, First <= y.
  void StartAt(int32_t x0, int32_t top, int32_t dx, int32_t y) {
    const int64_t n = int64_t{x0} * DY + int64_t{y - top} * dx;
    Column = -FloorDiv(-n, DY);
    Rest = Column * DY - n;
    StepWhole = FloorDiv(dx, DY);
    StepRest = dx - StepWhole * DY;
  }
  void NextRow() {
    Column += StepWhole;
    Rest -= StepRest;
    if (Rest < 0) {
      Rest += DY;
      ++Column;
    }
  }
};

struct Crossing {
  int64_t Column;
  int32_t Direction;
};

}  // namespace

void Surface::FillAnyPolygon(uint16_t count, const Point* points, FillRule rule, uint8_t colour) {
  if (count < 3 || MaxX < 0 || MaxY < 0) return;
  const int32_t last_row = MaxY;
  std::vector<Edge> edges;
  edges.reserve(count);
  for (uint32_t k = 0; k < count; ++k) {
    Point a = points[k], b = points[(k + 1) % count];
    if (a.Y == b.Y) continue;
    const int32_t direction = a.Y < b.Y ? 1 : -1;
    if (b.Y < a.Y) std::swap(a, b);
    Edge e{};
    e.First = std::max<int32_t>(a.Y, 0);
    e.End = std::min<int32_t>(b.Y, last_row + 1);
    if (e.First >= e.End) continue;
    e.Direction = direction;
    e.DY = int32_t{b.Y} - a.Y;
    e.StartAt(a.X, a.Y, int32_t{b.X} - a.X, e.First);
    edges.push_back(e);
  }
  if (edges.empty()) return;
  std::sort(edges.begin(), edges.end(),
            [](const Edge& l, const Edge& r) { return l.First < r.First; });

  std::vector<Edge*> active;
  std::vector<Crossing> crossings;
  size_t next = 0;
  const int32_t right_edge = MaxX;
  for (int32_t y = edges.front().First; y <= last_row; ++y) {
    std::erase_if(active, [y](const Edge* e) { return e->End <= y; });
    while (next < edges.size() && edges[next].First == y) active.push_back(&edges[next++]);
    if (active.empty()) {
      if (next == edges.size()) break;
      y = edges[next].First - 1;
      continue;
    }
    crossings.clear();
    for (Edge* e : active) crossings.push_back({e->Column, e->Direction});
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing& l, const Crossing& r) { return l.Column < r.Column; });
    // The state left of a column is that of the crossings up to it; each
    // stretch between becoming inside and becoming outside is one span.
    int32_t winding = 0;
    bool inside = false;
    int64_t start = 0;
    for (const Crossing& c : crossings) {
      winding += rule == FillRule::EvenOdd ? 1 : c.Direction;
      const bool now = rule == FillRule::EvenOdd ? (winding & 1) != 0 : winding != 0;
      if (now == inside) continue;
      inside = now;
      if (inside) {
        start = c.Column;
        continue;
      }
      const int64_t left = std::max<int64_t>(start, 0);
      const int64_t right = std::min<int64_t>(c.Column - 1, right_edge);
      if (left <= right)
        HLine(static_cast<int16_t>(left), static_cast<int16_t>(right), static_cast<int16_t>(y),
              colour);
    }
    for (Edge* e : active) e->NextRow();
  }
}

}  // namespace lifebench::graphics
