// Reads a paletted PNG (1, 2, 4 or 8 bits an index, any interlacing) into
// one byte a pixel.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "lifebench/formats/decoded_image.h"

namespace lifebench::formats {

// False, with the reason, for anything else: truecolour or greyscale, a
// damaged or cut-off file, a pixel whose index lies past the palette, a
// picture past `limits`. Palette entries the file leaves out are black; the
// pixel aspect comes from its pHYs chunk.
bool DecodePng(std::span<const uint8_t> file, const ImageLimits& limits, DecodedImage& image,
               std::string& error);

}  // namespace lifebench::formats
