// DrawText and TextWidth: UTF-8 text in the built-in 8 x 8 font.
#include <algorithm>

#include "lifebench/graphics/draw/font.h"
#include "lifebench/graphics/surface/surface.h"

namespace lifebench::graphics {
namespace {

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// Takes the first character off `text`. A byte that does not begin a
// well-formed UTF-8 sequence (a stray continuation byte, an overlong form, a
// surrogate, a cut-off sequence) is a character of its own, U+FFFD, so every
// byte of bad input still takes a cell.
char32_t TakeCharacter(std::string_view& text) {
  const auto byte = [&text](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(0);
  size_t length = 0;
  char32_t c = 0;
  uint8_t low = 0x80, high = 0xBF;  // the second byte's range
  if (lead < 0x80) {
    text.remove_prefix(1);
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // overlong below U+0800
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // overlong below U+10000
    if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
  }
  bool well_formed = length != 0 && text.size() >= length && byte(1) >= low && byte(1) <= high;
  for (size_t i = 1; well_formed && i < length; ++i) {
    well_formed = IsContinuation(byte(i));
    c = (c << 6) | (byte(i) & 0x3F);
  }
  if (!well_formed) {
    text.remove_prefix(1);
    return U'\uFFFD';
  }
  text.remove_prefix(length);
  return c;
}

// Draws the set pixels of one glyph with its top left at (left, top), each
// row's runs of set pixels as one span. Cells and rows are reckoned in 32
// bits, so a cell that starts near the edge of the 16-bit range does not
// wrap to the other side; every span is clipped here before it is drawn.
void DrawGlyph(Surface& s, int32_t left, int32_t top, const GlyphRows& glyph, uint8_t colour) {
  for (int r = 0; r < kGlyphHeight; ++r) {
    const int32_t y = top + r;
    if (y < 0 || y > s.MaxY || glyph[r] == 0) continue;
    for (int c = 0; c < kGlyphWidth;) {
      if ((glyph[r] & (0x80 >> c)) == 0) {
        ++c;
        continue;
      }
      int end = c;
      while (end + 1 < kGlyphWidth && (glyph[r] & (0x80 >> (end + 1))) != 0) ++end;
      const int32_t x1 = std::max<int32_t>(left + c, 0);
      const int32_t x2 = std::min<int32_t>(left + end, s.MaxX);
      if (x1 <= x2)
        s.HLine(static_cast<int16_t>(x1), static_cast<int16_t>(x2), static_cast<int16_t>(y),
                colour);
      c = end + 1;
    }
  }
}

}  // namespace

void Surface::DrawText(int16_t x, int16_t y, std::string_view text, uint8_t colour) {
  if (y > MaxY || y + kGlyphHeight <= 0) return;
  for (int32_t left = x; !text.empty() && left <= MaxX; left += kGlyphWidth) {
    const GlyphRows& glyph = Glyph(TakeCharacter(text));
    if (left + kGlyphWidth > 0) DrawGlyph(*this, left, y, glyph, colour);
  }
}

size_t Surface::TextWidth(std::string_view text) {
  size_t characters = 0;
  for (; !text.empty(); ++characters) TakeCharacter(text);
  return characters * kGlyphWidth;
}

}  // namespace lifebench::graphics
