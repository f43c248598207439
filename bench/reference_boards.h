// Boards with no machine beneath them, for the Life loop to run on unchanged:
// the same virtual GetPixel and PutPixel and the same bounds test as
// Surface's, over ordinary host memory. Their operations live in their own
// file, as Surface's do, so that no side's calls can be inlined into the loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host_buffer.h"
#include "life_seed.h"
#include "lifebench/graphics/surface/surface.h"

// The plainest board an engineer would write first: a 320 x 200 array of
// cells in the object.
class PlainBoard {
 public:
  PlainBoard();
  virtual ~PlainBoard() = default;

  virtual void PutPixel(int16_t x, int16_t y, uint8_t colour);
  virtual uint8_t GetPixel(int16_t x, int16_t y);

  // Host address of row y's first pixel.
  const uint8_t* Row(uint16_t y) const { return cells_[y]; }

  int16_t MaxX;
  int16_t MaxY;

 private:
  uint8_t cells_[kLifeHeight][kLifeWidth] = {};
};

// A board laid out as Surface is: the row table of 1200 offsets and the base
// offset in the object, pixel (x, y) at BaseOffset + RowOffset[y] + x, on
// page-aligned memory as the machine's blocks are. Only the selector is
// missing: the offset indexes host memory, unchecked.
class LayoutBoard {
 public:
  LayoutBoard(uint16_t width = kLifeWidth, uint16_t height = kLifeHeight);
  virtual ~LayoutBoard() = default;
  LayoutBoard(const LayoutBoard&) = delete;
  LayoutBoard& operator=(const LayoutBoard&) = delete;

  virtual void PutPixel(int16_t x, int16_t y, uint8_t colour);
  virtual uint8_t GetPixel(int16_t x, int16_t y);
  // Surface's HLine without the machine: the same test of the usual span,
  // then one memset; other spans sorted and clipped.
  virtual void HLine(int16_t x1, int16_t x2, int16_t y, uint8_t colour);
  // Surface's CopyRect without the machine: neither sorts nor clips; a
  // single pixel is one byte, rows of up to 64 bytes take the inline copies
  // Surface's narrow rows take, longer ones a memmove each. Rows past the
  // table are the caller's to avoid.
  virtual void CopyRect(int16_t dest_x, int16_t dest_y, LayoutBoard& source, int16_t x1, int16_t y1,
                        int16_t x2, int16_t y2);
  // Surface's FillRect without the machine: corners sorted and clipped, a
  // single pixel one byte, rows of up to 64 bytes the inline stores
  // Surface's short spans take, longer ones a memset each.
  virtual void FillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);

  const uint8_t* Row(uint16_t y) const { return Memory + BaseOffset + RowOffset[y]; }

  uint16_t BytesPerRow;
  uint16_t Height;
  int16_t MaxX;
  int16_t MaxY;
  uint32_t RowOffset[lifebench::graphics::kMaxRows];
  uint8_t* Memory;
  uint32_t BaseOffset = 0;

 private:
  lifebench::peers::HostBuffer pixels_;
};

// lifebench::life::NextGenerationOf over each kind of board.
void ReferenceNextGeneration(PlainBoard& source, PlainBoard& dest);
void ReferenceNextGeneration(LayoutBoard& source, LayoutBoard& dest);

// Two boards of one kind, board 0 filled from a seed, generations computed
// back and forth between them.
template <class BoardType>
struct ReferenceGenerations {
  explicit ReferenceGenerations(uint32_t seed = kLifeSeed) { FillFromSeed(Board[0], seed); }
  BoardType Board[2];
  int Current = 0;
  void Step() {
    ReferenceNextGeneration(Board[Current], Board[1 - Current]);
    Current = 1 - Current;
  }
};

// The benchmark's timed loop over one kind of reference board: a generation,
// then the new board copied to a host frame a row at a time, as the screen's
// copy moves it.
template <class BoardType>
struct ReferenceLoop {
  explicit ReferenceLoop(uint32_t seed = kLifeSeed) : Boards(seed) {}
  ReferenceGenerations<BoardType> Boards;
  std::vector<uint8_t> Frame = std::vector<uint8_t>(std::size_t{kLifeWidth} * kLifeHeight);

  void Step() {
    Boards.Step();
    for (uint16_t y = 0; y < kLifeHeight; ++y)
      std::memcpy(Frame.data() + std::size_t{y} * kLifeWidth, Boards.Board[Boards.Current].Row(y),
                  kLifeWidth);
    // The frame counts as read, so the copies stay.
    asm volatile("" : : "r"(Frame.data()) : "memory");
  }
};
