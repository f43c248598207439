/*
 * Packs bytes into tokens in one greedy forward pass and expands such tokens again. At each
 * position the packer tries a byte run, then a word run, then a literal, and moves on by the
 * source bytes that token covers. The unpacker hands flat::DecodeRuns a callback that reads one
 * token and writes its expansion, cut to the room given. Both directions need the same four codes,
 * since the stream does not record them.
 */
#include "lifebench/graphics/surface/run_length.h"

#include "lifebench/graphics/surface/flat_access.h"

namespace lifebench::graphics {
namespace {

constexpr uint32_t kLongestRun = 0xFFFF;
constexpr uint32_t kLongestShortRun = 0xFF;

struct Codes {
  uint8_t LongByteRun, ShortByteRun, LongWordRun, ShortWordRun;
  bool Escapes(uint8_t b) const {
    return b == LongByteRun || b == ShortByteRun || b == LongWordRun || b == ShortWordRun;
  }
};

// Takes the short form where the count fits, else the long one with its low byte first: 255 gives
// the short code and FFh, 300 (012Ch) gives the long code, 2Ch, 01h. The count must not exceed
// 65,535, as higher bits are dropped.
void PutCount(flat::ByteWriter& out, uint8_t long_code, uint8_t short_code, uint32_t count) {
  if (count <= kLongestShortRun) {
    out.Put(short_code);
    out.Put(static_cast<uint8_t>(count));
  } else {
    out.Put(long_code);
    out.Put(static_cast<uint8_t>(count));
    out.Put(static_cast<uint8_t>(count >> 8));
  }
}

// A byte that is one of the codes cannot stand for itself; it becomes a
// short byte run of one.
void PutLiteral(flat::ByteWriter& out, const Codes& codes, uint8_t b) {
  if (codes.Escapes(b)) {
    out.Put(codes.ShortByteRun);
    out.Put(1);
  }
  out.Put(b);
}

}  // namespace

// Four or more equal bytes (with at least five bytes left) make a byte run;
// otherwise three or more equal words (with at least seven bytes left) make a
// word run; anything else is a literal. Each run stops at 65,535 units and
// the rest is taken up afresh.
void PackRuns(uint16_t source_selector, uint32_t source_offset, uint16_t target_selector,
              uint32_t target_offset, uint32_t source_end, uint8_t long_byte_run,
              uint8_t short_byte_run, uint8_t long_word_run, uint8_t short_word_run,
              uint16_t& length) {
  const Codes codes{long_byte_run, short_byte_run, long_word_run, short_word_run};
  // An end at or before the start gives size 0 instead of a wrapped difference, and the loop is
  // skipped.
  uint32_t size = source_end > source_offset ? source_end - source_offset : 0;
  flat::ByteRange in(source_selector, source_offset, size);
  flat::ByteWriter out(target_selector, target_offset);
  uint32_t p = 0;
  while (p < size) {
    uint32_t left = size - p;
    if (left >= 5) {
      uint8_t v = in[p];
      if (in[p + 1] == v && in[p + 2] == v && in[p + 3] == v) {
        uint32_t n = 4;
        while (n < left && n < kLongestRun && in[p + n] == v) ++n;
        PutCount(out, codes.LongByteRun, codes.ShortByteRun, n);
        out.Put(v);
        p += n;
        continue;
      }
    }
    if (left >= 7) {
      uint16_t w = in.Word(p);
      if (in.Word(p + 2) == w && in.Word(p + 4) == w) {
        // At least 7 bytes are left here and 2 * m never passes left, so the unsigned subtraction
        // below cannot wrap; with 7 left, m stays 3 and the odd byte is taken up next.
        uint32_t m = 3;
        while (left - 2 * m >= 2 && m < kLongestRun && in.Word(p + 2 * m) == w) ++m;
        PutCount(out, codes.LongWordRun, codes.ShortWordRun, m);
        out.Put(static_cast<uint8_t>(w));
        out.Put(static_cast<uint8_t>(w >> 8));
        p += 2 * m;
        continue;
      }
    }
    PutLiteral(out, codes, in[p]);
    ++p;
  }
  length = static_cast<uint16_t>(out.Done());
}

void UnpackRuns(uint16_t source_selector, uint32_t source_offset, uint16_t target_selector,
                uint32_t target_offset, uint32_t target_end, uint8_t long_byte_run,
                uint8_t short_byte_run, uint8_t long_word_run, uint8_t short_word_run,
                uint16_t& length) {
  flat::DecodeRuns(source_selector, source_offset, target_selector, target_offset, target_end,
                   length, [&](flat::ByteReader& in, flat::ByteWriter& out, uint32_t room) {
                     uint8_t b = in.Next();
                     if (b == long_byte_run || b == short_byte_run) {
                       uint32_t count = b == long_byte_run ? in.NextWord() : in.Next();
                       // The value is read even for a count of 0, so the next token starts at the
                       // right byte.
                       uint8_t value = in.Next();
                       out.Fill(value, count < room ? count : room);
                     } else if (b == long_word_run || b == short_word_run) {
                       uint32_t count = b == long_word_run ? in.NextWord() : in.Next();
                       uint8_t low = in.Next();
                       uint8_t high = in.Next();
                       // Room is in bytes, not words: a count of 5 with 7 bytes of room is cut
                       // from 10 to 7, mid-word.
                       uint32_t bytes = 2 * count;
                       out.FillWords(low, high, bytes < room ? bytes : room);
                     } else {
                       out.Put(b);
                     }
                   });
}

}  // namespace lifebench::graphics
