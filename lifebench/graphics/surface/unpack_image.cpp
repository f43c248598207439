// UnpackImage: a stored run-length image decoded straight into the surface.
#include "lifebench/graphics/surface/run_length.h"
#include "lifebench/graphics/surface/surface.h"
#include "lifebench/machine/access/cpu.h"

namespace lifebench::graphics {
namespace {

constexpr uint32_t kCodesAt = 8;
constexpr uint32_t kTokensAt = 0x256;

}  // namespace

// The block carries its four codes at offsets 8 to 11 and its tokens from
// offset 598. Decoding stops when the target offset reaches a x b: an
// absolute offset in the surface's segment, not a count after BaseOffset.
void Surface::UnpackImage(uint16_t source_selector, uint32_t source_offset, uint16_t a,
                          uint16_t b) {
  uint8_t codes[4];
  for (uint32_t i = 0; i < 4; ++i)
    codes[i] = machine::cpu::Read8(source_selector, source_offset + kCodesAt + i);
  uint16_t consumed;
  UnpackRuns(source_selector, source_offset + kTokensAt, Selector, BaseOffset, uint32_t{a} * b,
             codes[0], codes[1], codes[2], codes[3], consumed);
}

}  // namespace lifebench::graphics
