// PCX encoding of an indexed image: version 3.0 with a 256-colour palette,
// each scan line run-length packed.
#pragma once

#include <cstdint>
#include <vector>

#include "lifebench/formats/indexed_image.h"

namespace lifebench::formats {

std::vector<uint8_t> EncodePcx(const IndexedImage& image);

}  // namespace lifebench::formats
