/// @file
/// The library's built-in 8 x 8 font: printable ASCII (32 to 126), the light
/// and double box-drawing lines and corners, and the block and shade
/// elements, as DrawText() draws them.
#pragma once

#include <array>
#include <cstdint>

namespace lifebench::graphics {

/// Pixels from one character cell to the next.
inline constexpr int kGlyphWidth = 8;
/// Rows of a character cell.
inline constexpr int kGlyphHeight = 8;

/// One glyph: row 0 at the top, bit 7 of a row its leftmost column.
using GlyphRows = std::array<uint8_t, kGlyphHeight>;

/// True when the font has a glyph of its own for code point `c`.
bool HasGlyph(char32_t c);

/// The glyph of code point `c`; a hollow box for one the font lacks.
///
/// Letters and digits stand in columns 0 to 6 of rows 0 to 6, with row 7
/// for descenders, so a cell's last column is the gap to the next one. The
/// lines of the box-drawing glyphs run through row 3 and column 3 (the
/// double ones through rows 2 and 4 and columns 2 and 4) to the cell's
/// edges, so that neighbouring cells join.
const GlyphRows& Glyph(char32_t c);

}  // namespace lifebench::graphics
