#include "graphics/draw/edge_table.h"

namespace graphics {

// Nil until the graphics module's start-up takes the table from the heap.
EdgeEntry* EdgeTable = nullptr;

}  // namespace graphics
