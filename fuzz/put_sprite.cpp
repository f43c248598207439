// PutSprite of any sprite block at any position on a fenced board. Inside
// the board it draws exactly the runs the block describes and nothing else;
// a sprite that reaches past the board is outside the contract, but even then
// it writes only what the runs say, within the segment, and a run past the
// segment's limit or past the end of the block stops it with a fault before
// that run is moved.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "lifebench/graphics/surface/surface.h"

using lifebench::fuzzing::Fail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lifebench::fuzzing::ChooseGuard(data, size);
  lifebench::fuzzing::Input in(data, size);
  uint16_t width = in.Word() % 512, height = in.Word() % 300;
  const int16_t x = in.Short(), y = in.Short();
  const std::vector<uint8_t> sprite = in.Rest();
  lifebench::fuzzing::FencedBoard::Fit(width, height);
  // A sprite needs a row and a column to be drawn at all.
  if (width == 0) width = 1;
  if (height == 0) height = 1;

  lifebench::fuzzing::FencedSegment block(static_cast<uint32_t>(sprite.size()));
  block.Load(sprite.data(), sprite.size());
  const std::vector<uint8_t> model_sprite(block.Bytes(), block.Bytes() + block.Size());
  lifebench::fuzzing::FencedBoard board(width, height);
  lifebench::graphics::Surface& s = board.Surface();
  lifebench::fuzzing::FencedSegment& pixels = board.Segment();

  std::vector<uint8_t> expected(pixels.Bytes(), pixels.Bytes() + pixels.Size());
  bool model_completes = lifebench::fuzzing::DrawSprite(model_sprite, expected, s, x, y);
  bool faulted = lifebench::fuzzing::Faults([&] { s.PutSprite(x, y, {0, block.Selector()}); });

  block.CheckFence("PutSprite (sprite block)");
  pixels.CheckFence("PutSprite");
  if (lifebench::fuzzing::FirstDifference(block.Bytes(), model_sprite.data(),
                                          model_sprite.size()) >= 0)
    Fail("PutSprite changed the sprite block");
  if (faulted == model_completes)
    Fail("PutSprite %s, the reference %s", faulted ? "faulted" : "did not fault",
         model_completes ? "completes" : "faults");
  long at = lifebench::fuzzing::FirstDifference(pixels.Bytes(), expected.data(), expected.size());
  if (at >= 0)
    Fail("PutSprite at (%d, %d) wrote %02x at offset %ld, expected %02x", x, y, pixels.Bytes()[at],
         at, expected[at]);
  return 0;
}
