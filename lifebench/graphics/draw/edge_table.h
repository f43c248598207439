// The polygon fill's table of row extents: one entry per row 0 to 1199,
// taken from the heap by the graphics module's start-up and returned by its
// exit procedure.
#pragma once

#include <cstdint>

namespace graphics {

struct EdgeEntry {
  int16_t Left;
  int16_t Right;
};

inline constexpr int kEdgeTableRows = 1200;
inline constexpr int kEdgeTableBytes = kEdgeTableRows * sizeof(EdgeEntry);  // 4800

extern EdgeEntry* EdgeTable;

}  // namespace graphics
