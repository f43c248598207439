// PackRuns with four different codes writes exactly the reference encoding
// and nothing after it, UnpackRuns gives back the input byte for byte from
// it, the decoder consumes exactly the bytes the encoder wrote (the two
// Lengths agree), and neither writes outside its target.
//
// Input: mode byte, four codes, then the data. Mode 0 takes the data as it
// stands; mode 1 reads it as (value, count) pairs and repeats each value
// count x 300 + 1 times, to reach the long runs that tokens split.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "lifebench/graphics/surface/run_length.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  lifebench::fuzzing::ChooseGuard(input, size);
  lifebench::fuzzing::Input in(input, size);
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
  const std::vector<uint8_t> data = lifebench::fuzzing::RoundTripData(mode, in.Rest(), 300, 300000);
  if (data.empty()) return 0;
  // A literal equal to a code takes three bytes: the most any input needs.
  lifebench::fuzzing::CheckRoundTrip(
      "PackRuns", "UnpackRuns", data, 3,
      [&](const std::vector<uint8_t>& bytes) {
        return lifebench::fuzzing::EncodeRuns(bytes, codes);
      },
      [&](uint16_t source, uint16_t target, uint32_t count, uint16_t& length) {
        lifebench::graphics::PackRuns(source, 0, target, 0, count, codes[0], codes[1], codes[2],
                                      codes[3], length);
      },
      [&](uint16_t source, uint32_t source_offset, uint16_t target, uint32_t first, uint32_t end,
          uint16_t& length) {
        lifebench::graphics::UnpackRuns(source, source_offset, target, first, end, codes[0],
                                        codes[1], codes[2], codes[3], length);
      });
  return 0;
}
