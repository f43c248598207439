// Turns cell pictures into the escape text that shows them: the picture
// centred in the terminal, the status line under it, only the cells that
// changed since the last picture, colour codes only when they change, and
// each frame wrapped in the synchronized update mode (?2026).
#pragma once

#include <string>
#include <vector>

#include "lifebench/host/monitor/terminal_picture.h"

namespace lifebench::host::monitor {

class TerminalPainter {
 public:
  // The text that brings a terminal of `columns` × `rows` from the last
  // picture painted to `picture`. The screen is cleared first when the
  // picture's place or shape changed, and after Forget.
  std::string Paint(const CellPicture& picture, int columns, int rows);
  // The screen no longer shows what was painted (cleared, or left).
  void Forget() { painted_ = false; }

 private:
  bool painted_ = false;
  int columns_ = 0, rows_ = 0, left_ = 0, top_ = 0;
  TerminalColours colours_ = TerminalColours::kTrueColour;
  std::vector<Cell> cells_;
  std::string status_;
};

}  // namespace lifebench::host::monitor
