// UnpackRuns over any token stream and codes, into a target range inside a
// fenced segment: it writes exactly what the reference decoder writes, only
// inside the target, consumes what the reference consumes, and a stream that
// ends too early stops with a fault, never a read past its segment.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "graphics/surface/run_length.h"

using fuzzing::Fail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::Input in(data, size);
  uint8_t codes[4];
  for (uint8_t& c : codes) c = in.Byte();
  const uint16_t target_size = in.Word();
  const uint32_t lead = in.Byte() % 65u;
  const std::vector<uint8_t> stream = in.Rest();

  fuzzing::FencedSegment source(static_cast<uint32_t>(stream.size()));
  source.Load(stream.data(), stream.size());
  // The target range lies between `lead` and 64 guard bytes inside its segment.
  fuzzing::FencedSegment target(lead + target_size + 64);
  target.Fill(fuzzing::kGuard);

  std::vector<uint8_t> expected(target.Bytes(), target.Bytes() + target.Size());
  // What the segment holds (an empty stream still has a one-byte segment).
  const std::vector<uint8_t> model_stream(source.Bytes(), source.Bytes() + source.Size());
  fuzzing::ModelDecode model =
      fuzzing::DecodeRuns(model_stream, expected, lead, lead + target_size, codes);

  uint16_t length = 0xFFFF;
  bool faulted = fuzzing::Faults([&] {
    graphics::UnpackRuns(source.Selector(), 0, target.Selector(), lead, lead + target_size,
                         codes[0], codes[1], codes[2], codes[3], length);
  });
  source.CheckFence("UnpackRuns (source)");
  target.CheckFence("UnpackRuns");
  if (fuzzing::FirstDifference(source.Bytes(), stream.data(), stream.size()) >= 0)
    Fail("UnpackRuns changed its source");
  if (faulted != model.Faulted)
    Fail("UnpackRuns %s, the reference %s", faulted ? "faulted" : "did not fault",
         model.Faulted ? "faults" : "does not");
  long at = fuzzing::FirstDifference(target.Bytes(), expected.data(), expected.size());
  if (at >= 0)
    Fail("UnpackRuns wrote %02x at target offset %ld, expected %02x", target.Bytes()[at],
         at - static_cast<long>(lead), expected[at]);
  if (!faulted && length != static_cast<uint16_t>(model.Consumed))
    Fail("UnpackRuns consumed %u bytes, expected %u", length, model.Consumed & 0xFFFF);
  return 0;
}
