/*
 * Encodes and decodes byte buffers with two run-length codecs, one using four code bytes chosen by
 * the caller and one using PCX tokens. Pack and Unpack wrap either codec, picked by a flag, around
 * buffers padded with guard bytes, and ExpectRoundTrip feeds the tokens of the first to the
 * second. Expected results come from tables, from a plain byte-by-byte encoder or from the round
 * trip itself. The last test decodes image blocks into a surface and a view.
 */
#include "lifebench/graphics/surface/run_length.h"

#include <gtest/gtest.h>

#include <random>

#include "board_fixture.h"
#include "lifebench/graphics/surface/pcx_runs.h"

namespace lifebench {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kLongByte = 0xF0, kShortByte = 0xF1, kLongWord = 0xF2, kShortWord = 0xF3;
// Must stay out of the data given to Pack, which finds the end of the tokens by trimming this
// value: a final token byte of EEh would be lost.
constexpr uint8_t kUntouched = 0xEE;

Bytes Repeat(size_t n, uint8_t v) { return Bytes(n, v); }
Bytes Words(size_t n, uint8_t low, uint8_t high) {
  Bytes b;
  for (size_t i = 0; i < n; ++i) b.insert(b.end(), {low, high});
  return b;
}
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

class CodecTest : public testing_support::SurfaceTest {
 protected:
  struct Packed {
    Bytes Tokens;
    // The codecs count in 16 bits: the 262,143 token bytes PCX needs for 131,071 words 41h 42h and
    // a closing 3 are reported as 65,535.
    uint16_t Length;
  };
  // Encodes `data` with one of the codecs; the target is followed by guard
  // bytes that must survive.
  Packed Pack(const Bytes& data, bool pcx) {
    pmode::FlatPointer source = Buffer(data.empty() ? Bytes{0} : data);
    // The worst case is a lone code, which takes three bytes (short run code, count 1, the code
    // itself), so at least 16 guard bytes remain after the tokens.
    auto room = static_cast<uint32_t>(3 * data.size() + 16);
    pmode::FlatPointer target = Buffer(Bytes(room, kUntouched));
    uint16_t length = 0xABCD;
    auto end = static_cast<uint32_t>(data.size());
    if (pcx)
      graphics::PackPcxRuns(source.Selector, 0, target.Selector, 0, end, length);
    else
      graphics::PackRuns(source.Selector, 0, target.Selector, 0, end, kLongByte, kShortByte,
                         kLongWord, kShortWord, length);
    Bytes written = ReadBytes(target, room);
    // Scans back from the end of the whole target, so a stray byte written past the tokens counts
    // as part of them and makes the comparison fail.
    size_t used = room;
    while (used > 0 && written[used - 1] == kUntouched) --used;  // no test data holds it
    written.resize(used);
    return {written, length};
  }
  struct Unpacked {
    Bytes Target;  // the target and `kTail` guard bytes after its end
    uint16_t Length;
  };
  static constexpr uint32_t kTail = 8;
  Unpacked Unpack(const Bytes& tokens, uint32_t size, bool pcx) {
    pmode::FlatPointer source = Buffer(tokens.empty() ? Bytes{0} : tokens);
    if (tokens.empty()) source.Offset = 1;  // no byte can be read
    pmode::FlatPointer target = Buffer(Bytes(size + kTail, kUntouched));
    uint16_t length = 0xABCD;
    if (pcx)
      graphics::UnpackPcxRuns(source.Selector, source.Offset, target.Selector, 0, size, length);
    else
      graphics::UnpackRuns(source.Selector, source.Offset, target.Selector, 0, size, kLongByte,
                           kShortByte, kLongWord, kShortWord, length);
    return {ReadBytes(target, size + kTail), length};
  }
  void ExpectRoundTrip(const Bytes& data, bool pcx) {
    Packed packed = Pack(data, pcx);
    Unpacked out = Unpack(packed.Tokens, static_cast<uint32_t>(data.size()), pcx);
    ASSERT_TRUE(std::equal(data.begin(), data.end(), out.Target.begin())) << "decoded differs";
    ASSERT_EQ(Bytes(out.Target.end() - kTail, out.Target.end()), Bytes(kTail, kUntouched));
    EXPECT_EQ(out.Length, static_cast<uint16_t>(packed.Tokens.size()));
    EXPECT_EQ(packed.Length, static_cast<uint16_t>(packed.Tokens.size()));
  }
};

TEST_F(CodecTest, PackRunsWritesTheDocumentedTokens) {
  struct Case {
    const char* Name;
    Bytes Data, Tokens;
  };
  const uint8_t v = 0x5A;
  // Counts are stored low byte first: 300 is 012Ch, written 2Ch 01h. Four equal bytes become a run
  // when another byte follows, but stay literals at the very end; the five left over from 65,540
  // are enough for a run there. Likewise three equal words are a run before another byte and
  // literals at the end.
  const Case cases[] = {
      {"FourEqualThenOne", {0x41, 0x41, 0x41, 0x41, 0x42}, {kShortByte, 4, 0x41, 0x42}},
      {"FourEqualAtTheEndAreLiterals", Repeat(4, 0x41), Repeat(4, 0x41)},
      {"ThreeWords", {0x41, 0x42, 0x41, 0x42, 0x41, 0x42, 0x43}, {kShortWord, 3, 0x41, 0x42, 0x43}},
      {"ThreeWordsAtTheEndAreLiterals",
       {0x41, 0x42, 0x41, 0x42, 0x41, 0x42},
       {0x41, 0x42, 0x41, 0x42, 0x41, 0x42}},
      {"LongByteRun", Repeat(300, v), {kLongByte, 0x2C, 0x01, v}},
      {"LongWordRun", Words(300, 1, 2), {kLongWord, 0x2C, 0x01, 1, 2}},
      {"CodesStandAsShortRunsOfOne",
       {0x10, kLongWord, 0x11, kShortByte},
       {0x10, kShortByte, 1, kLongWord, 0x11, kShortByte, 1, kShortByte}},
      {"ARunOfACodeIsARun", Repeat(5, kLongByte), {kShortByte, 5, kLongByte}},
      {"ByteRunsWinOverWordRuns", Repeat(9, 7), {kShortByte, 9, 7}},
      {"LongestByteRunSplits", Repeat(65536, v), {kLongByte, 0xFF, 0xFF, v, v}},
      {"LongestByteRunSplitsIntoARun",
       Repeat(65535 + 5, v),
       {kLongByte, 0xFF, 0xFF, v, kShortByte, 5, v}},
      {"LongestWordRunSplits",
       Words(65535 + 3, 1, 2),
       {kLongWord, 0xFF, 0xFF, 1, 2, 1, 2, 1, 2, 1, 2}},
      {"Empty", {}, {}},
      {"OneByte", {0x33}, {0x33}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Packed p = Pack(c.Data, false);
    EXPECT_EQ(p.Tokens, c.Tokens);
    EXPECT_EQ(p.Length, c.Tokens.size());
  }
}

TEST_F(CodecTest, PackPcxRunsWritesTheDocumentedTokens) {
  struct Case {
    const char* Name;
    Bytes Data, Tokens;
  };
  const Case cases[] = {
      {"HighByteAloneIsARunOfOne", {0xC5}, {0xC1, 0xC5}},
      {"SeventyEqualBytes", Repeat(70, 7), {0xFF, 7, 0xC7, 7}},
      {"LowByteAloneStandsForItself", {0x3F}, {0x3F}},
      {"Mixed", {1, 1, 2, 0xC0, 0xC0}, {0xC2, 1, 2, 0xC2, 0xC0}},
      {"Empty", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Pack(c.Data, true).Tokens, c.Tokens);
  }
}

// The token rule applied byte by byte, beside the encoder on data long
// enough for its bulk path: runs of every length around 8 and 63, values
// below and from C0h, and nothing written past the tokens.
TEST_F(CodecTest, PackPcxRunsFollowsTheTokenRuleOnLongData) {
  // A count token is C0h + n, which caps n at 63 (FFh), so 70 equal bytes split into 63 and 7. A
  // lone byte from C0h up would read as a count and needs one before it: C5h becomes C1h C5h,
  // while 3Fh stays 3Fh.
  auto rule = [](const Bytes& data) {
    Bytes tokens;
    for (size_t p = 0; p < data.size();) {
      uint8_t v = data[p];
      size_t n = 1;
      while (n < 63 && p + n < data.size() && data[p + n] == v) ++n;
      if (n > 1 || v >= 0xC0) tokens.push_back(static_cast<uint8_t>(0xC0 + n));
      tokens.push_back(v);
      p += n;
    }
    return tokens;
  };
  std::mt19937 random(7);
  for (int trial = 0; trial < 60; ++trial) {
    SCOPED_TRACE(::testing::Message() << "trial " << trial);
    // Every fourth trial can reach 4,059 bytes, the others 459. Even trials draw runs of up to 140
    // bytes, past two full counts of 63; odd ones draw at most 10, though neighbours of equal
    // value merge into longer runs.
    Bytes data(60 + random() % (trial % 4 ? 400 : 4000));
    const uint8_t values[] = {0, 1, 0x3F, 0xBF, 0xC0, 0xC1, 0xFE, 0xFF};
    for (size_t i = 0; i < data.size();) {
      size_t run = 1 + random() % (trial % 2 ? 10 : 140);
      uint8_t v = values[random() % 8];
      for (size_t k = 0; k < run && i < data.size(); ++k, ++i) data[i] = v;
    }
    Packed packed = Pack(data, true);
    ASSERT_EQ(packed.Tokens, rule(data));
    EXPECT_EQ(packed.Length, static_cast<uint16_t>(packed.Tokens.size()));
  }
}

TEST_F(CodecTest, UnpackRunsTakesTheFirstMatchingCode) {
  // ShortByteRun and LongWordRun share one code: it is a short byte run.
  pmode::FlatPointer source = Buffer({0x99, 3, 0x41, 0x42});
  pmode::FlatPointer target = Buffer(Bytes(6, kUntouched));
  uint16_t length = 0;
  // As a long word run these bytes would mean a count of 4103h and a word with its second byte
  // missing. As a short byte run they give 41h three times, then the literal 42h, filling the four
  // bytes exactly.
  graphics::UnpackRuns(source.Selector, 0, target.Selector, 0, 4, kLongByte, 0x99, 0x99, kShortWord,
                       length);
  EXPECT_EQ(ReadBytes(target, 6), (Bytes{0x41, 0x41, 0x41, 0x42, kUntouched, kUntouched}));
  EXPECT_EQ(length, 4);
}

TEST_F(CodecTest, UnpackDecodesEveryTokenKind) {
  // In order: 9 twice, a run of count 0 that writes nothing, 8 twice, the word 1 2 twice, the word
  // 3 4 once and a literal 77h. That makes 2 + 0 + 2 + 4 + 2 + 1 = 11 bytes from 20 token bytes.
  Bytes tokens = {kLongByte, 2, 0, 9, kShortByte, 0,          5, kShortByte, 2, 8,
                  kLongWord, 2, 0, 1, 2,          kShortWord, 1, 3,          4, 0x77};
  Unpacked out = Unpack(tokens, 11, false);
  EXPECT_EQ(Bytes(out.Target.begin(), out.Target.begin() + 11),
            (Bytes{9, 9, 8, 8, 1, 2, 1, 2, 3, 4, 0x77}));
  EXPECT_EQ(out.Length, tokens.size());

  Unpacked pcx = Unpack({0xC0, 0x55, 0xC3, 0xD0, 0x12}, 4, true);
  EXPECT_EQ(Bytes(pcx.Target.begin(), pcx.Target.begin() + 4), (Bytes{0xD0, 0xD0, 0xD0, 0x12}));
  EXPECT_EQ(pcx.Length, 5) << "C0h 55h is consumed and writes nothing";
}

TEST_F(CodecTest, RoundTripsOfRunsAroundEveryLimit) {
  // The lengths lie on both sides of the largest counts: 63 for PCX, 255 for a short run and
  // 65,535 for a long one. 131,071 is two full long runs and one more.
  const size_t lengths[] = {1,   2,   3,   4,   5,   6,     7,     62,    63,    64,    65,
                            127, 254, 255, 256, 257, 65534, 65535, 65536, 65537, 131071};
  for (bool pcx : {false, true}) {
    for (size_t n : lengths) {
      SCOPED_TRACE(::testing::Message() << (pcx ? "pcx " : "runs ") << n);
      // A byte run between literals, a word run, a run of a code, words made of two codes, and a
      // run of a byte PCX would read as a count. The third and fifth reach the end of the data.
      ExpectRoundTrip(Join({{1}, Repeat(n, 0x41), {2}}), pcx);
      ExpectRoundTrip(Join({Words(n, 0x41, 0x42), {3}}), pcx);
      ExpectRoundTrip(Repeat(n, kShortByte), pcx);
      ExpectRoundTrip(Join({Words(n, kLongWord, kShortWord), {kLongByte}}), pcx);
      ExpectRoundTrip(Repeat(n, 0xC5), pcx);
    }
  }
}

TEST_F(CodecTest, RoundTripsOfRandomData) {
  std::mt19937 random(20260101);
  for (bool pcx : {false, true}) {
    for (int trial = 0; trial < 20; ++trial) {
      SCOPED_TRACE(::testing::Message() << (pcx ? "pcx " : "runs ") << trial);
      Bytes data(1 + random() % 5000);
      // Few distinct values, so runs of bytes and words of every length occur,
      // among them the codes and the PCX range.
      const uint8_t values[] = {0, 1, kLongByte, kShortByte, kLongWord, kShortWord, 0xC0, 0xFF};
      for (size_t i = 0; i < data.size();) {
        size_t run = 1 + random() % (trial % 2 ? 9 : 300);
        // In trials not divisible by 3 the two values alternate, which makes word runs, or byte
        // runs when both draws agree. In the others b goes unused.
        uint8_t a = values[random() % 8], b = values[random() % 8];
        for (size_t k = 0; k < run && i < data.size(); ++k, ++i)
          data[i] = k % 2 && trial % 3 ? b : a;
      }
      ExpectRoundTrip(data, pcx);
    }
  }
}

// Runs that reach past the target's end are cut there; a stream that ends
// before the target is full faults at its selector's limit. Neither writes
// past the end.
TEST_F(CodecTest, DecodersNeverWritePastTheEnd) {
  struct Case {
    const char* Name;
    bool Pcx;
    Bytes Tokens;
    uint32_t Size;
    Bytes Target;  // the `Size` target bytes afterwards
    uint16_t Length;
  };
  // Length counts the whole token even when its run is cut: five words 1 2 into three bytes give 1
  // 2 1 and consume all 4 token bytes. The lone C3h lacks its value, so reading it would fault.
  const Case cases[] = {
      {"ByteRunCut", false, {kShortByte, 9, 4}, 3, {4, 4, 4}, 3},
      {"LongByteRunCut", false, {1, kLongByte, 0xFF, 0xFF, 4}, 4, {1, 4, 4, 4}, 5},
      {"WordRunCutInsideAWord", false, {kShortWord, 5, 1, 2}, 3, {1, 2, 1}, 4},
      {"PcxRunCut", true, {0xFF, 6}, 5, {6, 6, 6, 6, 6}, 2},
      {"TokensAfterTheEndAreNotRead", true, {1, 2, 0xC3}, 2, {1, 2}, 2},
      {"NothingForAnEmptyTarget", false, {1}, 0, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Unpacked out = Unpack(c.Tokens, c.Size, c.Pcx);
    EXPECT_EQ(Bytes(out.Target.begin(), out.Target.begin() + c.Size), c.Target);
    EXPECT_EQ(Bytes(out.Target.end() - kTail, out.Target.end()), Bytes(kTail, kUntouched));
    EXPECT_EQ(out.Length, c.Length);
  }

  // With 8 bytes to fill, each stream ends too early: before any token, before a value, inside a
  // two-byte count, inside a word, or after complete tokens that give too little, like the two 5s
  // of the last.
  const Bytes truncated_runs[] = {
      {}, {1, 2}, {kShortByte, 2}, {kLongWord, 1}, {kShortWord, 1, 5}, {kLongByte, 2, 0, 5}};
  for (const Bytes& tokens : truncated_runs) {
    SCOPED_TRACE(::testing::Message() << "runs " << tokens.size());
    // The throw leaves Unpack before it reads the target back, so only the fault is checked here;
    // the next two tests look at the target after a fault.
    EXPECT_THROW(Unpack(tokens, 8, false), machine::ProtectionFault);
  }
  const Bytes truncated_pcx[] = {{}, {1, 2}, {0xC2}, {0xC1, 5}};
  for (const Bytes& tokens : truncated_pcx) {
    SCOPED_TRACE(::testing::Message() << "pcx " << tokens.size());
    EXPECT_THROW(Unpack(tokens, 8, true), machine::ProtectionFault);
  }
}

// Random token streams, rich in codes and counts, decoded into a target
// fenced on both sides: whether a stream fills the target or runs out and
// faults, nothing before or after the target changes.
TEST_F(CodecTest, RandomStreamsNeverWriteOutsideTheTarget) {
  std::mt19937 random(7);
  const uint8_t favourites[] = {kLongByte, kShortByte, kLongWord, kShortWord, 0xC0, 0xFF, 0, 1};
  constexpr uint32_t kBefore = 8;
  for (int trial = 0; trial < 400; ++trial) {
    bool pcx = trial % 2 != 0;
    Bytes tokens(1 + random() % 24);
    // About half the bytes come from the favourites, because evenly random ones would seldom form
    // a run token.
    for (uint8_t& b : tokens)
      b = random() % 2 ? favourites[random() % 8] : static_cast<uint8_t>(random());
    auto size = static_cast<uint32_t>(random() % 40);
    pmode::FlatPointer source = Buffer(tokens);
    pmode::FlatPointer target = Buffer(Bytes(kBefore + size + kTail, kUntouched));
    uint16_t length;
    try {
      if (pcx)
        graphics::UnpackPcxRuns(source.Selector, 0, target.Selector, kBefore, kBefore + size,
                                length);
      else
        graphics::UnpackRuns(source.Selector, 0, target.Selector, kBefore, kBefore + size,
                             kLongByte, kShortByte, kLongWord, kShortWord, length);
      EXPECT_LE(length, tokens.size());
    } catch (const machine::ProtectionFault& fault) {
      EXPECT_EQ(fault.Selector, source.Selector) << "only the stream may run out";
    }
    Bytes after = ReadBytes(target, kBefore + size + kTail);
    ASSERT_EQ(Bytes(after.begin(), after.begin() + kBefore), Bytes(kBefore, kUntouched)) << trial;
    ASSERT_EQ(Bytes(after.end() - kTail, after.end()), Bytes(kTail, kUntouched)) << trial;
  }
}

TEST_F(CodecTest, ATruncatedStreamLeavesEverythingPastWhatItDecodedAlone) {
  pmode::FlatPointer source = Buffer({1, 2, 3, kShortByte});
  pmode::FlatPointer target = Buffer(Bytes(8, kUntouched));
  uint16_t length = 0;
  // The run code is the last byte of its buffer, so reading its count faults. The three literals
  // before it are already stored and stay.
  EXPECT_THROW(graphics::UnpackRuns(source.Selector, 0, target.Selector, 0, 6, kLongByte,
                                    kShortByte, kLongWord, kShortWord, length),
               machine::ProtectionFault);
  EXPECT_EQ(ReadBytes(target, 8),
            (Bytes{1, 2, 3, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched}));
}

// The 598 bytes before an image block's tokens, with codes 80h to 83h.
Bytes ImageHeader() {
  // The fill also sets offset 8, the long byte run's code; the next three are short byte, long
  // word and short word.
  Bytes header(598, 0x80);
  header[9] = 0x81;
  header[10] = 0x82;
  header[11] = 0x83;
  return header;
}

// The image block carries its codes at offsets 8 to 11 and its tokens from
// offset 598; decoding stops at the absolute offset A x B.
TEST_F(CodecTest, UnpackImageFillsTheSurfaceUpToATimesB) {
  graphics::Surface& board = Board(320, 201);
  pmode::FillFlat(board.Selector, 0, 320 * 201, kUntouched);
  Bytes block = ImageHeader();
  // 64,000 pixels: a long run of 7s, a short run, a word run, then 9s past
  // the end.
  Bytes tokens = {0x80, 0x00, 0xF0, 7, 0x81, 0xFF, 8, 0x83, 0x01, 1, 2};
  // 61,697 pixels are covered so far. The loop runs once and adds a run of the other 2,303 (08FFh)
  // as 80h FFh 08h 5.
  uint32_t so_far = 61440 + 255 + 2;
  while (so_far < 64000) {
    uint32_t n = std::min<uint32_t>(64000 - so_far, 0xFFFF);
    tokens.insert(tokens.end(), {0x80, static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), 5});
    so_far += n;
  }
  tokens.insert(tokens.end(), {0x81, 0x20, 9});
  block.insert(block.end(), tokens.begin(), tokens.end());
  pmode::FlatPointer image = Buffer(block);
  board.UnpackImage(image.Selector, 0, 320, 200);
  const uint8_t* pixels = machine::cpu::ReadRange(board.Selector, 0, 320 * 201);
  EXPECT_EQ(pixels[0], 7);
  EXPECT_EQ(pixels[61439], 7);
  EXPECT_EQ(pixels[61440], 8);
  EXPECT_EQ(pixels[61440 + 255], 1);
  EXPECT_EQ(pixels[61440 + 256], 2);
  EXPECT_EQ(pixels[63999], 5);
  EXPECT_EQ(std::count(pixels + 64000, pixels + 320 * 201, kUntouched), 320) << "row 200 untouched";

  // On a view the end is still the absolute offset A x B.
  graphics::Surface view;
  view.SetView(board, 100, 0, 10, 1);
  pmode::FlatPointer small = Buffer(Join({ImageHeader(), {0x81, 0x80, 3}}));
  // The view starts at offset 100 of the board and 15 x 10 is 150, so the run of 128 is cut after
  // 50 pixels. Were the end counted from the view's start, all 128 would be written and the stream
  // would then run out and fault.
  view.UnpackImage(small.Selector, 0, 15, 10);
  EXPECT_EQ(std::count(pixels + 100, pixels + 150, 3), 50);
  EXPECT_EQ(pixels[99], 7);
  EXPECT_EQ(pixels[150], 7);
}

}  // namespace
}  // namespace lifebench
