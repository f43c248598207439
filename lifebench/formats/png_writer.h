// PNG encoding of an indexed image, its pixel aspect in the pHYs chunk.
#pragma once

#include <cstdint>
#include <vector>

#include "lifebench/formats/indexed_image.h"

namespace lifebench::formats {

// The whole file's bytes; false when the encoder could not run (no memory).
bool EncodePng(const IndexedImage& image, std::vector<uint8_t>& file);

}  // namespace lifebench::formats
