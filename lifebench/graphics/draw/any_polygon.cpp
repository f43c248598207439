// FillAnyPolygon: a scan-line fill of any polygon by the even-odd or the
// non-zero rule.
//
// Each edge that is not horizontal becomes a record of its rows and of the
// column where it crosses the current row, rounded up, kept as a quotient
// and remainder so that moving a row down costs additions only. The edges
// that cross the current row are kept in order of that column; between two
// neighbours the crossing count (even-odd) or the sum of the edges'
// directions (non-zero) is constant, and each stretch that is inside becomes
// one HLine.
// Only the rows on the surface are visited.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "lifebench/graphics/surface/surface.h"

namespace lifebench::graphics {
namespace {

// Floor division for a positive divisor.
int64_t FloorDiv(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }

struct Edge {
  int32_t First, End;  // the rows it counts for: First <= y < End
  int32_t Weight;      // non-zero: +1 going down, -1 going up; even-odd: 1
  // The crossing on the current row is X0 + t DX / DY for t rows below the
  // edge's top; Column is that rounded up: Column DY - Rest = X0 DY + t DX,
  // 0 <= Rest < DY. StepWhole and StepRest are DX split the same way. The
  // crossing lies between the edge's end columns, so Column stays in 16 bits.
  int32_t Column, Rest, DY, StepWhole, StepRest;

  // Sets the crossing for row y, First <= y.
  void StartAt(int32_t x0, int32_t top, int32_t dx, int32_t y) {
    const int64_t n = int64_t{x0} * DY + int64_t{y - top} * dx;
    const int64_t column = -FloorDiv(-n, DY);
    Column = static_cast<int32_t>(column);
    Rest = static_cast<int32_t>(column * DY - n);
    StepWhole = static_cast<int32_t>(FloorDiv(dx, DY));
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

// Restores the order by column after every edge has moved a row. Edges
// cross rarely, so the list is mostly in order already, and a short one is
// put right by insertion; a long one that is out of order is sorted, which
// bounds the work on tangled outlines of many edges.
void SortByColumn(std::vector<Edge>& active) {
  auto by_column = [](const Edge& a, const Edge& b) { return a.Column < b.Column; };
  if (std::is_sorted(active.begin(), active.end(), by_column)) return;
  if (active.size() > 32) {
    std::sort(active.begin(), active.end(), by_column);
    return;
  }
  for (size_t k = 1; k < active.size(); ++k) {
    const Edge e = active[k];
    size_t j = k;
    for (; j > 0 && active[j - 1].Column > e.Column; --j) active[j] = active[j - 1];
    active[j] = e;
  }
}

}  // namespace

void Surface::FillAnyPolygon(uint16_t count, const Point* points, FillRule rule, uint8_t colour) {
  if (count < 3 || MaxX < 0 || MaxY < 0) return;
  const int32_t last_row = MaxY;
  std::vector<Edge> edges;
  edges.reserve(count);
  for (uint32_t k = 0; k < count; ++k) {
    Point a = points[k], b = points[(k + 1) % count];
    if (a.Y == b.Y) continue;
    const int32_t direction = rule == FillRule::EvenOdd ? 1 : (a.Y < b.Y ? 1 : -1);
    if (b.Y < a.Y) std::swap(a, b);
    Edge e{};
    e.First = std::max<int32_t>(a.Y, 0);
    e.End = std::min<int32_t>(b.Y, last_row + 1);
    if (e.First >= e.End) continue;
    e.Weight = direction;
    e.DY = int32_t{b.Y} - a.Y;
    e.StartAt(a.X, a.Y, int32_t{b.X} - a.X, e.First);
    edges.push_back(e);
  }
  if (edges.empty()) return;
  std::sort(edges.begin(), edges.end(),
            [](const Edge& l, const Edge& r) { return l.First < r.First; });

  std::vector<Edge> active;
  size_t next = 0;
  int32_t first_end = INT32_MAX;  // the first row at which an active edge ends
  const int32_t right_edge = MaxX;
  // Inside: an odd count for even-odd, any sum but 0 for non-zero.
  const int32_t inside_mask = rule == FillRule::EvenOdd ? 1 : -1;
  for (int32_t y = edges.front().First; y <= last_row; ++y) {
    if (y >= first_end) {
      std::erase_if(active, [y](const Edge& e) { return e.End <= y; });
      first_end = INT32_MAX;
      for (const Edge& e : active) first_end = std::min(first_end, e.End);
    }
    if (next < edges.size() && edges[next].First == y) {
      for (; next < edges.size() && edges[next].First == y; ++next) {
        active.push_back(edges[next]);
        first_end = std::min(first_end, edges[next].End);
      }
      SortByColumn(active);
    }
    if (active.empty()) {
      if (next == edges.size()) break;
      y = edges[next].First - 1;
      continue;
    }
    // The state left of a column is that of the crossings up to it; each
    // stretch between becoming inside and becoming outside is one span.
    int32_t winding = 0;
    int32_t start = 0;
    for (const Edge& e : active) {
      const bool was_inside = (winding & inside_mask) != 0;
      winding += e.Weight;
      const bool inside = (winding & inside_mask) != 0;
      if (inside == was_inside) continue;
      if (inside) {
        start = e.Column;
        continue;
      }
      const int32_t left = std::max(start, 0);
      const int32_t right = std::min(e.Column - 1, right_edge);
      if (left <= right)
        HLine(static_cast<int16_t>(left), static_cast<int16_t>(right), static_cast<int16_t>(y),
              colour);
    }
    for (Edge& e : active) e.NextRow();
    SortByColumn(active);
  }
}

}  // namespace lifebench::graphics
