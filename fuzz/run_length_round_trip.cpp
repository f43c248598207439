// PackRuns then UnpackRuns with four different codes gives back the input
// byte for byte, the decoder consumes exactly the bytes the encoder wrote
// (the two Lengths agree), and neither writes outside its target.
//
// Input: mode byte, four codes, then the data. Mode 0 takes the data as it
// stands; mode 1 reads it as (value, count) pairs and repeats each value
// count x 300 times, to reach the long runs that tokens split.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "graphics/surface/run_length.h"

using fuzzing::Fail;

namespace {

constexpr size_t kLongest = 300000;

std::vector<uint8_t> Data(uint8_t mode, std::vector<uint8_t> bytes) {
  if (mode % 2 == 0) return bytes;
  std::vector<uint8_t> data;
  for (size_t i = 0; i + 1 < bytes.size() && data.size() < kLongest; i += 2)
    data.insert(data.end(), size_t{bytes[i + 1]} * 300 + 1, bytes[i]);
  if (data.size() > kLongest) data.resize(kLongest);
  return data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  fuzzing::Input in(input, size);
  const uint8_t mode = in.Byte();
  uint8_t codes[4];
  for (int i = 0; i < 4; ++i) {
    codes[i] = in.Byte();
    // Four different codes: a clash takes the next free value.
    for (int j = 0; j < i; ++j)
      if (codes[j] == codes[i]) {
        ++codes[i];
        j = -1;
      }
  }
  const std::vector<uint8_t> data = Data(mode, in.Rest());
  if (data.empty()) return 0;
  const auto n = static_cast<uint32_t>(data.size());

  fuzzing::FencedSegment source(n);
  source.Load(data.data(), n);
  // A literal equal to a code takes three bytes: the most any input needs.
  fuzzing::FencedSegment packed(3 * n);
  packed.Fill(fuzzing::kGuard);
  uint16_t packed_length = 0;
  if (fuzzing::Faults([&] {
        graphics::PackRuns(source.Selector(), 0, packed.Selector(), 0, n, codes[0], codes[1],
                           codes[2], codes[3], packed_length);
      }))
    Fail("PackRuns faulted on %u bytes", n);
  source.CheckFence("PackRuns (source)");
  packed.CheckFence("PackRuns");
  if (fuzzing::FirstDifference(source.Bytes(), data.data(), n) >= 0)
    Fail("PackRuns changed its source");

  fuzzing::FencedSegment unpacked(n);
  unpacked.Fill(fuzzing::kGuard);
  uint16_t consumed = 0;
  if (fuzzing::Faults([&] {
        graphics::UnpackRuns(packed.Selector(), 0, unpacked.Selector(), 0, n, codes[0], codes[1],
                             codes[2], codes[3], consumed);
      }))
    Fail("UnpackRuns faulted on what PackRuns wrote");
  unpacked.CheckFence("UnpackRuns");
  long at = fuzzing::FirstDifference(unpacked.Bytes(), data.data(), n);
  if (at >= 0)
    Fail("round trip of %u bytes differs at %ld: %02x, was %02x", n, at, unpacked.Bytes()[at],
         data[at]);
  if (consumed != packed_length)
    Fail("PackRuns wrote %u bytes (low 16 bits), UnpackRuns consumed %u", packed_length, consumed);
  return 0;
}
