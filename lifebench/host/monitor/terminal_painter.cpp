/*
 * Builds one string of escape codes per picture by comparing it with the cells, status and
 * placement saved from the previous call. A change of placement, size or colour mode drops that
 * memory and redraws everything. The saved state is updated as if the terminal had already shown
 * the text, so each result must be sent, in order.
 */
#include "lifebench/host/monitor/terminal_painter.h"

#include <cstdio>

namespace lifebench::host::monitor {
namespace {

// Encodes UTF-8 in one to three bytes, enough up to U+FFFF: U+2584 becomes E2 96 84.
void AppendGlyph(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void MoveTo(std::string& out, int row, int column) {
  char code[32];
  std::snprintf(code, sizeof code, "\x1b[%d;%dH", row, column);
  out += code;
}

}  // namespace

std::string TerminalPainter::Paint(const CellPicture& picture, int columns, int rows) {
  const int height = picture.Rows + (picture.Status.empty() ? 0 : 1);
  // Terminal positions count from 1: 61 cells in 80 columns start at column 10.
  const int left = (columns - picture.Columns) / 2 + 1, top = (rows - height) / 2 + 1;
  std::string out = "\x1b[?2026h";
  if (!painted_ || left != left_ || top != top_ || picture.Columns != columns_ ||
      picture.Rows != rows_ || picture.Colours != colours_) {
    out += "\x1b[0m\x1b[2J";
    cells_.assign(picture.Cells.size(), Cell{});
    status_.clear();
    painted_ = false;
  }
  // Every cell is drawn the first time; after that, the changed ones.
  bool known_colours = false;
  uint32_t foreground = 0, background = 0;
  for (int y = 0; y < picture.Rows; ++y) {
    bool placed = false;
    for (int x = 0; x < picture.Columns; ++x) {
      const size_t at = static_cast<size_t>(y) * picture.Columns + x;
      const Cell& cell = picture.Cells[at];
      if (painted_ && cells_[at] == cell) {
        // The cursor does not pass a skipped cell, so the next changed one needs its own move.
        placed = false;
        continue;
      }
      cells_[at] = cell;
      if (!placed) {
        MoveTo(out, top + y, left + x);
        placed = true;
      }
      // The previous frame ended with a colour reset, so the first cell drawn sends both colours.
      if (!known_colours || cell.Foreground != foreground) {
        AppendColourCode(out, picture.Colours, cell.Foreground, false);
        foreground = cell.Foreground;
      }
      if (!known_colours || cell.Background != background) {
        AppendColourCode(out, picture.Colours, cell.Background, true);
        background = cell.Background;
      }
      known_colours = true;
      AppendGlyph(out, cell.Glyph);
    }
  }
  if (picture.Status != status_) {
    // Without this reset the erase below could fill the line with the last cell's background.
    out += "\x1b[0m";
    MoveTo(out, top + picture.Rows, 1);
    out += "\x1b[2K";
    if (!picture.Status.empty()) {
      MoveTo(out, top + picture.Rows, left);
      out += picture.Status;
    }
    status_ = picture.Status;
  }
  out += "\x1b[0m\x1b[?2026l";
  painted_ = true;
  columns_ = picture.Columns;
  rows_ = picture.Rows;
  left_ = left;
  top_ = top;
  colours_ = picture.Colours;
  return out;
}

}  // namespace lifebench::host::monitor
