// LayOutPicture fits any frame into any terminal and loses nothing: the
// picture and its status line fit the terminal, and with 24-bit colours a
// braille dot is raised exactly when a pixel under it is not of the
// background colour (one of the most frequent), a half-block pixel is not
// of the background when its block holds another colour. Paint of the same
// picture again sends no cell.
//
// Input: width - 1, height - 1, columns - 1, rows - 1, colours (0 24-bit,
// 1 256, 2 16), the number of palette entries used - 1 (up to 8), their 6-bit
// red, green and blue, then the pixels (each byte modulo that number, the
// bytes repeated to fill the frame).
#include <array>
#include <map>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "lifebench/host/capture/screenshot.h"
#include "lifebench/host/monitor/terminal_painter.h"
#include "lifebench/host/monitor/terminal_picture.h"

namespace {

using lifebench::host::monitor::Cell;
using lifebench::host::monitor::CellPicture;
using lifebench::host::monitor::TerminalColours;

constexpr uint8_t kDotBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

uint32_t RgbOf(const lifebench::machine::video::Frame& frame, uint8_t index) {
  const uint8_t* dac = &frame.Dac[index * 3u];
  return uint32_t{lifebench::host::capture::Scale6To8(dac[0])} << 16 |
         uint32_t{lifebench::host::capture::Scale6To8(dac[1])} << 8 |
         lifebench::host::capture::Scale6To8(dac[2]);
}

// The colours seen, by 24-bit value, and how often.
std::map<uint32_t, size_t> Census(const lifebench::machine::video::Frame& frame) {
  std::map<uint32_t, size_t> count;
  for (uint8_t v : frame.Pixels) ++count[RgbOf(frame, v)];
  return count;
}

void CheckBraille(const lifebench::machine::video::Frame& frame, const CellPicture& picture) {
  const uint32_t background = picture.Cells[0].Background;
  auto census = Census(frame);
  for (const auto& [rgb, n] : census)
    if (n > census[background])
      lifebench::fuzzing::Fail("background %06x is not the most frequent", background);
  const int k = picture.Scale, width = frame.Mode.Width, height = frame.Mode.Height;
  for (int dy = 0; dy < picture.Rows * 4; ++dy)
    for (int dx = 0; dx < picture.Columns * 2; ++dx) {
      bool any = false;
      for (int y = dy * k; y < std::min(height, (dy + 1) * k); ++y)
        for (int x = dx * k; x < std::min(width, (dx + 1) * k); ++x)
          any = any || RgbOf(frame, frame.Pixels[size_t(y) * width + x]) != background;
      const Cell& cell = picture.Cells[size_t(dy / 4) * picture.Columns + dx / 2];
      const bool raised = ((cell.Glyph - U'\u2800') & kDotBit[dy % 4][dx % 2]) != 0;
      if (raised != any)
        lifebench::fuzzing::Fail("dot (%d, %d) at 1:%d: raised %d, pixels %d", dx, dy, k, raised,
                                 any);
    }
}

void CheckHalfBlocks(const lifebench::machine::video::Frame& frame, const CellPicture& picture) {
  // The background is certain only when one colour is the most frequent.
  auto census = Census(frame);
  uint32_t background = 0;
  size_t most = 0, ties = 0;
  for (const auto& [rgb, n] : census) {
    if (n > most)
      most = n, background = rgb, ties = 0;
    else if (n == most)
      ++ties;
  }
  if (ties > 0) return;
  const int k = picture.Scale, width = frame.Mode.Width, height = frame.Mode.Height;
  for (int by = 0; by < picture.Rows * 2; ++by)
    for (int bx = 0; bx < picture.Columns; ++bx) {
      const Cell& cell = picture.Cells[size_t(by / 2) * picture.Columns + bx];
      const uint32_t shown = by % 2 ? cell.Foreground : cell.Background;
      bool other = false, present = false;
      for (int y = by * k; y < std::min(height, (by + 1) * k); ++y)
        for (int x = bx * k; x < std::min(width, (bx + 1) * k); ++x) {
          uint32_t rgb = RgbOf(frame, frame.Pixels[size_t(y) * width + x]);
          other = other || rgb != background;
          present = present || (rgb == shown && rgb != background);
        }
      if (other != (shown != background) || (other && !present))
        lifebench::fuzzing::Fail("block (%d, %d) at 1:%d shows %06x, background %06x", bx, by, k,
                                 shown, background);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  lifebench::fuzzing::Input in(input, size);
  lifebench::machine::video::Frame frame;
  frame.Mode.Graphics = true;
  frame.Mode.Width = static_cast<uint16_t>(in.Byte() % 160 + 1);
  frame.Mode.Height = static_cast<uint16_t>(in.Byte() % 160 + 1);
  frame.Mode.BytesPerRow = frame.Mode.Width;
  const int columns = in.Byte() % 200 + 1, rows = in.Byte() % 70 + 1;
  const TerminalColours colours[] = {TerminalColours::kTrueColour, TerminalColours::kPalette256,
                                     TerminalColours::kAnsi16};
  const TerminalColours chosen = colours[in.Byte() % 3];
  const int entries = in.Byte() % 8 + 1;
  for (int i = 0; i < entries * 3; ++i) frame.Dac[i] = static_cast<uint8_t>(in.Byte() & 63);
  std::vector<uint8_t> pixels = in.Rest();
  if (pixels.empty()) pixels.push_back(0);
  frame.Pixels.resize(size_t{frame.Mode.Width} * frame.Mode.Height);
  for (size_t i = 0; i < frame.Pixels.size(); ++i)
    frame.Pixels[i] = static_cast<uint8_t>(pixels[i % pixels.size()] % entries);

  const CellPicture picture = lifebench::host::monitor::LayOutPicture(frame, columns, rows, chosen);
  const int height = picture.Rows + (picture.Status.empty() ? 0 : 1);
  if (picture.Columns < 1 || picture.Columns > columns || picture.Rows < 1 || height > rows ||
      picture.Cells.size() != size_t(picture.Columns) * picture.Rows)
    lifebench::fuzzing::Fail("%d x %d cells (status '%s') in a terminal of %d x %d",
                             picture.Columns, picture.Rows, picture.Status.c_str(), columns, rows);
  const bool braille = picture.Cells[0].Glyph != U'\u2584';
  if (chosen == TerminalColours::kTrueColour) {
    if (braille)
      CheckBraille(frame, picture);
    else
      CheckHalfBlocks(frame, picture);
  }
  lifebench::host::monitor::TerminalPainter painter;
  painter.Paint(picture, columns, rows);
  if (painter.Paint(picture, columns, rows) != "\x1b[?2026h\x1b[0m\x1b[?2026l")
    lifebench::fuzzing::Fail("the same picture painted again sends cells");
  return 0;
}
