// A surface without pixel memory that logs the pixel, span and line calls the
// shared drawing operations make through it, so a test can compare them with
// the calls a case traced by hand lists.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

#include "lifebench/graphics/display/graphics_module.h"
#include "lifebench/graphics/draw/edge_table.h"
#include "lifebench/graphics/surface/surface.h"

namespace lifebench::draw_testing {

struct Call {
  enum Kind { kPutPixel, kHLine, kVLine, kLine } What;
  // PutPixel: x, y. HLine: x1, x2, y. VLine: x, y1, y2. Line: x1, y1, x2, y2.
  int16_t A = 0, B = 0, C = 0, D = 0;
  uint8_t Colour = 0;

  bool operator==(const Call&) const = default;
};

inline constexpr uint8_t kColour = 9;

inline Call Pixel(int16_t x, int16_t y) { return {Call::kPutPixel, x, y, 0, 0, kColour}; }
inline Call Span(int16_t y, int16_t x1, int16_t x2) {
  return {Call::kHLine, x1, x2, y, 0, kColour};
}
inline Call Column(int16_t x, int16_t y1, int16_t y2) {
  return {Call::kVLine, x, y1, y2, 0, kColour};
}
inline Call Piece(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  return {Call::kLine, x1, y1, x2, y2, kColour};
}

inline std::ostream& operator<<(std::ostream& os, const Call& c) {
  switch (c.What) {
    case Call::kPutPixel: return os << "PutPixel(" << c.A << ", " << c.B << ")";
    case Call::kHLine: return os << "HLine(" << c.A << ", " << c.B << ", y " << c.C << ")";
    case Call::kVLine: return os << "VLine(x " << c.A << ", " << c.B << ", " << c.C << ")";
    case Call::kLine:
      return os << "Line(" << c.A << ", " << c.B << ", " << c.C << ", " << c.D << ")";
  }
  return os;
}

class RecordingSurface : public graphics::Surface {
 public:
  struct Limits {
    int16_t MaxX, MaxY;
  };

  explicit RecordingSurface(int16_t max_x = 319, int16_t max_y = 199) {
    MaxX = max_x;
    MaxY = max_y;
  }

  void PutPixel(int16_t x, int16_t y, uint8_t colour) override {
    Calls.push_back({Call::kPutPixel, x, y, 0, 0, colour});
  }
  void HLine(int16_t x1, int16_t x2, int16_t y, uint8_t colour) override {
    Calls.push_back({Call::kHLine, x1, x2, y, 0, colour});
  }
  void VLine(int16_t x, int16_t y1, int16_t y2, uint8_t colour) override {
    Calls.push_back({Call::kVLine, x, y1, y2, 0, colour});
  }
  void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) override {
    Calls.push_back({Call::kLine, x1, y1, x2, y2, colour});
  }

  // The calls made since the last Take, and a fresh log.
  std::vector<Call> Take() { return std::exchange(Calls, {}); }

  std::vector<Call> Calls;
};

// Points EdgeTable at a table of its own for the test's lifetime, filled with
// a value no fill writes and fenced by guard entries on both sides, so rows a
// fill forgets to set, or sets where it must not, show up.
class ScopedEdgeTable {
 public:
  static constexpr int16_t kUntouched = -12345;
  static constexpr int kGuard = 16;

  ScopedEdgeTable() : saved_(graphics::Graphics->EdgeTable) {
    table_.fill({kUntouched, kUntouched});
    graphics::Graphics->EdgeTable = table_.data() + kGuard;
  }
  ~ScopedEdgeTable() { graphics::Graphics->EdgeTable = saved_; }
  ScopedEdgeTable(const ScopedEdgeTable&) = delete;
  ScopedEdgeTable& operator=(const ScopedEdgeTable&) = delete;

  // True when no entry outside rows 0..last_row has been written.
  bool UntouchedOutside(int last_row) const {
    for (int i = 0; i < static_cast<int>(table_.size()); ++i) {
      const int row = i - kGuard;
      if (row >= 0 && row <= last_row) continue;
      if (table_[i].Left != kUntouched || table_[i].Right != kUntouched) return false;
    }
    return true;
  }

 private:
  graphics::EdgeEntry* saved_;
  std::array<graphics::EdgeEntry, graphics::kEdgeTableRows + 2 * kGuard> table_;
};

}  // namespace lifebench::draw_testing
