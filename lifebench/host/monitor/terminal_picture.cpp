#include "lifebench/host/monitor/terminal_picture.h"

#include <algorithm>
#include <array>

#include "lifebench/host/capture/screenshot.h"

namespace lifebench::host::monitor {
namespace {

// Braille dot bits by position in the cell: dots 1-3 and 7 down the left
// column, 4-6 and 8 down the right one.
constexpr uint8_t kDotBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

// The colours the frame shows, by 8-bit RGB, and how often each is seen.
struct ColourCensus {
  std::array<uint32_t, 256> Rgb{};  // of each index
  uint32_t Background = 0;          // the most frequent colour
  uint32_t Other = 0;               // another colour seen, when there is one
  int Distinct = 0;
};

ColourCensus TakeCensus(const machine::video::Frame& frame) {
  ColourCensus census;
  std::array<uint64_t, 256> count{};
  for (uint8_t v : frame.Pixels) ++count[v];
  for (unsigned i = 0; i < 256; ++i) census.Rgb[i] = capture::RgbOf(frame, i);
  // Indices of the same colour count together; ties go to the lower index.
  std::vector<std::pair<uint32_t, uint64_t>> colours;
  for (int i = 0; i < 256; ++i) {
    if (count[i] == 0) continue;
    auto same = std::find_if(colours.begin(), colours.end(),
                             [&](const auto& c) { return c.first == census.Rgb[i]; });
    if (same == colours.end())
      colours.push_back({census.Rgb[i], count[i]});
    else
      same->second += count[i];
  }
  census.Distinct = static_cast<int>(colours.size());
  auto most = std::max_element(colours.begin(), colours.end(),
                               [](const auto& a, const auto& b) { return a.second < b.second; });
  census.Background = most->first;
  census.Other = census.Background;
  for (const auto& c : colours)
    if (c.first != census.Background) census.Other = c.first;
  return census;
}

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// A dot per Scale × Scale block, set when any pixel of the block is not of
// the background colour.
std::vector<uint8_t> SetDots(const machine::video::Frame& frame, const ColourCensus& census,
                             int scale, int dots_wide, int dots_high) {
  std::array<bool, 256> set{};
  for (int i = 0; i < 256; ++i) set[i] = census.Rgb[i] != census.Background;
  std::vector<uint8_t> dots(static_cast<size_t>(dots_wide) * dots_high, 0);
  const int width = frame.Mode.Width, height = frame.Mode.Height;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = &frame.Pixels[static_cast<size_t>(y) * width];
    uint8_t* dot_row = &dots[static_cast<size_t>(y / scale) * dots_wide];
    for (int x = 0; x < width; ++x) dot_row[x / scale] |= set[row[x]];
  }
  return dots;
}

// The colour of each Scale × Scale block: its most frequent index of a colour
// other than the background (the lower index on a tie), else the background.
std::vector<uint32_t> BlockColours(const machine::video::Frame& frame, const ColourCensus& census,
                                   int scale, int blocks_wide, int blocks_high) {
  std::vector<uint32_t> blocks(static_cast<size_t>(blocks_wide) * blocks_high, census.Background);
  const int width = frame.Mode.Width, height = frame.Mode.Height;
  std::array<uint32_t, 256> count{};
  for (int by = 0; by < blocks_high; ++by) {
    for (int bx = 0; bx < blocks_wide; ++bx) {
      int best = -1;
      const int y_end = std::min(height, (by + 1) * scale),
                x_end = std::min(width, (bx + 1) * scale);
      for (int y = by * scale; y < y_end; ++y)
        for (int x = bx * scale; x < x_end; ++x) {
          uint8_t v = frame.Pixels[static_cast<size_t>(y) * width + x];
          if (census.Rgb[v] == census.Background) continue;
          ++count[v];
          if (best < 0 || count[v] > count[best] || (count[v] == count[best] && v < best)) best = v;
        }
      if (best >= 0) blocks[static_cast<size_t>(by) * blocks_wide + bx] = census.Rgb[best];
      if (scale > 1)
        for (int y = by * scale; y < y_end; ++y)
          for (int x = bx * scale; x < x_end; ++x)
            count[frame.Pixels[static_cast<size_t>(y) * width + x]] = 0;
      else if (best >= 0)
        count[best] = 0;
    }
  }
  return blocks;
}

uint32_t Shown(TerminalColours colours, uint32_t rgb) {
  return NearestTerminalColour(colours, static_cast<uint8_t>(rgb >> 16),
                               static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
}

}  // namespace

CellPicture LayOutPicture(const machine::video::Frame& frame, int columns, int rows,
                          TerminalColours colours) {
  CellPicture picture;
  picture.Colours = colours;
  if (!frame.Valid() || columns < 1 || rows < 1) return picture;
  const int width = frame.Mode.Width, height = frame.Mode.Height;
  const ColourCensus census = TakeCensus(frame);
  const bool braille = census.Distinct <= 2;
  const int cell_wide = braille ? 2 : 1, cell_high = braille ? 4 : 2;

  // The smallest whole shrink that fits: at 1:1 the picture may take every
  // row; shrunk, one row is kept for the status line.
  int scale = 1, cells_wide = 0, cells_high = 0;
  for (;; ++scale) {
    cells_wide = CeilDiv(CeilDiv(width, scale), cell_wide);
    cells_high = CeilDiv(CeilDiv(height, scale), cell_high);
    const int room = scale == 1 || rows == 1 ? rows : rows - 1;
    if (cells_wide <= columns && cells_high <= room) break;
  }
  picture.Columns = cells_wide;
  picture.Rows = cells_high;
  picture.Scale = scale;
  picture.Cells.resize(static_cast<size_t>(cells_wide) * cells_high);

  const int dots_wide = cells_wide * cell_wide, dots_high = cells_high * cell_high;
  if (braille) {
    const std::vector<uint8_t> dots = SetDots(frame, census, scale, dots_wide, dots_high);
    const uint32_t foreground = Shown(colours, census.Other);
    const uint32_t background = Shown(colours, census.Background);
    for (int cy = 0; cy < cells_high; ++cy)
      for (int cx = 0; cx < cells_wide; ++cx) {
        uint8_t bits = 0;
        for (int dy = 0; dy < 4; ++dy)
          for (int dx = 0; dx < 2; ++dx)
            if (dots[static_cast<size_t>(cy * 4 + dy) * dots_wide + cx * 2 + dx])
              bits |= kDotBit[dy][dx];
        picture.Cells[static_cast<size_t>(cy) * cells_wide + cx] = {U'\u2800' + bits, foreground,
                                                                    background};
      }
  } else {
    const std::vector<uint32_t> blocks = BlockColours(frame, census, scale, dots_wide, dots_high);
    for (int cy = 0; cy < cells_high; ++cy)
      for (int cx = 0; cx < cells_wide; ++cx) {
        uint32_t upper = blocks[static_cast<size_t>(cy * 2) * dots_wide + cx];
        uint32_t lower = blocks[static_cast<size_t>(cy * 2 + 1) * dots_wide + cx];
        picture.Cells[static_cast<size_t>(cy) * cells_wide + cx] = {
            U'\u2584', Shown(colours, lower), Shown(colours, upper)};
      }
  }

  if (cells_high < rows) {
    std::string status = std::to_string(width) + "\u00d7" + std::to_string(height) +
                         " at 1:" + std::to_string(scale);
    // The sign × takes two bytes and one column.
    if (static_cast<int>(status.size()) - 1 <= columns) picture.Status = std::move(status);
  }
  return picture;
}

std::vector<uint32_t> ShrinkPicture(const machine::video::Frame& frame, int scale, int& width,
                                    int& height) {
  width = CeilDiv(frame.Mode.Width, scale);
  height = CeilDiv(frame.Mode.Height, scale);
  const ColourCensus census = TakeCensus(frame);
  if (census.Distinct > 2) return BlockColours(frame, census, scale, width, height);
  const std::vector<uint8_t> dots = SetDots(frame, census, scale, width, height);
  std::vector<uint32_t> rgb(dots.size());
  for (size_t i = 0; i < dots.size(); ++i) rgb[i] = dots[i] ? census.Other : census.Background;
  return rgb;
}

}  // namespace lifebench::host::monitor
