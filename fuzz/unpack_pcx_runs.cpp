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
  fuzzing::ChooseGuard(data, size);
  fuzzing::Input in(data, size);
  const uint16_t target_size = in.Word();
  const fuzzing::Placement where = fuzzing::ReadPlacement(in);
  fuzzing::CheckDecoder("UnpackPcxRuns", in.Rest(), target_size, where, fuzzing::DecodePcxRuns,
                        [](uint16_t source, uint32_t source_offset, uint16_t target, uint32_t first,
                           uint32_t end, uint16_t& length) {
                          graphics::UnpackPcxRuns(source, source_offset, target, first, end,
                                                  length);
                        });
  return 0;
}
