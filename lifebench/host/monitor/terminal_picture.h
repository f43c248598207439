// A frame laid out as terminal cells. A picture of at most two colours is
// drawn in braille cells, 2 × 4 dots each, so that 320 × 200 takes 160 × 50
// cells at 1:1; a picture of more colours in half-block cells ("▄", the lower
// pixel as foreground, the upper as background). When the terminal is too
// small the picture shrinks by a whole factor, and no detail vanishes: a dot
// is set when any pixel of its block differs from the background (the most
// frequent colour), and a half-block pixel takes its block's most frequent
// colour other than the background. A status line under the picture then
// names the scale, as in "320×200 at 1:2".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lifebench/host/monitor/terminal_colours.h"
#include "lifebench/machine/video/video_adapter.h"

namespace lifebench::host::monitor {

struct Cell {
  char32_t Glyph = U' ';
  uint32_t Foreground = 0, Background = 0;  // from NearestTerminalColour
  bool operator==(const Cell&) const = default;
};

struct CellPicture {
  TerminalColours Colours = TerminalColours::kTrueColour;
  int Columns = 0, Rows = 0;  // the cells the picture takes
  int Scale = 1;              // each dot or half-block pixel shows Scale × Scale pixels
  std::vector<Cell> Cells;    // Columns × Rows, rows top down
  std::string Status;         // empty when there is no row for it
};

// Lays `frame` out for a terminal of `columns` × `rows` cells. `colours` is
// resolved (not kAuto). The picture is empty when not one cell fits.
CellPicture LayOutPicture(const machine::video::Frame& frame, int columns, int rows,
                          TerminalColours colours);

// The frame shrunk by the same rule, one pixel per `scale` × `scale` block,
// as 0xRRGGBB values row by row (for the window, when the picture is larger
// than the desktop): with two colours a pixel takes the other colour when
// any pixel of its block has it, else its block's most frequent colour other
// than the background. `width` and `height` receive its size.
std::vector<uint32_t> ShrinkPicture(const machine::video::Frame& frame, int scale, int& width,
                                    int& height);

}  // namespace lifebench::host::monitor
