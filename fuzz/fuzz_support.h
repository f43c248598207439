// What the fuzz targets share: one machine for the whole run, memory fenced
// by guard bytes on both sides of a selector's limit, and boards drawn on
// inside a margin of guard pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "lifebench/graphics/surface/surface.h"
#include "lifebench/machine/access/cpu.h"
#include "lifebench/machine/machine.h"

namespace lifebench::fuzzing {

// Chooses the guard byte fenced memory made from now on is filled with, from
// the input's bytes, so that a stray write of a value is hidden from few
// inputs, and a failing input still reproduces.
void ChooseGuard(const uint8_t* data, size_t size);
// Guard bytes on either side of a fenced segment, outside its limit.
inline constexpr uint32_t kFence = 256;
// Guard pixels on each side of a fenced board, inside its segment.
inline constexpr uint16_t kMargin = 8;
// Byte-granular limits reach 1 MB; fenced segments stay below.
inline constexpr uint32_t kLargestSegment = 1000000;

// The machine every target runs on, made on first use with the manual clock
// (no interrupt thread) and the adapter profile named by the environment
// variable LIFEBENCH_FUZZ_ADAPTER, else `adapter` of the first call.
machine::Machine& Pc(const char* adapter = "vbe2");

// Reports a broken property and aborts, so the fuzzer keeps the input.
[[noreturn]] void Fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A selector of `size` bytes (at least 1) over the middle of a larger block;
// the block's bytes before and after the selector's reach hold the guard byte
// chosen when it was made, so any write that gets past the limit check shows.
class FencedSegment {
 public:
  explicit FencedSegment(uint32_t size);
  ~FencedSegment();
  FencedSegment(const FencedSegment&) = delete;
  FencedSegment& operator=(const FencedSegment&) = delete;

  uint16_t Selector() const { return selector_; }
  uint32_t Size() const { return size_; }
  // The segment's bytes as the host holds them.
  uint8_t* Bytes() const { return bytes_; }
  // Its guard byte: the one chosen when the segment was made.
  uint8_t GuardByte() const { return guard_; }
  void Fill(uint8_t value);
  // Copies `data` to the start of the segment (at most Size bytes).
  void Load(const uint8_t* data, size_t count);
  // Fails unless every fence byte still holds the guard; `what` names the call.
  void CheckFence(const char* what) const;

 private:
  uint16_t block_ = 0;
  uint16_t selector_ = 0;
  uint8_t guard_;
  uint32_t size_;
  uint8_t* block_bytes_ = nullptr;
  uint8_t* bytes_ = nullptr;
};

// A width x height surface inside a fenced segment, with kMargin guard pixels
// on every side of it: row r, column c of the surface is byte
// (kMargin + r) x BytesPerRow + kMargin + c, BytesPerRow being width + 2 x kMargin.
// The surface borrows the memory (Done leaves it alone).
class FencedBoard {
 public:
  FencedBoard(uint16_t width, uint16_t height);
  FencedBoard(const FencedBoard&) = delete;
  FencedBoard& operator=(const FencedBoard&) = delete;

  graphics::Surface& Surface() { return surface_; }
  FencedSegment& Segment() { return segment_; }
  uint16_t Width() const { return width_; }
  uint16_t Height() const { return height_; }
  // Fails unless every byte of the segment outside the surface, and the fence,
  // still holds the guard.
  void CheckOutside(const char* what) const;

  // Width x height fitted to a segment below kLargestSegment; a size of 0
  // stays 0 (a board without pixels).
  static void Fit(uint16_t& width, uint16_t& height);

 private:
  uint16_t width_, height_;
  uint32_t stride_;
  FencedSegment segment_;
  graphics::Surface surface_;
};

}  // namespace lifebench::fuzzing

namespace lifebench::fuzzing {

// Reads a fuzz input from the front: fixed-size little-endian fields, then
// the rest as bytes. Fields past the end read as 0.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint16_t Word() {
    uint8_t low = Byte();
    return static_cast<uint16_t>(low | Byte() << 8);
  }
  int16_t Short() { return static_cast<int16_t>(Word()); }
  uint32_t Dword() {
    uint16_t low = Word();
    return low | uint32_t{Word()} << 16;
  }
  bool Empty() const { return at_ >= size_; }
  std::vector<uint8_t> Rest() {
    std::vector<uint8_t> rest(data_ + (at_ < size_ ? at_ : size_), data_ + size_);
    at_ = size_;
    return rest;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Runs `f`; true when it stopped with a protection fault.
template <class F>
bool Faults(F&& f) {
  try {
    f();
    return false;
  } catch (const machine::ProtectionFault&) {
    return true;
  }
}

// Reference decoders of the two run-length formats, over host bytes: `memory`
// stands for a whole segment and is written from `start` until `end`; a run
// that reaches past `end` is cut there. Reading past the stream, or writing
// past the memory, ends the decode as a fault would (everything before it
// stays written).
struct ModelDecode {
  uint32_t Consumed = 0;
  bool Faulted = false;
};
ModelDecode DecodeRuns(const std::vector<uint8_t>& stream, std::vector<uint8_t>& memory,
                       uint32_t start, uint32_t end, const uint8_t codes[4]);
ModelDecode DecodePcxRuns(const std::vector<uint8_t>& stream, std::vector<uint8_t>& memory,
                          uint32_t start, uint32_t end);

// A decoder under test: the stream from `source_offset` of `source` into
// target offsets first..end of `target`, setting `length` to the bytes it
// consumed.
using Decoder = std::function<void(uint16_t source, uint32_t source_offset, uint16_t target,
                                   uint32_t first, uint32_t end, uint16_t& length)>;
// Its reference over host bytes, as DecodeRuns and DecodePcxRuns.
using ModelDecoder =
    std::function<ModelDecode(const std::vector<uint8_t>& stream, std::vector<uint8_t>& memory,
                              uint32_t first, uint32_t end)>;

// Where a decoder's stream and target lie in their segments: the target
// starts `Lead` bytes in and is followed by `Tail` bytes before the limit (0:
// it ends at the limit); the stream starts `SourceOffset` bytes into its
// segment, which ends with the stream.
struct Placement {
  uint32_t Lead = 0;
  uint32_t Tail = 64;
  uint32_t SourceOffset = 0;
};
// Two bytes: the lead below 64 KB, then one that may end the target at the
// limit, move the target past 64 KB or put the stream there (across a 64 KB
// boundary, up to 512 KB in).
Placement ReadPlacement(Input& in);

// Runs `decode` over `stream` into a target of `target_size` bytes placed as
// `where` says, and fails unless it writes exactly what the model writes and
// only inside the target, leaves its source alone, faults where the model
// faults (a stream that ends too early stops with a fault, never a read past
// its segment) and consumes what the model consumes. `name` names the
// decoder in the report.
void CheckDecoder(const char* name, const std::vector<uint8_t>& stream, uint16_t target_size,
                  const Placement& where, const ModelDecoder& model, const Decoder& decode);

// An encoder under test: `count` bytes from offset 0 of `source` to offset 0
// of `target`, setting `length` to the bytes it wrote (low 16 bits).
using Encoder =
    std::function<void(uint16_t source, uint16_t target, uint32_t count, uint16_t& length)>;
// Its reference: the whole encoding of the bytes.
using ModelEncoder = std::function<std::vector<uint8_t>(const std::vector<uint8_t>& data)>;

// Encodes `data` into a fenced segment of `worst_case` bytes per input byte
// and decodes that back, and fails unless the encoder writes exactly the
// reference's bytes, nothing after them, and reports their count (low 16
// bits); neither faults or writes outside its target; the encoder leaves its
// source alone; the round trip gives back `data` byte for byte and the
// decoder consumes exactly what the encoder wrote. The names name the two in
// the report.
void CheckRoundTrip(const char* encoder_name, const char* decoder_name,
                    const std::vector<uint8_t>& data, uint32_t worst_case,
                    const ModelEncoder& model, const Encoder& encode, const Decoder& decode);

// Reference encoders of the two formats (runs capped at 65,535 units and the
// rest taken afresh).
std::vector<uint8_t> EncodeRuns(const std::vector<uint8_t>& data, const uint8_t codes[4]);
std::vector<uint8_t> EncodePcxRuns(const std::vector<uint8_t>& data);

// A round-trip input's data: mode 0 takes `bytes` as they stand; mode 1 reads
// them as (value, count) pairs and repeats each value count x `scale` + 1
// times, up to `longest` bytes.
std::vector<uint8_t> RoundTripData(uint8_t mode, std::vector<uint8_t> bytes, size_t scale,
                                   size_t longest);

// The reference PutSprite: the sprite block drawn at (x, y) into a copy of
// the surface's segment; false where the drawing faults (a row past the row
// table, a read past the block, a run past the segment: that run is not moved).
bool DrawSprite(const std::vector<uint8_t>& sprite, std::vector<uint8_t>& memory,
                const graphics::Surface& s, int16_t x, int16_t y);

// The first offset at which two byte ranges of equal length differ, -1 if none.
long FirstDifference(const uint8_t* a, const uint8_t* b, size_t count);

}  // namespace lifebench::fuzzing
