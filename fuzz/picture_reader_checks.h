// What the picture readers' fuzz targets check of any bytes: the reader
// either refuses with a reason or gives a picture within the limits whose
// pixels and palette survive the format's writer and a second read
// unchanged, and that the files layer loads into a board with those pixels.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "lifebench/files/picture_files.h"
#include "lifebench/formats/decoded_image.h"
#include "lifebench/formats/indexed_image.h"
#include "lifebench/machine/access/cpu.h"

namespace lifebench::fuzzing {

// Decode(bytes, limits, image, error) is the format's reader, Encode(image,
// file) its writer (false when it cannot write), Load(bytes, picture, error)
// the files layer's read into a board.
template <class Decode, class Encode, class Load>
void CheckPictureReader(std::span<const uint8_t> input, Decode decode, Encode encode, Load load) {
  using formats::DecodedImage;
  const formats::ImageLimits limits{4096, 1200};  // the row table's 1200 rows
  DecodedImage image;
  std::string error;
  if (!decode(input, limits, image, error)) {
    if (error.empty()) Fail("refused without a reason");
    return;
  }
  if (image.Width == 0 || image.Height == 0 || image.Width > limits.MaxWidth ||
      image.Height > limits.MaxHeight || image.Pixels.size() != size_t{image.Width} * image.Height)
    Fail("a %u x %u picture with %zu pixels", image.Width, image.Height, image.Pixels.size());
  const formats::IndexedImage again{image.Width,   image.Height,   image.Pixels,
                                    image.Palette, image.PerUnitX, image.PerUnitY};
  std::vector<uint8_t> file;
  if (!encode(again, file)) Fail("the picture could not be written");
  DecodedImage reread;
  if (!decode(file, limits, reread, error)) Fail("its own encoding refused: %s", error.c_str());
  if (reread.Pixels != image.Pixels || reread.Palette != image.Palette)
    Fail("the picture changed on a write and a second read");

  // Loaded into a board on the machine, it has the same pixels and palette.
  Pc();
  files::Picture picture;
  if (!load(input, picture, error))
    Fail("no board for a picture the reader took: %s", error.c_str());
  const graphics::Surface& board = *picture.Board;
  const auto count = static_cast<uint32_t>(image.Pixels.size());
  if (board.MaxX + 1 != image.Width || board.MaxY + 1 != image.Height ||
      picture.Info.Colours != image.Palette ||
      !std::equal(image.Pixels.begin(), image.Pixels.end(),
                  machine::cpu::ReadRange(board.Selector, board.BaseOffset, count)))
    Fail("the board differs from the picture read");
}

}  // namespace lifebench::fuzzing
