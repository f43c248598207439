// The memory limits of rectangle fills and copies on plain host memory,
// shared by the comparisons that time rectangles: memset or memcpy of each
// row of every figure, or for narrow rows the same rows stored inline.
#pragma once

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "comparison.h"
#include "figures.h"
#include "host_buffer.h"
#include "lifebench/graphics/surface/flat_access.h"

namespace lifebench::row_limits {

using Rects = std::shared_ptr<const std::vector<figures::Rect>>;
using Moves = std::shared_ptr<const std::vector<figures::Move>>;

inline std::size_t Bytes(figures::Size size) { return std::size_t{size.Width} * size.Height; }

// Each row of each rectangle stored by `store_row(row, bytes, colour)`, in
// the rectangle's colour.
template <class StoreRow>
comparison::Prepare StoreEachRow(figures::Size size, Rects rects, StoreRow store_row) {
  return [size, rects, store_row](comparison::Setup&) -> comparison::Body {
    auto buffer = std::make_shared<peers::HostBuffer>(Bytes(size));
    return [buffer, rects, size, store_row] {
      for (std::size_t i = 0; i < rects->size(); ++i) {
        const figures::Rect& r = (*rects)[i];
        for (int y = r.Y1; y <= r.Y2; ++y)
          store_row(buffer->data() + std::size_t{size.Width} * y + r.X1,
                    static_cast<uint32_t>(r.Width()), figures::ColourOf(i));
      }
      benchmark::ClobberMemory();
    };
  };
}

// One memset a row of each rectangle, in its colour.
inline comparison::Prepare MemsetEachRow(figures::Size size, Rects rects) {
  return StoreEachRow(size, std::move(rects), [](uint8_t* row, uint32_t bytes, uint8_t colour) {
    std::memset(row, colour, bytes);
  });
}

// One memcpy a row of each move, between two buffers; `fill` gives the
// source its bytes.
template <class Fill>
comparison::Prepare MemcpyEachRow(figures::Size size, Moves moves, Fill fill) {
  return [size, moves, fill](comparison::Setup&) -> comparison::Body {
    auto from = std::make_shared<peers::HostBuffer>(Bytes(size));
    auto to = std::make_shared<peers::HostBuffer>(Bytes(size));
    fill(from->data(), from->size());
    return [from, to, moves, size] {
      std::size_t w = size.Width;
      for (const auto& m : *moves)
        for (int r = 0; r < m.From.Height(); ++r)
          std::memcpy(to->data() + w * (m.ToY + r) + m.ToX,
                      from->data() + w * (m.From.Y1 + r) + m.From.X1,
                      static_cast<std::size_t>(m.From.Width()));
      benchmark::ClobberMemory();
    };
  };
}

// The rows of each rectangle (1 to 64 bytes wide) stored inline, as a
// loop written for these rows alone would store them: no call, nothing
// checked. A stronger limit than a memset a row once a row is a few bytes
// wide.
inline comparison::Prepare InlineFillEachRow(figures::Size size, Rects rects) {
  return StoreEachRow(size, std::move(rects), [](uint8_t* row, uint32_t bytes, uint8_t colour) {
    graphics::flat::FillShort(row, bytes, colour);
  });
}

// The rows of each move (1 to 64 bytes wide) copied inline, the copy chosen
// once per move for all its rows; no call, nothing checked.
inline comparison::Prepare InlineCopyEachRow(figures::Size size, Moves moves) {
  return [size, moves](comparison::Setup&) -> comparison::Body {
    auto from = std::make_shared<peers::HostBuffer>(Bytes(size));
    auto to = std::make_shared<peers::HostBuffer>(Bytes(size));
    return [from, to, moves, size] {
      std::size_t w = size.Width;
      for (const auto& m : *moves) {
        uint8_t* t = to->data() + w * m.ToY + m.ToX;
        const uint8_t* f = from->data() + w * m.From.Y1 + m.From.X1;
        auto rows = static_cast<uint32_t>(m.From.Height());
        graphics::flat::WithNarrowCopy(static_cast<uint32_t>(m.From.Width()), [&](auto copy_row) {
          for (uint32_t r = 0; r < rows; ++r)
            copy_row(t + w * r, f + w * r, static_cast<uint32_t>(m.From.Width()));
          return rows;
        });
      }
      benchmark::ClobberMemory();
    };
  };
}

}  // namespace lifebench::row_limits
