// UnpackPcxRuns over any token stream, into a target range inside a fenced
// segment, against the reference decoder.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "lifebench/graphics/surface/pcx_runs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::Input in(data, size);
  const uint16_t target_size = in.Word();
  const uint32_t lead = in.Byte() % 65u;
  fuzzing::CheckDecoder(
      "UnpackPcxRuns", in.Rest(), target_size, lead, fuzzing::DecodePcxRuns,
      [](uint16_t source, uint16_t target, uint32_t first, uint32_t end, uint16_t& length) {
        graphics::UnpackPcxRuns(source, 0, target, first, end, length);
      });
  return 0;
}
