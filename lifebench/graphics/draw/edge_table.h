// An entry of the polygon fill's table of row extents (EdgeTable, one per
// row 0 to 1199, a variable of the graphics module).
#pragma once

#include <cstdint>

namespace lifebench::graphics {

struct EdgeEntry {
  int16_t Left;
  int16_t Right;
};

inline constexpr int kEdgeTableRows = 1200;
inline constexpr int kEdgeTableBytes = kEdgeTableRows * sizeof(EdgeEntry);  // 4800

}  // namespace lifebench::graphics
