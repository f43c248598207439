// UnpackImage of any image block into a surface at any BaseOffset, with any
// A x B: it writes the segment from BaseOffset up to the absolute offset
// A x B exactly as the reference decoder does, nothing before BaseOffset or
// from A x B on, and stops with a fault at the end of the segment.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "lifebench/graphics/surface/surface.h"

using lifebench::fuzzing::Fail;

namespace {

constexpr uint32_t kCodesAt = 8;
constexpr uint32_t kTokensAt = 598;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lifebench::fuzzing::ChooseGuard(data, size);
  lifebench::fuzzing::Input in(data, size);
  const uint16_t a = in.Word();
  const uint16_t b = in.Word();
  const uint32_t segment_size = 1 + in.Dword() % (1u << 17);
  const uint32_t base = in.Dword() % segment_size;
  uint8_t codes[4];
  for (uint8_t& c : codes) c = in.Byte();
  const std::vector<uint8_t> tokens = in.Rest();

  // The block: zeros up to the codes, the codes, zeros up to the tokens.
  std::vector<uint8_t> block(kTokensAt, 0);
  for (int i = 0; i < 4; ++i) block[kCodesAt + i] = codes[i];
  block.insert(block.end(), tokens.begin(), tokens.end());
  lifebench::fuzzing::FencedSegment source(static_cast<uint32_t>(block.size()));
  source.Load(block.data(), block.size());

  lifebench::fuzzing::FencedSegment pixels(segment_size);
  pixels.Fill(pixels.GuardByte());
  lifebench::graphics::Surface surface;
  surface.MemoryKind = lifebench::graphics::kBorrowedMemory;
  surface.Selector = pixels.Selector();
  surface.BaseOffset = base;

  std::vector<uint8_t> expected(pixels.Bytes(), pixels.Bytes() + pixels.Size());
  lifebench::fuzzing::ModelDecode model =
      lifebench::fuzzing::DecodeRuns(tokens, expected, base, uint32_t{a} * b, codes);

  bool faulted =
      lifebench::fuzzing::Faults([&] { surface.UnpackImage(source.Selector(), 0, a, b); });

  source.CheckFence("UnpackImage (block)");
  pixels.CheckFence("UnpackImage");
  if (lifebench::fuzzing::FirstDifference(source.Bytes(), block.data(), block.size()) >= 0)
    Fail("UnpackImage changed its image block");
  if (faulted != model.Faulted)
    Fail("UnpackImage %s, the reference %s", faulted ? "faulted" : "did not fault",
         model.Faulted ? "faults" : "does not");
  long at = lifebench::fuzzing::FirstDifference(pixels.Bytes(), expected.data(), expected.size());
  if (at >= 0)
    Fail("UnpackImage wrote %02x at offset %ld (BaseOffset %u, end %u), expected %02x",
         pixels.Bytes()[at], at, base, uint32_t{a} * b, expected[at]);
  return 0;
}
