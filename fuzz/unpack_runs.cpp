// UnpackRuns over any token stream and codes, from anywhere in its segment
// into a target range anywhere inside a fenced segment (up to its limit),
// against the reference decoder.
//
// Input: four codes, the target size (16-bit), the placement (two bytes, see
// ReadPlacement), then the stream.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "lifebench/graphics/surface/run_length.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lifebench::fuzzing::ChooseGuard(data, size);
  lifebench::fuzzing::Input in(data, size);
  uint8_t codes[4];
  for (uint8_t& c : codes) c = in.Byte();
  const uint16_t target_size = in.Word();
  const lifebench::fuzzing::Placement where = lifebench::fuzzing::ReadPlacement(in);
  lifebench::fuzzing::CheckDecoder(
      "UnpackRuns", in.Rest(), target_size, where,
      [&](const std::vector<uint8_t>& stream, std::vector<uint8_t>& memory, uint32_t first,
          uint32_t end) {
        return lifebench::fuzzing::DecodeRuns(stream, memory, first, end, codes);
      },
      [&](uint16_t source, uint32_t source_offset, uint16_t target, uint32_t first, uint32_t end,
          uint16_t& length) {
        lifebench::graphics::UnpackRuns(source, source_offset, target, first, end, codes[0],
                                        codes[1], codes[2], codes[3], length);
      });
  return 0;
}
