/// @file
/// Screenshots of a frame: PNG with the pixel aspect of a 4:3 screen in its
/// pHYs chunk for a name ending in ".png", a 256-colour PCX image for ".pcx".
/// The frame is encoded on the host; the program's memory is not touched. The
/// file is written whole or not at all (see output_file.h).
#pragma once

#include <string>

#include "lifebench/formats/indexed_image.h"
#include "lifebench/machine/video/video_adapter.h"

namespace lifebench::machine::video {

/// Empty when `path` names a kind written here and can be written; otherwise
/// the reason. For checking the name before the frame exists.
std::string CheckScreenshotPath(const std::string& path);
/// Writes `frame` to `path` as PNG, or PCX for a name ending in ".pcx";
/// false with the reason in `error` when it cannot.
bool WriteScreenshot(const Frame& frame, const std::string& path, std::string& error);

/// The colours of a 6-bit DAC entry on an 8-bit scale.
inline uint8_t Scale6To8(uint8_t v) { return static_cast<uint8_t>((v * 255 + 31) / 63); }

/// DAC entry `index` of the frame as 0xRRGGBB on an 8-bit scale.
inline uint32_t RgbOf(const Frame& frame, unsigned index) {
  return uint32_t{Scale6To8(frame.Dac[index * 3u])} << 16 |
         uint32_t{Scale6To8(frame.Dac[index * 3u + 1])} << 8 | Scale6To8(frame.Dac[index * 3u + 2]);
}

/// The pixel aspect of the frame on a 4:3 screen, as pixels per unit along x
/// and y (5:6 shape, 6 and 5 per unit, for 320 × 200).
void PixelsPerUnit(uint16_t width, uint16_t height, uint32_t& per_x, uint32_t& per_y);

/// The frame as the image writers take it: its pixels (not copied), the DAC on
/// an 8-bit scale and the pixel shape on a 4:3 screen.
formats::IndexedImage ImageOf(const Frame& frame);

}  // namespace lifebench::machine::video
