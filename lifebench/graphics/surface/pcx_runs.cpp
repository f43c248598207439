#include "lifebench/graphics/surface/pcx_runs.h"

#include <bit>

#include "lifebench/graphics/surface/flat_access.h"

namespace graphics {
namespace {

constexpr uint8_t kRunMark = 0xC0;
constexpr uint32_t kLongestRun = 0x3F;

// The bulk of PackPcxRuns where the whole source can be read and the target
// has room for the worst case (two bytes a source byte), through host
// pointers: a run's length comes from comparing 8 bytes at once, and each
// token is stored as two bytes, the second of which the next token
// overwrites when the first was a literal. It stops while more than 8 bytes past the longest run
// remain, so a next token always follows; returns how far it got.
uint32_t PackMost(uint16_t selector, uint32_t offset, uint32_t size, flat::ByteWriter& out) {
  constexpr uint32_t kMargin = kLongestRun + 9;
  if constexpr (std::endian::native != std::endian::little) return 0;
  if (size < kMargin || size > 0x7FFFFFFFu || !flat::CanRead(selector, offset, size)) return 0;
  uint32_t room = 0;
  uint8_t* to = out.Peek(2 * size, room);
  if (room < 2 * size) return 0;
  const uint8_t* from = machine::cpu::ReadRange(selector, offset, size);
  uint8_t* const start = to;
  uint32_t p = 0;
  while (p + kMargin <= size) {
    uint8_t v = from[p];
    uint64_t same = v * 0x0101010101010101ull;
    uint64_t differ = flat::detail::Load8(from + p) ^ same;
    uint32_t n = 0;
    while (differ == 0 && n < kLongestRun) {
      n += 8;
      differ = flat::detail::Load8(from + p + n) ^ same;
    }
    n += static_cast<uint32_t>(std::countr_zero(differ)) / 8;
    if (n > kLongestRun) n = kLongestRun;
    bool run = n > 1 || v >= kRunMark;
    to[0] = run ? static_cast<uint8_t>(kRunMark + n) : v;
    to[1] = v;
    to += 1 + run;
    p += n;
  }
  out.Advance(static_cast<uint32_t>(to - start));
  return p;
}

}  // namespace

// A run of equal bytes, at most 63 long, is a count token and the value; a
// single byte below C0h stands for itself.
void PackPcxRuns(uint16_t source_selector, uint32_t source_offset, uint16_t target_selector,
                 uint32_t target_offset, uint32_t source_end, uint16_t& length) {
  uint32_t size = source_end > source_offset ? source_end - source_offset : 0;
  flat::ByteRange in(source_selector, source_offset, size);
  flat::ByteWriter out(target_selector, target_offset);
  uint32_t p = PackMost(source_selector, source_offset, size, out);
  while (p < size) {
    uint8_t v = in[p];
    uint32_t n = 1;
    while (n < kLongestRun && p + n < size && in[p + n] == v) ++n;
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
    out.Fill(value, count < room ? count : room);
  }
  length = static_cast<uint16_t>(in.Consumed());
}

}  // namespace graphics
