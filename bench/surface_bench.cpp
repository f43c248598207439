// Surface operations on the machine beside the limit of the same bytes moved
// by memset or memcpy on plain host memory, all under BM_Surface/. The
// counter vs_limit is the limit's time over ours (1 means as fast as the
// plain move).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "lifebench/graphics/surface/pcx_runs.h"
#include "lifebench/graphics/surface/surface.h"
#include "lifebench/machine/access/cpu.h"
#include "lifebench/machine/machine.h"
#include "lifebench/pmode/flat_memory.h"
#include "lifebench/rtl/runtime.h"
#include "side_by_side.h"

namespace lifebench {
namespace {

using graphics::Surface;

struct Size {
  uint16_t Width, Height;
  std::string Name() const { return std::to_string(Width) + "x" + std::to_string(Height); }
  uint32_t Bytes() const { return uint32_t{Width} * Height; }
};

const Size kSizes[] = {{320, 200}, {1280, 1024}};

void CountBytes(benchmark::State& state, uint64_t bytes_per_iteration) {
  state.SetBytesProcessed(static_cast<int64_t>(bytes_per_iteration * state.iterations()));
}

// Page-aligned host memory, as the machine's blocks are: a host block move
// is much slower when its target lies a few bytes past its source modulo
// 4 KB, and the limit should not be the slow case.
class HostBlock {
 public:
  explicit HostBlock(uint32_t bytes, uint8_t fill)
      : data_(static_cast<uint8_t*>(std::aligned_alloc(4096, (bytes + 4095u) / 4096u * 4096u))) {
    std::memset(data_, fill, bytes);
  }
  ~HostBlock() { std::free(data_); }
  uint8_t* data() { return data_; }

 private:
  uint8_t* data_;
};

void MemsetLimit(benchmark::State& state, uint32_t bytes, const std::string& key) {
  HostBlock target(bytes, 1);
  uint8_t colour = 0;
  double seconds = side_by_side::TimeLoop(state, [&] {
    std::memset(target.data(), colour++, bytes);
    benchmark::ClobberMemory();
  });
  side_by_side::RecordBaseline(key, seconds);
  CountBytes(state, bytes);
}

void MemcpyLimit(benchmark::State& state, uint32_t bytes, const std::string& key) {
  HostBlock source(bytes, 3), target(bytes, 1);
  double seconds = side_by_side::TimeLoop(state, [&] {
    std::memcpy(target.data(), source.data(), bytes);
    benchmark::ClobberMemory();
  });
  side_by_side::RecordBaseline(key, seconds);
  CountBytes(state, bytes);
}

// Two boards on a fresh machine; the first one is filled like a Life board,
// one cell in four live.
class Boards {
 public:
  explicit Boards(benchmark::State& state, Size a, Size b) {
    if (!board[0].Allocate(a.Width, a.Height) || !board[1].Allocate(b.Width, b.Height))
      state.SkipWithError("no memory for the boards");
    std::mt19937 random(1);
    uint8_t* cells = machine::cpu::WriteRange(board[0].Selector, 0, a.Bytes());
    for (uint32_t i = 0; i < a.Bytes(); ++i) cells[i] = random() % 4 == 0 ? 3 : 0;
  }
  ~Boards() {
    board[0].Done();
    board[1].Done();
  }
  machine::Machine pc;
  rtl::RuntimeSystem runtime{pc};
  Surface board[2];
};

// A flat block of `bytes` bytes on the bound machine.
class Block {
 public:
  explicit Block(uint32_t bytes) { pmode::AllocFlat(selector_, bytes); }
  ~Block() { pmode::FreeFlat(selector_); }
  pmode::FlatPointer At(uint32_t offset = 0) const { return {offset, selector_}; }
  uint16_t Selector() const { return selector_; }

 private:
  uint16_t selector_ = 0;
};

// Runs `body` in the timing loop and reports against `limit`.
template <class Body>
void Measure(benchmark::State& state, const std::string& limit, uint64_t bytes, Body&& body) {
  double seconds = side_by_side::TimeLoop(state, body);
  side_by_side::ReportRatio(state, "vs_limit", limit, seconds);
  CountBytes(state, bytes);
}

void Clear(benchmark::State& state, Size size) {
  Boards b(state, size, size);
  uint8_t colour = 0;
  Measure(state, "memset/" + size.Name(), size.Bytes(), [&] { b.board[1].Clear(colour++); });
}

void HLine(benchmark::State& state, Size size) {
  Boards b(state, size, size);
  uint8_t colour = 0;
  auto right = static_cast<int16_t>(size.Width - 1), row = static_cast<int16_t>(size.Height / 2);
  Measure(state, "memset/" + std::to_string(size.Width), size.Width,
          [&] { b.board[1].HLine(0, right, row, colour++); });
}

void CopySurface(benchmark::State& state, Size size) {
  Boards b(state, size, size);
  Measure(state, "memcpy/" + size.Name(), size.Bytes(),
          [&] { b.board[1].CopySurface(b.board[0]); });
}

// The inner rectangle, one pixel in from every edge: rows that do not lie
// back to back, one block move each.
void CopyRect(benchmark::State& state, Size size) {
  Boards b(state, size, size);
  auto right = static_cast<int16_t>(size.Width - 2), bottom = static_cast<int16_t>(size.Height - 2);
  uint32_t bytes = uint32_t{size.Width - 2u} * (size.Height - 2u);
  Measure(state, "memcpy/" + size.Name() + "_inner", bytes,
          [&] { b.board[1].CopyRect(1, 1, b.board[0], 1, 1, right, bottom); });
}

void StretchCopy(benchmark::State& state, Size from, Size to) {
  Boards b(state, from, to);
  auto right = static_cast<int16_t>(to.Width - 1), bottom = static_cast<int16_t>(to.Height - 1);
  auto sright = static_cast<int16_t>(from.Width - 1),
       sbottom = static_cast<int16_t>(from.Height - 1);
  Measure(state, "memcpy/" + to.Name(), to.Bytes(),
          [&] { b.board[1].StretchCopy(0, 0, right, bottom, b.board[0], 0, 0, sright, sbottom); });
}

void PutImage(benchmark::State& state, Size size) {
  Boards b(state, size, size);
  Block image(4 + size.Bytes());
  auto right = static_cast<int16_t>(size.Width - 1), bottom = static_cast<int16_t>(size.Height - 1);
  b.board[0].GetImage(0, 0, right, bottom, image.At());
  Measure(state, "memcpy/" + size.Name(), size.Bytes(),
          [&] { b.board[1].PutImage(0, 0, image.At()); });
}

void GetImage(benchmark::State& state, Size size) {
  Boards b(state, size, size);
  Block image(4 + size.Bytes());
  auto right = static_cast<int16_t>(size.Width - 1), bottom = static_cast<int16_t>(size.Height - 1);
  Measure(state, "memcpy/" + size.Name(), size.Bytes(),
          [&] { b.board[0].GetImage(0, 0, right, bottom, image.At()); });
}

// Bytes per second are those of the board (the decoded side) in both.
void PackPcxRuns(benchmark::State& state, Size size) {
  Boards b(state, size, size);
  Block packed(2 * size.Bytes());
  uint16_t length;
  Measure(state, "memcpy/" + size.Name(), size.Bytes(), [&] {
    graphics::PackPcxRuns(b.board[0].Selector, 0, packed.Selector(), 0, size.Bytes(), length);
  });
}

void UnpackPcxRuns(benchmark::State& state, Size size) {
  Boards b(state, size, size);
  Block packed(2 * size.Bytes());
  uint16_t length;
  graphics::PackPcxRuns(b.board[0].Selector, 0, packed.Selector(), 0, size.Bytes(), length);
  Measure(state, "memcpy/" + size.Name(), size.Bytes(), [&] {
    graphics::UnpackPcxRuns(packed.Selector(), 0, b.board[1].Selector, 0, size.Bytes(), length);
  });
}

template <class... Args>
void Register(const std::string& name, Args&&... args) {
  benchmark::RegisterBenchmark(name.c_str(), std::forward<Args>(args)...);
}

// Each operation right after the limit it reports against, so that the two
// run back to back.
[[maybe_unused]] const bool kRegistered = [] {
  for (Size s : kSizes) {
    std::string n = s.Name(), row = std::to_string(s.Width), inner = n + "_inner";
    Register("BM_Surface/MemsetLimit/" + n, MemsetLimit, s.Bytes(), "memset/" + n);
    Register("BM_Surface/Clear/" + n, Clear, s);
    Register("BM_Surface/MemsetLimit/" + row, MemsetLimit, s.Width, "memset/" + row);
    Register("BM_Surface/HLine/" + n, HLine, s);
    Register("BM_Surface/MemcpyLimit/" + n, MemcpyLimit, s.Bytes(), "memcpy/" + n);
    Register("BM_Surface/CopySurface/" + n, CopySurface, s);
    Register("BM_Surface/PutImage/" + n, PutImage, s);
    Register("BM_Surface/GetImage/" + n, GetImage, s);
    Register("BM_Surface/PackPcxRuns/" + n, PackPcxRuns, s);
    Register("BM_Surface/UnpackPcxRuns/" + n, UnpackPcxRuns, s);
    Register("BM_Surface/MemcpyLimit/" + inner, MemcpyLimit,
             uint32_t{s.Width - 2u} * (s.Height - 2u), "memcpy/" + inner);
    Register("BM_Surface/CopyRect/" + n, CopyRect, s);
  }
  Size vga{320, 200}, svga{640, 480};
  Register("BM_Surface/MemcpyLimit/" + svga.Name(), MemcpyLimit, svga.Bytes(),
           "memcpy/" + svga.Name());
  Register("BM_Surface/StretchCopy/" + vga.Name() + "to" + svga.Name(), StretchCopy, vga, svga);
  return true;
}();

}  // namespace
}  // namespace lifebench
