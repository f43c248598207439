// DecodePng on any bytes: it either refuses with a reason or gives a picture
// within the limits whose pixels and palette survive a write and a second
// read unchanged, and that loads into a board with those pixels. The input
// is the file; the fuzz build reads past wrong
// checksums, so that mutated chunks are decoded, not merely refused.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "lifebench/files/picture_files.h"
#include "lifebench/formats/png_reader.h"
#include "lifebench/formats/png_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  using namespace lifebench::formats;
  const ImageLimits limits{4096, 1200};  // the row table's 1200 rows
  DecodedImage image;
  std::string error;
  if (!DecodePng({input, size}, limits, image, error)) {
    if (error.empty()) lifebench::fuzzing::Fail("refused without a reason");
    return 0;
  }
  if (image.Width == 0 || image.Height == 0 || image.Width > limits.MaxWidth ||
      image.Height > limits.MaxHeight || image.Pixels.size() != size_t{image.Width} * image.Height)
    lifebench::fuzzing::Fail("a %u x %u picture with %zu pixels", image.Width, image.Height,
                             image.Pixels.size());
  const IndexedImage again{image.Width, image.Height, image.Pixels, image.Palette, image.PerUnitX,
                           image.PerUnitY};
  std::vector<uint8_t> file;
  if (!EncodePng(again, file)) lifebench::fuzzing::Fail("the picture could not be written");
  DecodedImage reread;
  if (!DecodePng(file, limits, reread, error))
    lifebench::fuzzing::Fail("its own encoding refused: %s", error.c_str());
  if (reread.Pixels != image.Pixels || reread.Palette != image.Palette)
    lifebench::fuzzing::Fail("the picture changed on a write and a second read");

  // Loaded into a board on the machine, it has the same pixels and palette.
  lifebench::fuzzing::Pc();
  lifebench::files::Picture picture;
  if (!lifebench::files::ReadPng({input, size}, picture, error))
    lifebench::fuzzing::Fail("no board for a picture the reader took: %s", error.c_str());
  const lifebench::graphics::Surface& board = *picture.Board;
  const auto count = static_cast<uint32_t>(image.Pixels.size());
  if (board.MaxX + 1 != image.Width || board.MaxY + 1 != image.Height ||
      picture.Info.Colours != image.Palette ||
      !std::equal(image.Pixels.begin(), image.Pixels.end(),
                  lifebench::machine::cpu::ReadRange(board.Selector, board.BaseOffset, count)))
    lifebench::fuzzing::Fail("the board differs from the picture read");
  return 0;
}
