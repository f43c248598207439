// UnpackRuns over any token stream and codes, into a target range inside a
// fenced segment, against the reference decoder.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "lifebench/graphics/surface/run_length.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::Input in(data, size);
  uint8_t codes[4];
  for (uint8_t& c : codes) c = in.Byte();
  const uint16_t target_size = in.Word();
  const uint32_t lead = in.Byte() % 65u;
  fuzzing::CheckDecoder(
      "UnpackRuns", in.Rest(), target_size, lead,
      [&](const std::vector<uint8_t>& stream, std::vector<uint8_t>& memory, uint32_t first,
          uint32_t end) { return fuzzing::DecodeRuns(stream, memory, first, end, codes); },
      [&](uint16_t source, uint16_t target, uint32_t first, uint32_t end, uint16_t& length) {
        graphics::UnpackRuns(source, 0, target, first, end, codes[0], codes[1], codes[2], codes[3],
                             length);
      });
  return 0;
}
