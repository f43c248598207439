#include <cmath>
#include <cstring>
#include <vector>

#include "lifebench/machine/access/cpu.h"
#include "panels.h"

namespace gallery {
namespace {

using lifebench::graphics::Point;
using lifebench::graphics::Surface;

// A 40 × 40 motif: a ringed disc on a diamond, on a dark square.
void DrawMotif(Surface& s, int16_t x, int16_t y) {
  s.FillRect(x, y, static_cast<int16_t>(x + 39), static_cast<int16_t>(y + 39), kDeepBlue);
  const Point diamond[] = {{static_cast<int16_t>(x + 20), y},
                           {static_cast<int16_t>(x + 39), static_cast<int16_t>(y + 20)},
                           {static_cast<int16_t>(x + 20), static_cast<int16_t>(y + 39)},
                           {x, static_cast<int16_t>(y + 20)}};
  s.FillPolygon(4, diamond, kViolet);
  for (int16_t r = 4; r <= 12; r = static_cast<int16_t>(r + 4))
    s.Circle(static_cast<int16_t>(x + 20), static_cast<int16_t>(y + 20), r, kYellow);
  s.Rectangle(x, y, static_cast<int16_t>(x + 39), static_cast<int16_t>(y + 39), kCyan);
}

// Appends a little-endian 16-bit value.
void Put16(std::vector<uint8_t>& bytes, unsigned v) {
  bytes.push_back(static_cast<uint8_t>(v));
  bytes.push_back(static_cast<uint8_t>(v >> 8));
}

// A sprite block of a ring 41 pixels across, its hole and corners left out,
// coloured in bands by row.
std::vector<uint8_t> RingSprite() {
  constexpr int kSize = 41, kOuter = 20, kInner = 11;
  std::vector<uint8_t> bytes(8, 0);  // the header, which PutSprite skips
  Put16(bytes, 2 * kSize);           // the row table: its size first
  bytes.resize(8 + 2 * kSize, 0);
  for (int y = 0; y < kSize; ++y) {
    const int dy = y - kOuter;
    // The ring's row: from -outer to outer, minus -inner to inner.
    const int outer = static_cast<int>(std::sqrt(double(kOuter * kOuter - dy * dy)));
    const int inner_sq = kInner * kInner - dy * dy;
    const int inner = inner_sq >= 0 ? static_cast<int>(std::sqrt(double(inner_sq))) : -1;
    const uint8_t colour = static_cast<uint8_t>(kRed + (y / 6) % 8);
    if (inner < 0) {
      bytes.push_back(1);
      Put16(bytes, static_cast<unsigned>(kOuter - outer));
      Put16(bytes, static_cast<unsigned>(2 * outer + 1));
      bytes.insert(bytes.end(), static_cast<size_t>(2 * outer + 1), colour);
    } else {
      const int run = outer - inner;
      bytes.push_back(2);
      Put16(bytes, static_cast<unsigned>(kOuter - outer));
      Put16(bytes, static_cast<unsigned>(run));
      bytes.insert(bytes.end(), static_cast<size_t>(run), colour);
      Put16(bytes, static_cast<unsigned>(2 * inner + 1));
      Put16(bytes, static_cast<unsigned>(run));
      bytes.insert(bytes.end(), static_cast<size_t>(run), colour);
    }
  }
  return bytes;
}

// The bytes in a new block of flat memory.
lifebench::pmode::FlatPointer InFlatMemory(const std::vector<uint8_t>& bytes) {
  const auto size = static_cast<uint32_t>(bytes.size());
  uint16_t block = NewBlock(size);
  std::memcpy(lifebench::machine::cpu::WriteRange(block, 0, size), bytes.data(), bytes.size());
  return {0, block};
}

}  // namespace

void Images(Surface& s, lifebench::graphics::ScreenSurface&) {
  // GetImage takes the motif into an image block; PutImage sets it down again
  // in a grid.
  DrawMotif(s, 10, 10);
  const lifebench::pmode::FlatPointer image{0, NewBlock(4 + 40 * 40)};
  s.GetImage(10, 10, 49, 49, image);
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 4; ++column)
      if (row + column > 0)
        s.PutImage(static_cast<int16_t>(10 + 46 * column), static_cast<int16_t>(10 + 68 * row),
                   image);
}

void Sprites(Surface& s, lifebench::graphics::ScreenSurface&) {
  // Stripes behind, so that the ring's hole and corners show through.
  for (int16_t y = 0; y < kPanelHeight; ++y)
    if (y / 6 % 2 == 0) s.HLine(0, kPanelWidth - 1, y, kDeepGreen);
  const lifebench::pmode::FlatPointer ring = InFlatMemory(RingSprite());
  for (int k = 0; k < 7; ++k)
    s.PutSprite(static_cast<int16_t>(8 + 24 * k), static_cast<int16_t>(12 + 26 * (k % 3) + 4 * k),
                ring);
  s.PutSprite(80, 150, ring);
}

void CopiedRectangles(Surface& s, lifebench::graphics::ScreenSurface&) {
  // A source board with a motif and a checkerboard; its parts are copied
  // into the panel, the motif whole and then its quarters spread apart.
  const OwnedSurface source = Board(80, 40);
  DrawMotif(*source, 0, 0);
  for (int16_t y = 0; y < 40; y = static_cast<int16_t>(y + 5))
    for (int16_t x = 40; x < 80; x = static_cast<int16_t>(x + 5))
      if ((x / 5 + y / 5) % 2 == 0)
        source->FillRect(x, y, static_cast<int16_t>(x + 4), static_cast<int16_t>(y + 4), kOrange);
  s.CopyRect(10, 10, *source, 0, 0, 79, 39);
  for (int q = 0; q < 4; ++q) {
    const int16_t sx = static_cast<int16_t>(q % 2 * 20), sy = static_cast<int16_t>(q / 2 * 20);
    s.CopyRect(static_cast<int16_t>(110 + sx * 2), static_cast<int16_t>(10 + sy * 2), *source, sx,
               sy, static_cast<int16_t>(sx + 19), static_cast<int16_t>(sy + 19));
  }
  for (int k = 0; k < 5; ++k)
    s.CopyRect(static_cast<int16_t>(10 + 36 * k), static_cast<int16_t>(100 + 18 * (k % 2)), *source,
               40, static_cast<int16_t>(5 * k), 79, static_cast<int16_t>(5 * k + 19));
  s.CopyRect(60, 150, *source, 10, 10, 69, 29);  // across both halves
}

void Stretches(Surface& s, lifebench::graphics::ScreenSurface&) {
  // One 20 × 20 source, stretched to several sizes; the last runs past the
  // panel's corner and is clipped there.
  const OwnedSurface source = Board(20, 20);
  source->Clear(kDeepBlue);
  source->Circle(10, 10, 8, kYellow);
  source->FillRect(7, 6, 8, 8, kCyan);
  source->FillRect(12, 6, 13, 8, kCyan);
  source->Line(6, 13, 14, 13, kPink);
  source->Rectangle(0, 0, 19, 19, kWhite);
  s.StretchCopy(10, 10, 29, 29, *source, 0, 0, 19, 19);     // 1:1
  s.StretchCopy(40, 10, 99, 69, *source, 0, 0, 19, 19);     // 3 times
  s.StretchCopy(110, 10, 189, 39, *source, 0, 0, 19, 19);   // wide
  s.StretchCopy(110, 50, 129, 129, *source, 0, 0, 19, 19);  // tall
  s.StretchCopy(10, 40, 19, 49, *source, 0, 0, 19, 19);     // halved
  s.StretchCopy(140, 50, 189, 99, *source, 5, 5, 14, 14);   // the middle only
  s.StretchCopy(10, 140, 260, 300, *source, 0, 0, 19, 19);  // past the corner
}

void Mirror(Surface& s, lifebench::graphics::ScreenSurface&) {
  // A board with a label and an arrow, copied, mirrored in place and copied again.
  const OwnedSurface board = Board(180, 60);
  board->Clear(kDeepRed);
  const Point arrow[] = {{10, 30}, {40, 8}, {40, 20}, {80, 20}, {80, 40}, {40, 40}, {40, 52}};
  board->FillPolygon(7, arrow, kOrange);
  board->Polygon(7, arrow, kYellow);
  board->DrawText(92, 26, "Mirror me", kWhite);
  board->Rectangle(0, 0, 179, 59, kPink);
  s.CopyRect(10, 20, *board, 0, 0, 179, 59);
  board->FlipHorizontal();
  s.CopyRect(10, 120, *board, 0, 0, 179, 59);
}

void PaletteRamp(Surface& s, lifebench::graphics::ScreenSurface& screen) {
  // Entries 16 to 255 become a ramp: 16 hues across, 15 steps of brightness
  // down, shown as a grid of their indices.
  for (int row = 0; row < 15; ++row)
    for (int hue = 0; hue < 16; ++hue) {
      const double h = hue / 16.0 * 6, level = (row + 1) / 15.0;
      const int sector = static_cast<int>(h);
      const double f = h - sector;
      const double rgb[6][3] = {{1, f, 0},     {1 - f, 1, 0}, {0, 1, f},
                                {0, 1 - f, 1}, {f, 0, 1},     {1, 0, 1 - f}};
      auto channel = [&](int k) {
        return static_cast<uint8_t>(std::lround(63 * level * rgb[sector][k]));
      };
      screen.SetPaletteEntry(static_cast<uint8_t>(16 + row * 16 + hue), channel(0), channel(1),
                             channel(2));
    }
  for (int index = 0; index < 256; ++index) {
    const int16_t x = static_cast<int16_t>(4 + index % 16 * 12);
    const int16_t y = static_cast<int16_t>(4 + index / 16 * 13);
    s.FillRect(x, y, static_cast<int16_t>(x + 10), static_cast<int16_t>(y + 11),
               static_cast<uint8_t>(index));
  }
}

}  // namespace gallery
