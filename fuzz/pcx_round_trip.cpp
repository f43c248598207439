// PackPcxRuns writes exactly the reference encoding and nothing after it,
// UnpackPcxRuns gives back the input byte for byte from it, the decoder
// consumes exactly the bytes the encoder wrote (the two Lengths agree), and
// neither writes outside its target.
//
// Input: mode byte, then the data. Mode 0 takes the data as it stands; mode 1
// reads it as (value, count) pairs and repeats each value count + 1 times.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "lifebench/graphics/surface/pcx_runs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  lifebench::fuzzing::ChooseGuard(input, size);
  lifebench::fuzzing::Input in(input, size);
  const uint8_t mode = in.Byte();
  // Twice the longest still fits in a fenced segment.
  const std::vector<uint8_t> data = lifebench::fuzzing::RoundTripData(mode, in.Rest(), 1, 400000);
  if (data.empty()) return 0;
  // A byte of C0h or more on its own takes two bytes: the most any input needs.
  lifebench::fuzzing::CheckRoundTrip(
      "PackPcxRuns", "UnpackPcxRuns", data, 2, lifebench::fuzzing::EncodePcxRuns,
      [](uint16_t source, uint16_t target, uint32_t count, uint16_t& length) {
        lifebench::graphics::PackPcxRuns(source, 0, target, 0, count, length);
      },
      [](uint16_t source, uint32_t source_offset, uint16_t target, uint32_t first, uint32_t end,
         uint16_t& length) {
        lifebench::graphics::UnpackPcxRuns(source, source_offset, target, first, end, length);
      });
  return 0;
}
