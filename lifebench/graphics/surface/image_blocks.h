// The layout of the pixel blocks PutImage, GetImage and PutSprite take in the
// caller's memory; every field is little-endian.
//
// ImageBlock: Width (16-bit), Height (16-bit), then Width x Height pixel
// bytes row after row. SpriteBlock: an 8-byte header, a row table whose first
// entry is its own size in bytes (2 x rows), then one record per row: a byte
// RunCount and RunCount runs of Skip (16-bit), Count (16-bit) and Count
// pixel bytes.
#pragma once

#include <cstdint>

namespace lifebench::graphics::blocks {

inline constexpr uint32_t kImageWidth = 0;
inline constexpr uint32_t kImageHeight = 2;
inline constexpr uint32_t kImagePixels = 4;
inline constexpr uint32_t kSpriteRowTable = 8;

}  // namespace lifebench::graphics::blocks
