// Reads a 256-colour PCX file: one plane of 8 bits, run-length encoded, the
// palette after a 0Ch byte at the end.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "lifebench/formats/decoded_image.h"

namespace lifebench::formats {

// False, with the reason, for anything else: another depth or plane count,
// no palette, a window or line length that contradicts itself, pixel data
// that ends early, a picture past `limits`.
bool DecodePcx(std::span<const uint8_t> file, const ImageLimits& limits, DecodedImage& image,
               std::string& error);

}  // namespace lifebench::formats
