// A board with no machine beneath it: the same virtual GetPixel and PutPixel,
// the same bounds test and row table, over an ordinary host array. The Life
// loop runs on it unchanged, so the two differ only in the memory access.
// The operations live in their own file, as Surface's do, so that neither
// side's calls can be inlined into the loop.
#pragma once

#include <cstdint>
#include <vector>

class ReferenceBoard {
 public:
  ReferenceBoard(uint16_t width, uint16_t height);
  virtual ~ReferenceBoard() = default;

  virtual void PutPixel(int16_t x, int16_t y, uint8_t colour);
  virtual uint8_t GetPixel(int16_t x, int16_t y);

  // Host address of row y's first pixel.
  const uint8_t* Row(uint16_t y) const { return pixels_.data() + row_offset_[y]; }

  int16_t MaxX;
  int16_t MaxY;

 private:
  std::vector<uint8_t> pixels_;
  std::vector<uint32_t> row_offset_;
};

// life::NextGenerationOf over reference boards.
void ReferenceNextGeneration(ReferenceBoard& source, ReferenceBoard& dest);
