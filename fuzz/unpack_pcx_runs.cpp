// UnpackPcxRuns over any token stream, from anywhere in its segment into a
// target range anywhere inside a fenced segment (up to its limit), against
// the reference decoder.
//
// Input: the target size (16-bit), the placement (two bytes, see
// ReadPlacement), then the stream.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "lifebench/graphics/surface/pcx_runs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lifebench::fuzzing::ChooseGuard(data, size);
  lifebench::fuzzing::Input in(data, size);
  const uint16_t target_size = in.Word();
  const lifebench::fuzzing::Placement where = lifebench::fuzzing::ReadPlacement(in);
  lifebench::fuzzing::CheckDecoder(
      "UnpackPcxRuns", in.Rest(), target_size, where, lifebench::fuzzing::DecodePcxRuns,
      [](uint16_t source, uint32_t source_offset, uint16_t target, uint32_t first, uint32_t end,
         uint16_t& length) {
        lifebench::graphics::UnpackPcxRuns(source, source_offset, target, first, end, length);
      });
  return 0;
}
