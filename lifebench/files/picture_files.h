/// @file
/// Surfaces to and from picture files: PNG and 256-colour PCX.
///
/// A file is written whole or not at all (a temporary file beside it, renamed
/// once complete); what was at the name before stays on any failure. Loading
/// takes 8-bit paletted files only, into a new board: anything else is
/// refused with a reason, never half read.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "lifebench/graphics/surface/owned_surface.h"
#include "lifebench/graphics/surface/surface.h"

namespace lifebench::files {

/// Red, green and blue (0 to 255) of each of the 256 colours.
using Palette = std::array<uint8_t, 768>;

/// What a picture file holds besides its pixels.
struct PictureInfo {
  Palette Colours{};      ///< the palette
  uint32_t PerUnitX = 1;  ///< the pixel's shape: pixels per unit along x
  uint32_t PerUnitY = 1;  ///< and along y (6 and 5: a pixel 5 wide to 6 tall)
};

/// A picture loaded into a board of its own.
struct Picture {
  graphics::OwnedSurface Board;  ///< the pixels; its Palette holds Colours in 6 bits
  PictureInfo Info;              ///< the palette and pixel shape as the file has them
};

/// The surface's Palette (6 bits, 0 to 63, the DAC's scale) in 8 bits.
Palette PaletteOf(const graphics::Surface& surface);

/// Writes every pixel of `surface` (a board, a view or the screen) to `path`
/// as PNG or PCX. False, with the reason naming the path, when the surface
/// has no pixels or the file cannot be written.
/// @{
bool SavePng(graphics::Surface& surface, const PictureInfo& info, const std::string& path,
             std::string& error);
bool SavePcx(graphics::Surface& surface, const PictureInfo& info, const std::string& path,
             std::string& error);
/// @}

/// Reads `path` into a new board of its size. False, with the reason, for a
/// file that cannot be read, one of another kind (truecolour or greyscale
/// PNG, PCX of other depths), a damaged or cut-off one, one whose header
/// contradicts itself, a picture of more than 1200 rows (the row table), or
/// no memory for the board. Needs the machine.
/// @{
bool LoadPng(const std::string& path, Picture& picture, std::string& error);
bool LoadPcx(const std::string& path, Picture& picture, std::string& error);
/// @}

/// LoadPng() and LoadPcx() for a file already in memory.
/// @{
bool ReadPng(std::span<const uint8_t> file, Picture& picture, std::string& error);
bool ReadPcx(std::span<const uint8_t> file, Picture& picture, std::string& error);
/// @}

}  // namespace lifebench::files
