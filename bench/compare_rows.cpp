// Rows against the memory limit: CopyRect and FillRect of k-by-k squares
// (k from 1 to 64, where the cost per row counts most) against memcpy or
// memset of each row for k of 1 and 2 and the same rows stored inline from
// k = 3 up, and against a board with no machine making the same virtual
// call (whose CopyRect and FillRect take Surface's inline row stores), and
// whole surfaces of full-width
// rows at every mode width against one memset or memcpy of the block
// (HLine, a row a call, against one memset a row and against a board with
// no machine).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "comparison.h"
#include "figures.h"
#include "our_side.h"
#include "peers.h"
#include "reference_boards.h"
#include "row_limits.h"

namespace lifebench {
namespace {

using comparison::Body;
using comparison::Group;
using comparison::Work;
using figures::Rect;
using figures::Size;

constexpr Size kSquaresOn = figures::kSmall;
constexpr int kSquares = 1024;
const int kSides[] = {1, 2, 3, 4, 6, 8, 12, 16, 17, 24, 32, 33, 48, 63, 64};
// The mode table's sizes.
const Size kModeSizes[] = {{320, 200}, {640, 400},  {640, 480},
                           {800, 600}, {1024, 768}, {1280, 1024}};

using row_limits::Bytes;

// Squares up to this side are limited by one memset or memcpy call a row;
// wider ones by the same rows stored inline, which no call a row can match
// once the row is a few bytes wide.
constexpr int kCallPerRowLimit = 2;

// Appended rather than "k" + ...: GCC 12 warns falsely (-Wrestrict) on the
// literal inserted in front.
std::string SideName(int k) { return std::string(1, 'k').append(std::to_string(k)); }

void CopySquares(int k) {
  auto moves = std::make_shared<const std::vector<figures::Move>>(
      figures::Moves(figures::Rects(kSquaresOn, kSquares, k, k, 40), kSquaresOn, 41));
  Size size = kSquaresOn;
  bool call_per_row = k <= kCallPerRowLimit;
  Group("CopyRectSquare", SideName(k), Work{double(kSquares) * k * k, kSquares})
      .Limit(call_per_row ? "memcpy" : "inline_copies",
             call_per_row ? row_limits::MemcpyEachRow(size, moves, [](uint8_t*, std::size_t) {})
                          : row_limits::InlineCopyEachRow(size, moves))
      .Reference("layout_reference",
                 [size, moves](comparison::Setup&) -> Body {
                   auto from = std::make_shared<LayoutBoard>(size.Width, size.Height);
                   auto to = std::make_shared<LayoutBoard>(size.Width, size.Height);
                   return [from, to, moves] {
                     for (const auto& m : *moves)
                       to->CopyRect(m.ToX, m.ToY, *from, m.From.X1, m.From.Y1, m.From.X2,
                                    m.From.Y2);
                     benchmark::ClobberMemory();
                   };
                 })
      .Ours([size, moves](comparison::Setup& state) -> Body {
        auto boards = std::make_shared<our_side::Boards>();
        graphics::Surface& from = boards->Add(state, size);
        graphics::Surface& to = boards->Add(state, size);
        if (state.error_occurred()) return nullptr;
        return [boards, &from, &to, moves] {
          for (const auto& m : *moves)
            to.CopyRect(m.ToX, m.ToY, from, m.From.X1, m.From.Y1, m.From.X2, m.From.Y2);
        };
      });
}

void FillSquares(int k) {
  auto rects =
      std::make_shared<const std::vector<Rect>>(figures::Rects(kSquaresOn, kSquares, k, k, 42));
  Size size = kSquaresOn;
  bool call_per_row = k <= kCallPerRowLimit;
  Group("FillRectSquare", SideName(k), Work{double(kSquares) * k * k, kSquares})
      .Limit(call_per_row ? "memset" : "inline_stores",
             call_per_row ? row_limits::MemsetEachRow(size, rects)
                          : row_limits::InlineFillEachRow(size, rects))
      .Reference("layout_reference",
                 [size, rects](comparison::Setup&) -> Body {
                   auto board = std::make_shared<LayoutBoard>(size.Width, size.Height);
                   return [board, rects] {
                     for (std::size_t i = 0; i < rects->size(); ++i) {
                       const Rect& r = (*rects)[i];
                       board->FillRect(r.X1, r.Y1, r.X2, r.Y2, figures::ColourOf(i));
                     }
                     benchmark::ClobberMemory();
                   };
                 })
      .Ours([size, rects](comparison::Setup& state) -> Body {
        auto boards = std::make_shared<our_side::Boards>();
        graphics::Surface& s = boards->Add(state, size);
        if (state.error_occurred()) return nullptr;
        return [boards, &s, rects] {
          for (std::size_t i = 0; i < rects->size(); ++i) {
            const Rect& r = (*rects)[i];
            s.FillRect(r.X1, r.Y1, r.X2, r.Y2, figures::ColourOf(i));
          }
        };
      });
}

// The limits of a whole surface: one memset or one memcpy of its bytes.
Body OneMemset(Size size) {
  auto buffer = std::make_shared<peers::HostBuffer>(Bytes(size));
  return [buffer] {
    std::memset(buffer->data(), 7, buffer->size());
    benchmark::ClobberMemory();
  };
}

Body OneMemcpy(Size size) {
  auto from = std::make_shared<peers::HostBuffer>(Bytes(size));
  auto to = std::make_shared<peers::HostBuffer>(Bytes(size));
  return [from, to] {
    std::memcpy(to->data(), from->data(), to->size());
    benchmark::ClobberMemory();
  };
}

void FullWidth(Size size) {
  auto last_x = static_cast<int16_t>(size.Width - 1),
       last_y = static_cast<int16_t>(size.Height - 1);
  Work work{double(Bytes(size)), 1};
  Group("FillRectFullWidth", size.Name(), work)
      .Limit("memset", [size](comparison::Setup&) { return OneMemset(size); })
      .Ours([size, last_x, last_y](comparison::Setup& state) -> Body {
        auto boards = std::make_shared<our_side::Boards>();
        graphics::Surface& s = boards->Add(state, size);
        if (state.error_occurred()) return nullptr;
        return [boards, &s, last_x, last_y] { s.FillRect(0, 0, last_x, last_y, 7); };
      });
  // HLine draws one row a call: its limit is one memset a row; its
  // reference the same calls on a board with no machine beneath it.
  Group("HLineFullWidth", size.Name(), Work{double(Bytes(size)), double(size.Height)})
      .Limit("memset",
             [size](comparison::Setup&) -> Body {
               auto buffer = std::make_shared<peers::HostBuffer>(Bytes(size));
               return [buffer, size] {
                 for (std::size_t y = 0; y < size.Height; ++y)
                   std::memset(buffer->data() + y * size.Width, 7, size.Width);
                 benchmark::ClobberMemory();
               };
             })
      .Reference("layout_reference",
                 [size, last_x](comparison::Setup&) -> Body {
                   auto board = std::make_shared<LayoutBoard>(size.Width, size.Height);
                   return [board, last_x, size] {
                     for (int16_t y = 0; y < static_cast<int16_t>(size.Height); ++y)
                       board->HLine(0, last_x, y, 7);
                     benchmark::ClobberMemory();
                   };
                 })
      .Ours([size, last_x](comparison::Setup& state) -> Body {
        auto boards = std::make_shared<our_side::Boards>();
        graphics::Surface& s = boards->Add(state, size);
        if (state.error_occurred()) return nullptr;
        return [boards, &s, last_x, size] {
          for (int16_t y = 0; y < static_cast<int16_t>(size.Height); ++y) s.HLine(0, last_x, y, 7);
        };
      });
  Group("CopyRectFullWidth", size.Name(), work)
      .Limit("memcpy", [size](comparison::Setup&) { return OneMemcpy(size); })
      .Ours([size, last_x, last_y](comparison::Setup& state) -> Body {
        auto boards = std::make_shared<our_side::Boards>();
        graphics::Surface& from = boards->Add(state, size);
        graphics::Surface& to = boards->Add(state, size);
        if (state.error_occurred()) return nullptr;
        return
            [boards, &from, &to, last_x, last_y] { to.CopyRect(0, 0, from, 0, 0, last_x, last_y); };
      });
}

[[maybe_unused]] const bool registered = [] {
  for (int k : kSides) CopySquares(k);
  for (int k : kSides) FillSquares(k);
  for (Size size : kModeSizes) FullWidth(size);
  return true;
}();

}  // namespace
}  // namespace lifebench
