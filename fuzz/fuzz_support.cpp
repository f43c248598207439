/*
 * Supplies the fuzz targets with one shared emulated machine, memory that shows stray writes, and
 * plain reference models to hold decoders, encoders and sprite drawing against. A segment takes
 * the guard byte in force when it is made and surrounds itself with fences of it; a board adds
 * margins inside the segment. ChooseGuard therefore has to run before the segments it is meant
 * for. The checks at the end run the code under test and a model on the same bytes and compare
 * faults, memory and lengths. A mismatch ends in Fail, which aborts the process.
 */
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lifebench/machine/access/cpu.h"
#include "lifebench/machine/devices/interrupts.h"
#include "lifebench/machine/video/adapter_profile.h"
#include "lifebench/pmode/flat_memory.h"
#include "lifebench/rtl/runtime.h"

namespace lifebench::fuzzing {

namespace {

// Each segment keeps its own copy, so a later change does not upset the checks of segments already
// made.
uint8_t g_guard = 0xEE;

// True when all `count` bytes hold `guard`: the first does, and each equals
// the one after it.
bool AllGuard(const uint8_t* bytes, size_t count, uint8_t guard) {
  // Comparing the range with itself shifted by one finds any change of value: for EE EE 41 it sets
  // EE EE against EE 41. The count is tested first, as an empty range has no first byte to read.
  return count == 0 || (bytes[0] == guard && std::memcmp(bytes, bytes + 1, count - 1) == 0);
}

}  // namespace

// A stray write that happens to equal the guard goes unseen, so the guard varies between inputs,
// yet the same input gets the same one and a failure can be repeated.
void ChooseGuard(const uint8_t* data, size_t size) {
  // FNV-1a over the input: any of the 256 values, spread over inputs.
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  // Folds the four hash bytes into one. An empty input leaves 0x811C9DC5, which gives 81 ^ 1C ^ 9D
  // ^ C5 = C5.
  g_guard = static_cast<uint8_t>(hash ^ hash >> 8 ^ hash >> 16 ^ hash >> 24);
}

// The machine is built once, so the adapter argument counts on the first call alone, and the
// environment variable overrides it even then.
machine::Machine& Pc(const char* adapter) {
  static machine::Machine* pc = [adapter] {
    const char* chosen = std::getenv("LIFEBENCH_FUZZ_ADAPTER");
    if (chosen == nullptr) chosen = adapter;
    const machine::video::AdapterProfile* profile = machine::video::FindAdapterProfile(chosen);
    if (profile == nullptr) Fail("no adapter profile %s", chosen);
    machine::MachineConfig config;
    config.Video.Profile = *profile;
    auto* m = new machine::Machine(config);
    new rtl::RuntimeSystem(*m);  // lives as long as the machine: the whole run
    m->Interrupts().UseManualClock();
    return m;
  }();
  return *pc;
}

void Fail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::fputs("fuzz check failed: ", stderr);
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
  va_end(args);
  // Callers depend on this not returning: Pc, for one, uses the profile pointer straight after its
  // null check.
  std::abort();
}

// A size of 0 becomes 1, since the limit set below is size - 1 and would wrap round.
FencedSegment::FencedSegment(uint32_t size) : guard_(g_guard), size_(size == 0 ? 1 : size) {
  machine::Machine& pc = Pc();
  if (size_ > kLargestSegment) Fail("segment of %u bytes is too large", size_);
  // One block holds fence, segment and fence; block_ covers the whole of it.
  pmode::AllocFlat(block_, size_ + 2 * kFence);
  if (block_ == 0) Fail("no memory for a segment of %u bytes", size_);
  selector_ = pc.Descriptors().Allocate(1);
  if (selector_ == 0) Fail("no descriptor left");
  // The second selector starts just past the front fence, so offset 0 for the code under test is
  // the segment's first byte.
  uint32_t base = pc.Descriptors().Base(block_) + kFence;
  pc.Descriptors().SetBase(selector_, base);
  pc.Descriptors().SetByteLimit(selector_, size_ - 1);
  // The host pointer is taken through block_, because selector_ does not reach the fences.
  block_bytes_ = machine::cpu::WriteRange(block_, 0, size_ + 2 * kFence);
  bytes_ = block_bytes_ + kFence;
  std::memset(block_bytes_, guard_, size_ + 2 * kFence);
}

FencedSegment::~FencedSegment() {
  // The selector into the block goes before the block itself.
  Pc().Descriptors().Free(selector_);
  pmode::FreeFlat(block_);
}

void FencedSegment::Fill(uint8_t value) { std::memset(bytes_, value, size_); }

void FencedSegment::Load(const uint8_t* data, size_t count) {
  // Longer data is cut to the segment; shorter data leaves the rest as it was.
  if (count > size_) count = size_;
  if (count != 0) std::memcpy(bytes_, data, count);
}

void FencedSegment::CheckFence(const char* what) const {
  if (AllGuard(block_bytes_, kFence, guard_) && AllGuard(bytes_ + size_, kFence, guard_)) return;
  for (uint32_t i = 0; i < kFence; ++i) {
    // Counts back from the segment's start: the last fence byte, i = kFence - 1, is 1 byte before
    // it.
    if (block_bytes_[i] != guard_) Fail("%s wrote %u bytes before its segment", what, kFence - i);
    if (bytes_[size_ + i] != guard_) Fail("%s wrote at offset %u past its limit", what, size_ + i);
  }
}

// Lowers the height, and leaves the width alone, until the board with its margins fits the largest
// segment. Call it before making a board from sizes read from an input.
void FencedBoard::Fit(uint16_t& width, uint16_t& height) {
  if (height > graphics::kMaxRows) height = graphics::kMaxRows;
  uint32_t stride = width + 2u * kMargin;
  uint32_t rows = kLargestSegment / stride;
  if (height + 2u * kMargin > rows) height = static_cast<uint16_t>(rows - 2 * kMargin);
}

FencedBoard::FencedBoard(uint16_t width, uint16_t height)
    : width_(width),
      height_(height),
      stride_(width + 2u * kMargin),
      segment_(stride_ * (height + 2u * kMargin)) {
  // Keeps MaxX and MaxY within 16 signed bits and the row loop within RowOffset.
  if (height > graphics::kMaxRows || width > 32767)
    Fail("board %u x %u out of range", width, height);
  segment_.Fill(segment_.GuardByte());
  graphics::Surface& s = surface_;
  s.MemoryKind = graphics::kBorrowedMemory;
  s.Selector = segment_.Selector();
  s.BytesPerRow = static_cast<uint16_t>(stride_);
  s.Height = static_cast<uint16_t>(height + 2 * kMargin);
  // An empty board gets MaxX or MaxY of -1, so no coordinate from 0 up lies on it.
  s.MaxX = static_cast<int16_t>(width - 1);
  s.MaxY = static_cast<int16_t>(height - 1);
  for (uint32_t r = 0; r < height; ++r) s.RowOffset[r] = r * stride_;
  // Skips the top margin rows and the left margin, so pixel (x, y) lies at BaseOffset + y *
  // stride_ + x.
  s.BaseOffset = kMargin * stride_ + kMargin;
  for (uint32_t r = 0; r < height; ++r)
    std::memset(segment_.Bytes() + s.BaseOffset + r * stride_, 0, width);
}

// The margins belong to the segment, so a write there passes the selector's limit and leaves the
// fence whole; this looks at the margins too.
void FencedBoard::CheckOutside(const char* what) const {
  segment_.CheckFence(what);
  const uint8_t* bytes = segment_.Bytes();
  const uint8_t guard = segment_.GuardByte();
  auto check = [&](uint32_t from, uint32_t to) {
    if (AllGuard(bytes + from, to - from, guard)) return;
    for (uint32_t off = from; off < to; ++off) {
      if (bytes[off] == guard) continue;
      // Taking off the margin makes writes above or to the left show as negative coordinates.
      long row = static_cast<long>(off / stride_) - kMargin;
      long column = static_cast<long>(off % stride_) - kMargin;
      Fail("%s wrote pixel (%ld, %ld) outside the %u x %u surface", what, column, row, width_,
           height_);
    }
  };
  uint32_t first = kMargin * stride_, last = (kMargin + height_) * stride_;
  check(0, first);
  // Each row has a left margin, the board's pixels, which may hold anything, and a right margin.
  for (uint32_t row = first; row < last; row += stride_) {
    check(row, row + kMargin);
    check(row + kMargin + width_, row + stride_);
  }
  check(last, segment_.Size());
}

}  // namespace lifebench::fuzzing

namespace lifebench::fuzzing {
namespace {

// A stream read as the decoders read it: a byte past its end is a fault.
struct StreamModel {
  const std::vector<uint8_t>& Bytes;
  uint32_t At = 0;
  bool Next(uint32_t& b) {
    if (At >= Bytes.size()) return false;
    b = Bytes[At++];
    return true;
  }
  // A word cut off after its low byte still moves At past that byte, and the consumed count
  // includes it.
  bool NextWord(uint32_t& w) {
    uint32_t low, high;
    if (!Next(low) || !Next(high)) return false;
    w = low | high << 8;
    return true;
  }
};

// Stores `count` bytes, the pattern `low, high` repeated, from `at`; false
// when the memory ends first (the bytes before it are stored).
bool Store(std::vector<uint8_t>& memory, uint32_t& at, uint32_t count, uint8_t low, uint8_t high) {
  // Each call starts again with `low`: three bytes of AB CD come out as AB CD AB.
  for (uint32_t i = 0; i < count; ++i, ++at) {
    if (at >= memory.size()) return false;
    memory[at] = i % 2 == 0 ? low : high;
  }
  return true;
}

}  // namespace

// The four codes mark, in order, a byte run with a word count, a byte run with a byte count, and
// the same two for runs of byte pairs. Any other byte stands for itself. With codes[1] as the
// first byte, 03 41 after it stores 41 three times.
ModelDecode DecodeRuns(const std::vector<uint8_t>& stream, std::vector<uint8_t>& memory,
                       uint32_t start, uint32_t end, const uint8_t codes[4]) {
  StreamModel in{stream};
  uint32_t at = start;
  ModelDecode result;
  while (at < end) {
    // A run longer than the room left is cut, but its code, count and value are consumed in full.
    uint32_t room = end - at, b, count, value, high;
    if (!in.Next(b)) return {in.At, true};
    bool ok = true;
    if (b == codes[0] || b == codes[1]) {
      ok = (b == codes[0] ? in.NextWord(count) : in.Next(count)) && in.Next(value) &&
           Store(memory, at, count < room ? count : room, static_cast<uint8_t>(value),
                 static_cast<uint8_t>(value));
    } else if (b == codes[2] || b == codes[3]) {
      // The count is in pairs and the cut in bytes, so a pair may be split: 3 pairs with room for
      // 5 bytes store low, high, low, high, low.
      ok = (b == codes[2] ? in.NextWord(count) : in.Next(count)) && in.Next(value) &&
           in.Next(high) &&
           Store(memory, at, 2 * count < room ? 2 * count : room, static_cast<uint8_t>(value),
                 static_cast<uint8_t>(high));
    } else {
      ok = Store(memory, at, 1, static_cast<uint8_t>(b), 0);
    }
    if (!ok) return {in.At, true};
  }
  result.Consumed = in.At;
  return result;
}

ModelDecode DecodePcxRuns(const std::vector<uint8_t>& stream, std::vector<uint8_t>& memory,
                          uint32_t start, uint32_t end) {
  StreamModel in{stream};
  uint32_t at = start;
  while (at < end) {
    uint32_t room = end - at, b, value;
    if (!in.Next(b)) return {in.At, true};
    bool ok;
    if (b < 0xC0) {
      ok = Store(memory, at, 1, static_cast<uint8_t>(b), 0);
    } else {
      // The low six bits are the count: 0xC5 repeats the next byte 5 times, while 0xC0 consumes it
      // and stores nothing.
      uint32_t count = b & 0x3F;
      ok = in.Next(value) && Store(memory, at, count < room ? count : room,
                                   static_cast<uint8_t>(value), static_cast<uint8_t>(value));
    }
    if (!ok) return {in.At, true};
  }
  return {in.At, false};
}

namespace {
constexpr uint32_t kRowTableAt = 8;
}  // namespace

// Returns false where the sprite or the memory ends too early; runs copied before that stay in
// memory.
bool DrawSprite(const std::vector<uint8_t>& sprite, std::vector<uint8_t>& memory,
                const graphics::Surface& s, int16_t x, int16_t y) {
  if (sprite.size() < kRowTableAt + 2) return false;
  uint32_t table = sprite[kRowTableAt] | sprite[kRowTableAt + 1] << 8;
  // The first table entry is the table's size, two bytes a row: 6 means 3 rows, with their runs
  // starting at 8 + 6 = 14.
  uint32_t rows = table / 2;
  if (rows == 0) return true;
  uint64_t at = kRowTableAt + table;
  auto next = [&](uint32_t& value) {
    if (at >= sprite.size()) return false;
    value = sprite[at++];
    return true;
  };
  auto next_word = [&](uint32_t& value) {
    uint32_t low, high;
    if (!next(low) || !next(high)) return false;
    value = low | high << 8;
    return true;
  };
  // Coordinates count as unsigned, so a y of -1 becomes row 65535.
  auto row = static_cast<uint16_t>(y);
  if (row >= graphics::kMaxRows) return false;
  uint32_t row_start = s.BaseOffset + s.RowOffset[row] + static_cast<uint16_t>(x);
  // RowOffset serves the first row alone; later rows follow at BytesPerRow.
  for (uint32_t r = 0; r < rows; ++r, row_start += s.BytesPerRow) {
    uint32_t runs;
    if (!next(runs)) return false;
    uint32_t position = row_start;
    for (uint32_t i = 0; i < runs; ++i) {
      uint32_t skip, count;
      if (!next_word(skip)) return false;
      position += skip;
      if (!next_word(count)) return false;
      if (count != 0) {
        // Tested for the run as a whole, so a run that does not fit copies nothing. The sums are
        // 64-bit and cannot wrap.
        if (at + count > sprite.size() || uint64_t{position} + count > memory.size()) return false;
        std::memcpy(memory.data() + position, sprite.data() + at, count);
      }
      at += count;
      position += count;
    }
  }
  return true;
}

Placement ReadPlacement(Input& in) {
  Placement where;
  where.Lead = in.Byte() % 65u;
  const uint8_t far = in.Byte();
  // Bits 4 to 6 choose one of eight 64K steps. With far = 0x12, above is 0x10000 and Lead grows by
  // 0x1FFF0, so the target starts near the boundary at 0x20000 and a decoder has to carry its
  // offset across.
  const uint32_t above = 0x10000u * ((far >> 4) % 8u);
  if (far & 1) where.Tail = 0;
  if (far & 2) where.Lead += 0xFFF0u + above;
  if (far & 4) where.SourceOffset = 0xFFF8u + above;
  return where;
}

void CheckDecoder(const char* name, const std::vector<uint8_t>& stream, uint16_t target_size,
                  const Placement& where, const ModelDecoder& model, const Decoder& decode) {
  const auto stream_size = static_cast<uint32_t>(stream.size());
  // The stream ends where a non-empty segment ends, so reading one byte more goes past the limit.
  FencedSegment source(where.SourceOffset + stream_size);
  source.Fill(source.GuardByte());
  if (stream_size != 0)
    std::memcpy(source.Bytes() + where.SourceOffset, stream.data(), stream_size);
  const uint32_t lead = where.Lead;
  FencedSegment target(lead + target_size + where.Tail);
  target.Fill(target.GuardByte());

  // The model starts from the same guard bytes as the real target, so a write before or after the
  // decoded range shows up as a difference.
  std::vector<uint8_t> expected(target.Bytes(), target.Bytes() + target.Size());
  // What the segment holds from the stream on (an empty stream at offset 0
  // still has a one-byte segment).
  const uint32_t from = std::min(where.SourceOffset, source.Size());
  const std::vector<uint8_t> model_stream(source.Bytes() + from, source.Bytes() + source.Size());
  ModelDecode reference = model(model_stream, expected, lead, lead + target_size);

  // A value the decoder is unlikely to report, so one that leaves the length unset is noticed.
  uint16_t length = 0xFFFF;
  bool faulted = Faults([&] {
    decode(source.Selector(), where.SourceOffset, target.Selector(), lead, lead + target_size,
           length);
  });
  std::string what = std::string(name) + " (source)";
  source.CheckFence(what.c_str());
  target.CheckFence(name);
  if (FirstDifference(source.Bytes() + where.SourceOffset, stream.data(), stream_size) >= 0)
    Fail("%s changed its source", name);
  if (faulted != reference.Faulted)
    Fail("%s %s, the reference %s", name, faulted ? "faulted" : "did not fault",
         reference.Faulted ? "faults" : "does not");
  // Compared after a fault as well: what was written before it has to match the model.
  long at = FirstDifference(target.Bytes(), expected.data(), expected.size());
  if (at >= 0)
    Fail("%s wrote %02x at target offset %ld, expected %02x", name, target.Bytes()[at],
         at - static_cast<long>(lead), expected[at]);
  // The decoder reports 16 bits, so 65540 bytes consumed are expected as 4.
  if (!faulted && length != static_cast<uint16_t>(reference.Consumed))
    Fail("%s consumed %u bytes, expected %u", name, length, reference.Consumed & 0xFFFF);
}

void CheckRoundTrip(const char* encoder_name, const char* decoder_name,
                    const std::vector<uint8_t>& data, uint32_t worst_case,
                    const ModelEncoder& model, const Encoder& encode, const Decoder& decode) {
  const auto n = static_cast<uint32_t>(data.size());
  FencedSegment source(n);
  source.Load(data.data(), n);
  // worst_case is the most bytes the encoding may need for one byte of data.
  FencedSegment packed(worst_case * n);
  packed.Fill(packed.GuardByte());
  uint16_t packed_length = 0;
  if (Faults([&] { encode(source.Selector(), packed.Selector(), n, packed_length); }))
    Fail("%s faulted on %u bytes", encoder_name, n);
  std::string what = std::string(encoder_name) + " (source)";
  source.CheckFence(what.c_str());
  packed.CheckFence(encoder_name);
  if (FirstDifference(source.Bytes(), data.data(), n) >= 0)
    Fail("%s changed its source", encoder_name);

  const std::vector<uint8_t> reference = model(data);
  const auto reference_size = static_cast<uint32_t>(reference.size());
  // Tests the worst_case given by the caller before the reference is compared within `packed`.
  if (reference_size > packed.Size())
    Fail("the reference %s wrote %u bytes for %u, more than %u each", encoder_name, reference_size,
         n, worst_case);
  long at = FirstDifference(packed.Bytes(), reference.data(), reference_size);
  if (at >= 0)
    Fail("%s wrote %02x at offset %ld, the reference %02x", encoder_name, packed.Bytes()[at], at,
         reference[at]);
  // Past its encoding the encoder must have left the guard bytes alone, even though the room was
  // its own.
  const std::vector<uint8_t> untouched(packed.Size() - reference_size, packed.GuardByte());
  at = FirstDifference(packed.Bytes() + reference_size, untouched.data(), untouched.size());
  if (at >= 0)
    Fail("%s wrote offset %ld, past the %u bytes of its encoding", encoder_name,
         at + static_cast<long>(reference_size), reference_size);
  if (packed_length != static_cast<uint16_t>(reference_size))
    Fail("%s reported %u bytes, wrote %u", encoder_name, packed_length, reference_size);

  // The target holds exactly n bytes, so a decoder that writes too many meets the limit or the
  // fence.
  FencedSegment unpacked(n);
  unpacked.Fill(unpacked.GuardByte());
  uint16_t consumed = 0;
  if (Faults([&] { decode(packed.Selector(), 0, unpacked.Selector(), 0, n, consumed); }))
    Fail("%s faulted on what %s wrote", decoder_name, encoder_name);
  unpacked.CheckFence(decoder_name);
  at = FirstDifference(unpacked.Bytes(), data.data(), n);
  if (at >= 0)
    Fail("round trip of %u bytes differs at %ld: %02x, was %02x", n, at, unpacked.Bytes()[at],
         data[at]);
  if (consumed != packed_length)
    Fail("%s wrote %u bytes (low 16 bits), %s consumed %u", encoder_name, packed_length,
         decoder_name, consumed);
}

namespace {
constexpr uint32_t kLongestCount = 0xFFFF;

void PutCount(std::vector<uint8_t>& out, uint8_t long_code, uint8_t short_code, uint32_t count) {
  // A count of 255 still takes the short form; 256 becomes the long code followed by 00 01.
  if (count <= 0xFF) {
    out.insert(out.end(), {short_code, static_cast<uint8_t>(count)});
  } else {
    out.insert(out.end(),
               {long_code, static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8)});
  }
}
}  // namespace

std::vector<uint8_t> EncodeRuns(const std::vector<uint8_t>& data, const uint8_t codes[4]) {
  std::vector<uint8_t> out;
  const size_t end = data.size();
  auto word = [&](size_t at) { return data[at] | data[at + 1] << 8; };
  for (size_t p = 0; p < end;) {
    const size_t r = end - p;
    // Takes four equal bytes with at least one byte after the first four, so a run of exactly four
    // at the end of the data is written byte by byte.
    if (r >= 5 && data[p + 1] == data[p] && data[p + 2] == data[p] && data[p + 3] == data[p]) {
      size_t n = 4;
      while (p + n < end && n < kLongestCount && data[p + n] == data[p]) ++n;
      PutCount(out, codes[0], codes[1], static_cast<uint32_t>(n));
      out.push_back(data[p]);
      // Three equal pairs with a byte to spare; the length test also keeps word(p + 4) inside the
      // data.
      p += n;
    } else if (r >= 7 && word(p + 2) == word(p) && word(p + 4) == word(p)) {
      size_t m = 3;
      while (p + 2 * m + 2 <= end && m < kLongestCount && word(p + 2 * m) == word(p)) ++m;
      PutCount(out, codes[2], codes[3], static_cast<uint32_t>(m));
      out.insert(out.end(), {data[p], data[p + 1]});
      p += 2 * m;
    } else {
      const uint8_t b = data[p++];
      // A data byte equal to a code would be read as the start of a run, so it goes out as a run
      // of one: three bytes for one.
      if (b == codes[0] || b == codes[1] || b == codes[2] || b == codes[3])
        out.insert(out.end(), {codes[1], 1});
      out.push_back(b);
    }
  }
  return out;
}

std::vector<uint8_t> EncodePcxRuns(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out;
  for (size_t p = 0; p < data.size();) {
    const uint8_t v = data[p];
    size_t n = 1;
    while (n < 63 && p + n < data.size() && data[p + n] == v) ++n;
    // From 0xC0 up even a single byte needs a count, as it would be read as one: C5 becomes C1 C5.
    // Seventy equal bytes v become FF v C7 v.
    if (n == 1 && v < 0xC0) {
      out.push_back(v);
    } else {
      out.insert(out.end(), {static_cast<uint8_t>(0xC0 + n), v});
    }
    p += n;
  }
  return out;
}

std::vector<uint8_t> RoundTripData(uint8_t mode, std::vector<uint8_t> bytes, size_t scale,
                                   size_t longest) {
  // Odd modes read pairs of value and length: 41 03 with scale 10 gives 31 bytes of 41, and an
  // unpaired last byte is dropped. Even modes return the bytes uncut, whatever `longest` is.
  if (mode % 2 == 0) return bytes;
  std::vector<uint8_t> data;
  for (size_t i = 0; i + 1 < bytes.size() && data.size() < longest; i += 2)
    data.insert(data.end(), size_t{bytes[i + 1]} * scale + 1, bytes[i]);
  if (data.size() > longest) data.resize(longest);
  return data;
}

long FirstDifference(const uint8_t* a, const uint8_t* b, size_t count) {
  if (count == 0 || std::memcmp(a, b, count) == 0) return -1;
  // Needs no bound, since memcmp has already found a difference within `count`.
  for (size_t i = 0;; ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
}

}  // namespace lifebench::fuzzing
