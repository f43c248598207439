// StretchCopy: a scaled copy of a source rectangle onto a destination
// rectangle, clipped to the destination only.
#include <algorithm>
#include <cstring>

#include "lifebench/graphics/surface/flat_access.h"
#include "lifebench/graphics/surface/stretch_plan.h"
#include "lifebench/graphics/surface/surface.h"

namespace lifebench::graphics {
// Rows and columns are sampled with 16.16 accumulators: destination row r
// reads source row (sy1 << 16 + r x StepY) >> 16 and column k reads source
// column sx1 + ((k x StepX) >> 16). The steps come from the rectangle before
// clipping, so a clipped copy keeps its scale and loses its right and bottom
// parts.
void Surface::StretchCopy(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Surface& source,
                          int16_t sx1, int16_t sy1, int16_t sx2, int16_t sy2) {
  StretchPlan plan;
  if (!PlanStretch(x1, y1, x2, y2, sx1, sy1, sx2, sy2, MaxX, MaxY, plan)) return;
  const uint32_t step_x = plan.StepX, step_y = plan.StepY;

  auto columns = static_cast<uint32_t>(plan.X2 - plan.X1 + 1);
  auto rows = static_cast<uint32_t>(plan.Y2 - plan.Y1 + 1);
  const uint16_t first_column = plan.SourceX;
  // With a forward step the columns read in a row rise from sx1 to `last`,
  // and a row whose whole source and target ranges can be reached is moved
  // through host pointers. Otherwise every pixel is read and stored checked.
  uint64_t last = first_column + ((uint64_t{columns - 1} * step_x) >> 16);
  bool rising = static_cast<int32_t>(step_x) >= 0 && last <= 0xFFFF;
  uint32_t target =
      flat::RowStart(*this, static_cast<uint16_t>(plan.Y1)) + static_cast<uint16_t>(plan.X1);
  uint32_t row_position = uint32_t{plan.SourceY} << 16;
  const uint8_t* previous_from = nullptr;
  uint8_t* previous_to = nullptr;
  for (uint32_t r = 0; r < rows; ++r, target += BytesPerRow, row_position += step_y) {
    uint32_t row_start = flat::RowStart(source, row_position >> 16);
    uint32_t span = static_cast<uint32_t>(last) - first_column + 1;
    if (rising && uint64_t{row_start} + last <= 0xFFFFFFFFu &&
        flat::CanRead(source.Selector, row_start + first_column, span) &&
        flat::CanWrite(Selector, target, columns)) {
      const uint8_t* from =
          machine::cpu::ReadRange(source.Selector, row_start + first_column, span);
      uint8_t* to = machine::cpu::WriteRange(Selector, target, columns);
      // A row that reads the same source row as the row above, which this
      // loop wrote, gets the same pixels: it is a copy of that row, as long
      // as neither row written overlaps the source row read.
      if (from == previous_from && flat::Disjoint(from, to, std::max(span, columns)) &&
          flat::Disjoint(from, previous_to, std::max(span, columns)) &&
          flat::Disjoint(previous_to, to, columns)) {
        std::memcpy(to, previous_to, columns);
        previous_to = to;
        continue;
      }
      uint32_t position = 0, k = 0;
      // Eight pixels gathered into one 8-byte store: fewer stores, and no
      // load waits on a byte store that merely aliases it. Only where the row
      // read and the row written do not overlap; onto itself each pixel must
      // be read before an earlier one of the row is stored.
      if (flat::Disjoint(from, to, std::max(span, columns))) {
        for (; k + 8 <= columns; k += 8) {
          uint64_t eight = 0;
          for (unsigned j = 0; j < 8; ++j, position += step_x)
            eight |= uint64_t{from[position >> 16]} << (8 * j);
          std::memcpy(to + k, &eight, 8);
        }
      }
      for (; k < columns; ++k, position += step_x) to[k] = from[position >> 16];
      previous_from = from;
      previous_to = to;
      continue;
    }
    previous_from = nullptr;
    uint32_t position = 0;
    for (uint32_t k = 0; k < columns; ++k, position += step_x) {
      auto column = static_cast<uint16_t>(first_column + (position >> 16));
      machine::cpu::Write8(Selector, target + k,
                           machine::cpu::Read8(source.Selector, row_start + column));
    }
  }
}

}  // namespace lifebench::graphics
