// PackPcxRuns then UnpackPcxRuns gives back the input byte for byte, the
// decoder consumes exactly the bytes the encoder wrote (the two Lengths
// agree), and neither writes outside its target.
//
// Input: mode byte, then the data. Mode 0 takes the data as it stands; mode 1
// reads it as (value, count) pairs and repeats each value count times.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "graphics/surface/pcx_runs.h"

using fuzzing::Fail;

namespace {

// Twice this still fits in a fenced segment.
constexpr size_t kLongest = 400000;

std::vector<uint8_t> Data(uint8_t mode, std::vector<uint8_t> bytes) {
  if (mode % 2 == 0) return bytes;
  std::vector<uint8_t> data;
  for (size_t i = 0; i + 1 < bytes.size() && data.size() < kLongest; i += 2)
    data.insert(data.end(), size_t{bytes[i + 1]} + 1, bytes[i]);
  if (data.size() > kLongest) data.resize(kLongest);
  return data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  fuzzing::Input in(input, size);
  const uint8_t mode = in.Byte();
  const std::vector<uint8_t> data = Data(mode, in.Rest());
  if (data.empty()) return 0;
  const auto n = static_cast<uint32_t>(data.size());

  fuzzing::FencedSegment source(n);
  source.Load(data.data(), n);
  // A byte of C0h or more on its own takes two bytes: the most any input needs.
  fuzzing::FencedSegment packed(2 * n);
  packed.Fill(fuzzing::kGuard);
  uint16_t packed_length = 0;
  if (fuzzing::Faults([&] {
        graphics::PackPcxRuns(source.Selector(), 0, packed.Selector(), 0, n, packed_length);
      }))
    Fail("PackPcxRuns faulted on %u bytes", n);
  source.CheckFence("PackPcxRuns (source)");
  packed.CheckFence("PackPcxRuns");
  if (fuzzing::FirstDifference(source.Bytes(), data.data(), n) >= 0)
    Fail("PackPcxRuns changed its source");

  fuzzing::FencedSegment unpacked(n);
  unpacked.Fill(fuzzing::kGuard);
  uint16_t consumed = 0;
  if (fuzzing::Faults([&] {
        graphics::UnpackPcxRuns(packed.Selector(), 0, unpacked.Selector(), 0, n, consumed);
      }))
    Fail("UnpackPcxRuns faulted on what PackPcxRuns wrote");
  unpacked.CheckFence("UnpackPcxRuns");
  long at = fuzzing::FirstDifference(unpacked.Bytes(), data.data(), n);
  if (at >= 0)
    Fail("round trip of %u bytes differs at %ld: %02x, was %02x", n, at, unpacked.Bytes()[at],
         data[at]);
  if (consumed != packed_length)
    Fail("PackPcxRuns wrote %u bytes (low 16 bits), UnpackPcxRuns consumed %u", packed_length,
         consumed);
  return 0;
}
