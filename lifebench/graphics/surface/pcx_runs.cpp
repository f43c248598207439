#include "lifebench/graphics/surface/pcx_runs.h"

#include <algorithm>

#include "lifebench/formats/pcx_tokens.h"
#include "lifebench/graphics/surface/flat_access.h"

namespace lifebench::graphics {
namespace {

using formats::kPcxLongestRun;
using formats::kPcxRunMark;

// Token by token through checked stores, for a source or a target that a
// limit cuts short: a run is read up to the first byte the source selector
// does not reach, which faults before that token is stored, and a token
// stored past the target's limit faults after the bytes before it.
void PackAtLimits(uint16_t source_selector, uint32_t source_offset, uint32_t size,
                  flat::ByteWriter& out) {
  uint32_t readable = std::min(size, flat::ReadableBytes(source_selector, source_offset));
  const uint8_t* from =
      readable != 0 ? machine::cpu::ReadRange(source_selector, source_offset, readable) : nullptr;
  for (uint32_t p = 0; p < size;) {
    if (p >= readable) machine::cpu::Fault(source_selector, source_offset + p);
    uint32_t n = formats::PcxRunLength(from + p, readable - p);
    if (n < kPcxLongestRun && p + n < size && p + n >= readable)
      machine::cpu::Fault(source_selector, source_offset + p + n);
    uint8_t token[2];
    uint32_t token_size = formats::PcxToken(from[p], n, token);
    for (uint32_t i = 0; i < token_size; ++i) out.Put(token[i]);
    p += n;
  }
}

}  // namespace

// Where the whole source can be read and the target has room for the worst
// case (two bytes a source byte), the runs are packed straight between host
// pointers.
void PackPcxRuns(uint16_t source_selector, uint32_t source_offset, uint16_t target_selector,
                 uint32_t target_offset, uint32_t source_end, uint16_t& length) {
  uint32_t size = source_end > source_offset ? source_end - source_offset : 0;
  flat::ByteWriter out(target_selector, target_offset);
  uint32_t room = 0;
  uint8_t* to = size <= 0x7FFFFFFFu ? out.Peek(2 * size, room) : nullptr;
  if (size != 0 && room >= 2 * uint64_t{size} &&
      flat::CanRead(source_selector, source_offset, size)) {
    const uint8_t* from = machine::cpu::ReadRange(source_selector, source_offset, size);
    out.Advance(static_cast<uint32_t>(formats::PackPcxTokens(from, size, to)));
  } else {
    PackAtLimits(source_selector, source_offset, size, out);
  }
  length = static_cast<uint16_t>(out.Done());
}

void UnpackPcxRuns(uint16_t source_selector, uint32_t source_offset, uint16_t target_selector,
                   uint32_t target_offset, uint32_t target_end, uint16_t& length) {
  flat::DecodeRuns(source_selector, source_offset, target_selector, target_offset, target_end,
                   length, [](flat::ByteReader& in, flat::ByteWriter& out, uint32_t room) {
                     uint8_t b = in.Next();
                     if (b < kPcxRunMark) return out.Put(b);
                     uint32_t count = b & kPcxLongestRun;
                     uint8_t value = in.Next();
                     out.Fill(value, count < room ? count : room);
                   });
}

}  // namespace lifebench::graphics
