// Checked access to flat memory for the surface operations: row lookups that
// never leave the row table, segment-limit probes that let a routine check a
// whole range once and then move it with memcpy or memset, and byte streams
// through a selector for the run-length codecs.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

#include "lifebench/graphics/surface/surface.h"
#include "lifebench/graphics/surface/wide_fill.h"
#include "lifebench/machine/access/cpu.h"

namespace lifebench::graphics::flat {

// Offset of row y's first pixel. The row table has 1200 entries; a row past it
// has no address, so reaching for one faults like an access past a limit.
inline uint32_t RowStart(const Surface& s, uint32_t y) {
  if (y >= kMaxRows) [[unlikely]]
    machine::cpu::Fault(s.Selector, s.BaseOffset);
  return s.BaseOffset + s.RowOffset[y];
}

using machine::cpu::ReadableBytes;
using machine::cpu::WritableBytes;

// Fills the first `rows` entries of the row table for rows `step` bytes apart.
inline void FillRowOffsets(Surface& s, uint32_t step, int rows = kMaxRows) {
  s.RowOffset[0] = 0;
  for (int i = 1; i < rows; ++i) s.RowOffset[i] = s.RowOffset[i - 1] + step;
}

// All of a segment that can be read (or written), from offset 0.
inline std::span<const uint8_t> Readable(uint16_t selector) {
  return machine::cpu::ReadSpan(selector, 0, ReadableBytes(selector, 0));
}
inline std::span<uint8_t> Writable(uint16_t selector) {
  return machine::cpu::WriteSpan(selector, 0, WritableBytes(selector, 0));
}
inline bool CanRead(uint16_t selector, uint32_t offset, uint64_t count) {
  return count <= ReadableBytes(selector, offset);
}
inline bool CanWrite(uint16_t selector, uint32_t offset, uint64_t count) {
  return count <= WritableBytes(selector, offset);
}

inline bool Disjoint(const uint8_t* a, const uint8_t* b, uint64_t count) {
  return a + count <= b || b + count <= a;
}

// Copies `count` bytes between ranges that do not overlap. The host's
// forward copies slow down more than tenfold when the target lies a little
// past the source modulo 4 KB (an image block's 4-byte header puts it there):
// each load then seems to depend on a store just made. Measured here, this
// hits the C library's string-instruction path, taken from about 2 KB up to
// about 512 KB, at distances of 1 to 31 bytes. Such a copy goes in 2 KB
// pieces, which the library moves with vector loads and stores instead; they
// are memmove calls because the compiler expands a memcpy of bounded size
// into a string instruction of its own.
inline void CopyBytes(uint8_t* target, const uint8_t* source, uint32_t count) {
  constexpr uintptr_t kPage = 4096, kNear = 64;
  constexpr uint32_t kPiece = 2048, kLarge = 512 * 1024;
  uintptr_t ahead =
      (reinterpret_cast<uintptr_t>(target) - reinterpret_cast<uintptr_t>(source)) & (kPage - 1);
  if (ahead == 0 || ahead >= kNear || count <= kPiece || count >= kLarge) {
    std::memcpy(target, source, count);
    return;
  }
  for (uint32_t done = 0; done < count; done += kPiece)
    std::memmove(target + done, source + done, count - done < kPiece ? count - done : kPiece);
}

// An upward string move in `Unit`-byte steps, then the odd bytes singly. It
// gives memmove's bytes unless the target starts inside the source; there
// each unit is read before it is stored, so the moved pattern repeats.
template <unsigned Unit>
void MoveUpward(uint8_t* target, const uint8_t* source, uint32_t count) {
  if (target + count <= source || target >= source + count) {
    CopyBytes(target, source, count);
    return;
  }
  if (target <= source) {
    std::memmove(target, source, count);
    return;
  }
  uint32_t i = 0;
  for (; i + Unit <= count; i += Unit) {
    uint8_t unit[Unit];
    std::memcpy(unit, source + i, Unit);
    std::memcpy(target + i, unit, Unit);
  }
  for (; i < count; ++i) target[i] = source[i];
}

// Single-byte stores through one selector with its limit read once: the
// checks of cpu::Write8, without reading the segment table again after every
// store (a byte store may alias anything, so the compiler would). For the
// per-pixel walks of lines.
class PixelWriter {
 public:
  explicit PixelWriter(uint16_t selector) : selector_(selector), segment_(Writable(selector)) {}

  void Write8(uint32_t offset, uint8_t value) const {
    if (offset >= segment_.size()) [[unlikely]]
      machine::cpu::Fault(selector_, offset);
    segment_.data()[offset] = value;
  }
  // True when every offset first, first + step, ... (count of them, rising)
  // can be written; the stores may then go through WriteHost() unchecked.
  bool CanWriteEvery(uint32_t first, uint32_t step, uint32_t count) const {
    return count == 0 || uint64_t{first} + uint64_t{step} * (count - 1) < segment_.size();
  }
  // Where stores go: for a segment in the VGA window, the bank shown for writing.
  uint8_t* WriteHost() const { return segment_.data(); }

 private:
  uint16_t selector_;
  std::span<uint8_t> segment_;
};

// FillFlat and CopyFlat for one span: the same checks before anything is
// stored, and the same bytes. Spans of up to 64 bytes, which small figures
// are made of, are stored inline with overlapping 8- and 16-byte units
// instead of a call of memset or memmove; a longer fill goes to
// FillLongSpan's 64-byte units, a longer copy to memmove.
namespace detail {
inline void Store8(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }
inline uint64_t Load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
// 16 bytes, one unaligned SSE load or store.
typedef uint8_t Unit16 __attribute__((vector_size(16)));
inline void Store16(uint8_t* p, Unit16 v) { std::memcpy(p, &v, 16); }
inline Unit16 Load16(const uint8_t* p) {
  Unit16 v;
  std::memcpy(&v, p, 16);
  return v;
}
}  // namespace detail

// Stores 1 to 64 bytes of `value` inline with overlapping 4-, 8- and
// 16-byte units.
inline void FillShort(uint8_t* p, uint32_t count, uint8_t value) {
  uint64_t v = value * 0x0101010101010101ull;
  if (count >= 16) {
    detail::Unit16 unit = detail::Unit16{} + value;
    // Units from each end inward; a span of 33 to 64 bytes takes two more.
    detail::Store16(p, unit);
    detail::Store16(p + count - 16, unit);
    if (count > 32) {
      detail::Store16(p + 16, unit);
      detail::Store16(p + count - 32, unit);
    }
  } else if (count >= 8) {
    detail::Store8(p, v);
    detail::Store8(p + count - 8, v);
  } else if (count >= 4) {
    auto v4 = static_cast<uint32_t>(v);
    std::memcpy(p, &v4, 4);
    std::memcpy(p + count - 4, &v4, 4);
  } else {
    p[0] = value;
    p[count / 2] = value;
    p[count - 1] = value;
  }
}

// FillSpan once a stop carried from the interrupt thread waits: WriteRange
// takes it. Out of line, so FillSpan keeps nothing live across a call and
// saves no registers.
[[gnu::noinline, gnu::cold]] inline void FillSpanAfterStop(uint16_t selector, uint32_t offset,
                                                           uint32_t count, uint8_t value) {
  FillShort(machine::cpu::WriteRange(selector, offset, count), count, value);
}

// Spans of up to 64 bytes are stored inline; longer ones go out of line, so
// that the caller saves no registers for them: to FillLongSpan's units up to
// 512 bytes, which beat memset there, to memset above.
inline void FillSpan(uint16_t selector, uint32_t offset, uint32_t count, uint8_t value) {
  if (count > 512) return FillHugeSpan(selector, offset, count, value);
  if (count > 64) return FillLongSpan(selector, offset, count, value);
  if (count == 0) return;
  if (machine::cpu::StopWaiting()) [[unlikely]]
    return FillSpanAfterStop(selector, offset, count, value);
  FillShort(machine::cpu::WriteRangeOnceStopChecked(selector, offset, count), count, value);
}

// Copies of `count` bytes inline, every byte loaded before one is stored:
// the bytes memmove gives, with overlapping units. A loop over rows of one
// width picks one of them for all its rows.
//
// 1 to 3 bytes: the first, the middle and the last.
inline void CopyUnder4(uint8_t* to, const uint8_t* from, uint32_t count) {
  uint8_t a = from[0], b = from[count / 2], c = from[count - 1];
  to[0] = a;
  to[count / 2] = b;
  to[count - 1] = c;
}
// One to two units' worth (2 to 3 bytes for a 16-bit unit, 16 to 32 for a
// 16-byte one): a unit at the head and one at the tail.
template <class Unit>
inline void CopyHeadTail(uint8_t* to, const uint8_t* from, uint32_t count) {
  Unit head, tail;
  std::memcpy(&head, from, sizeof(Unit));
  std::memcpy(&tail, from + count - sizeof(Unit), sizeof(Unit));
  std::memcpy(to, &head, sizeof(Unit));
  std::memcpy(to + count - sizeof(Unit), &tail, sizeof(Unit));
}
// 33 to 64 bytes: two 16-byte units from each end.
inline void Copy33To64(uint8_t* to, const uint8_t* from, uint32_t count) {
  detail::Unit16 a = detail::Load16(from), b = detail::Load16(from + 16),
                 c = detail::Load16(from + count - 32), d = detail::Load16(from + count - 16);
  detail::Store16(to, a);
  detail::Store16(to + 16, b);
  detail::Store16(to + count - 32, c);
  detail::Store16(to + count - 16, d);
}

// Copies 1 to 64 bytes inline as the copies above do.
inline void CopyShort(uint8_t* to, const uint8_t* from, uint32_t count) {
  if (count > 32)
    Copy33To64(to, from, count);
  else if (count >= 16)
    CopyHeadTail<detail::Unit16>(to, from, count);
  else if (count >= 8)
    CopyHeadTail<uint64_t>(to, from, count);
  else if (count >= 4)
    CopyHeadTail<uint32_t>(to, from, count);
  else
    CopyUnder4(to, from, count);
}

// Calls `copy_rows` with the inline copy of rows of `width` bytes, 1 to
// 64, chosen once for all the rows.
template <class CopyRows>
[[gnu::always_inline]] inline uint32_t WithNarrowCopy(uint32_t width, CopyRows copy_rows) {
  if (width == 1) return copy_rows([](uint8_t* to, const uint8_t* from, uint32_t) { *to = *from; });
  if (width < 4) return copy_rows(CopyHeadTail<uint16_t>);
  if (width < 8) return copy_rows(CopyHeadTail<uint32_t>);
  if (width < 16) return copy_rows(CopyHeadTail<uint64_t>);
  if (width <= 32) return copy_rows(CopyHeadTail<detail::Unit16>);
  return copy_rows(Copy33To64);
}

// CopyFlat's bytes for one span already checked: a short copy gives memmove's
// bytes; a long one, and a target that starts inside its source, move in
// CopyFlat's double words, whose units repeat the pattern.
inline void CopyChecked(uint8_t* to, const uint8_t* from, uint32_t count) {
  if (count > 64 || (to > from && to < from + count)) {
    MoveUpward<4>(to, from, count);
    return;
  }
  CopyShort(to, from, count);
}

inline void CopySpan(uint16_t source_selector, uint32_t source_offset, uint16_t target_selector,
                     uint32_t target_offset, uint32_t count) {
  if (count == 0) return;
  const uint8_t* from = machine::cpu::ReadRange(source_selector, source_offset, count);
  uint8_t* to = machine::cpu::WriteRange(target_selector, target_offset, count);
  CopyChecked(to, from, count);
}

// Moves `count` bytes between two selectors in 16-bit units; both ranges are
// checked before anything moves.
inline void MoveWords(uint16_t source_selector, uint32_t source_offset, uint16_t target_selector,
                      uint32_t target_offset, uint32_t count) {
  if (count == 0) return;
  const uint8_t* source = machine::cpu::ReadRange(source_selector, source_offset, count);
  uint8_t* target = machine::cpu::WriteRange(target_selector, target_offset, count);
  MoveUpward<2>(target, source, count);
}

// Random access to `count` bytes from `offset`. An index the selector does
// not reach faults at its offset.
class ByteRange {
 public:
  ByteRange(uint16_t selector, uint32_t offset, uint32_t count)
      : selector_(selector), offset_(offset) {
    uint32_t readable = ReadableBytes(selector, offset);
    readable_ = count < readable ? count : readable;
    if (readable_ != 0) host_ = machine::cpu::ReadRange(selector, offset, readable_);
  }

  uint8_t operator[](uint32_t i) const {
    if (i >= readable_) [[unlikely]]
      machine::cpu::Fault(selector_, offset_ + i);
    return host_[i];
  }
  uint16_t Word(uint32_t i) const {
    uint8_t low = (*this)[i];
    return static_cast<uint16_t>(low | (*this)[i + 1] << 8);
  }

 private:
  uint16_t selector_;
  uint32_t offset_;
  uint32_t readable_;
  const uint8_t* host_ = nullptr;
};

// Bytes read (Byte = const uint8_t) or written (Byte = uint8_t) upward
// through a selector. The limit is probed once; an access past it faults at
// its offset, so a stream that ends early never reaches host memory outside
// the segment, and a store past the limit writes everything before it first.
template <class Byte>
class ByteStream {
 public:
  static constexpr bool kWrites = !std::is_const_v<Byte>;

  ByteStream(uint16_t selector, uint32_t offset)
      : selector_(selector), start_(offset), offset_(offset) {
    if constexpr (kWrites) {
      left_ = WritableBytes(selector, offset);
      if (left_ != 0) host_ = machine::cpu::WriteRange(selector, offset, left_);
    } else {
      left_ = ReadableBytes(selector, offset);
      if (left_ != 0) host_ = machine::cpu::ReadRange(selector, offset, left_);
    }
  }

  uint8_t Next() requires(!kWrites) { return *Step(); }
  uint16_t NextWord() requires(!kWrites) {
    uint8_t low = Next();
    return static_cast<uint16_t>(low | Next() << 8);
  }

  void Put(uint8_t value) requires kWrites { *Step() = value; }
  // `count` copies of value.
  void Fill(uint8_t value, uint32_t count) requires kWrites {
    uint32_t now = Room(count);
    if (now != 0) std::memset(host_, value, now);
    Advance(now);
    if (now < count) machine::cpu::Fault(selector_, offset_);
  }
  // The two bytes low, high repeated over `count` bytes (cut after any byte).
  void FillWords(uint8_t low, uint8_t high, uint32_t count) requires kWrites {
    if (low == high) return Fill(low, count);
    uint32_t now = Room(count);
    uint32_t i = 0;
    uint16_t pair = static_cast<uint16_t>(low | high << 8);
    for (; i + 2 <= now; i += 2) std::memcpy(host_ + i, &pair, 2);
    if (i < now) host_[i] = low;
    Advance(now);
    if (now < count) machine::cpu::Fault(selector_, offset_);
  }
  // Where up to `wanted` bytes can be stored without a fault.
  Byte* Peek(uint32_t wanted, uint32_t& available) const requires kWrites {
    available = Room(wanted);
    return host_;
  }

  // Passes `count` bytes already read or written by a checked move.
  void Advance(uint32_t count) {
    host_ += count;
    left_ -= count;
    offset_ += count;
  }
  // Bytes read or written so far.
  uint32_t Done() const { return offset_ - start_; }
  uint16_t Selector() const { return selector_; }
  uint32_t Offset() const { return offset_; }

 private:
  Byte* Step() {
    if (left_ == 0) [[unlikely]]
      machine::cpu::Fault(selector_, offset_);
    --left_;
    ++offset_;
    return host_++;
  }
  uint32_t Room(uint32_t wanted) const { return wanted < left_ ? wanted : left_; }

  uint16_t selector_;
  uint32_t start_;
  uint32_t offset_;
  uint32_t left_;
  Byte* host_ = nullptr;
};

using ByteReader = ByteStream<const uint8_t>;
using ByteWriter = ByteStream<uint8_t>;

// Decodes a run-length stream at source into target up to target_end:
// `token(in, out, room)` takes one token and writes at most `room` bytes, so
// a run reaching past the end is cut there. `length` gets the bytes read.
template <class Token>
void DecodeRuns(uint16_t source_selector, uint32_t source_offset, uint16_t target_selector,
                uint32_t target_offset, uint32_t target_end, uint16_t& length, Token token) {
  ByteReader in(source_selector, source_offset);
  ByteWriter out(target_selector, target_offset);
  uint32_t size = target_end > target_offset ? target_end - target_offset : 0;
  while (out.Done() < size) token(in, out, size - out.Done());
  length = static_cast<uint16_t>(in.Done());
}

}  // namespace lifebench::graphics::flat
