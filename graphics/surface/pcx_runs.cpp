/*
 * Packs a byte range into count-and-value tokens and expands such a stream again. The length
 * reported is always that of the packed side: bytes written when packing, bytes consumed when
 * unpacking.
 */
#include "graphics/surface/pcx_runs.h"

#include "graphics/surface/flat_access.h"

namespace graphics {
namespace {

constexpr uint8_t kRunMark = 0xC0;
constexpr uint32_t kLongestRun = 0x3F;

}  // namespace

// A run of equal bytes, at most 63 long, is a count token and the value; a
// single byte below C0h stands for itself.
void PackPcxRuns(uint16_t source_selector, uint32_t source_offset, uint16_t target_selector,
                 uint32_t target_offset, uint32_t source_end, uint16_t& length) {
  uint32_t size = source_end > source_offset ? source_end - source_offset : 0;
  flat::ByteRange in(source_selector, source_offset, size);
  flat::ByteWriter out(target_selector, target_offset);
  uint32_t p = 0;
  while (p < size) {
    uint8_t v = in[p];
    uint32_t n = 1;
    while (n < kLongestRun && p + n < size && in[p + n] == v) ++n;
    // A lone byte of C0h or more would read back as a count, so it goes out as a run of one: C5h
    // becomes C1h C5h.
    if (n > 1 || v >= kRunMark) out.Put(static_cast<uint8_t>(kRunMark + n));
    out.Put(v);
    p += n;
  }
  length = static_cast<uint16_t>(out.Written());
}

void UnpackPcxRuns(uint16_t source_selector, uint32_t source_offset, uint16_t target_selector,
                   uint32_t target_offset, uint32_t target_end, uint16_t& length) {
  flat::ByteReader in(source_selector, source_offset);
  flat::ByteWriter out(target_selector, target_offset);
  uint32_t size = target_end > target_offset ? target_end - target_offset : 0;
  while (out.Written() < size) {
    uint32_t room = size - out.Written();
    uint8_t b = in.Next();
    if (b < kRunMark) {
      out.Put(b);
      continue;
    }
    uint32_t count = b & kLongestRun;
    uint8_t value = in.Next();
    // A run reaching past the target's end is cut to the room left: with 2 bytes free, C5h 07h
    // stores two bytes, yet both token bytes count as consumed.
    out.Fill(value, count < room ? count : room);
  }
  length = static_cast<uint16_t>(in.Consumed());
}

}  // namespace graphics
