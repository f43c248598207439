/*
 * Turns 8-bit RGB into a colour number a terminal can show, and that number into the escape code
 * that selects it. The colour mode comes from a name or from the environment's values. The same
 * mode must go to both the matching and the code-writing step, since the number is a palette index
 * in one mode and packed RGB in another. No state is kept between calls.
 */
#include "lifebench/host/monitor/terminal_colours.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lifebench::host::monitor {
namespace {

// The levels of the 256-colour cube's axes, and the xterm 16-colour palette.
constexpr uint8_t kCubeLevels[6] = {0, 95, 135, 175, 215, 255};
// The order matters: a row's index is the colour number AppendColourCode turns into a code, the
// first eight from 30 and the last eight from 90.
constexpr uint8_t kAnsi[16][3] = {{0, 0, 0},       {205, 0, 0},   {0, 205, 0},   {205, 205, 0},
                                  {0, 0, 238},     {205, 0, 205}, {0, 205, 205}, {229, 229, 229},
                                  {127, 127, 127}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                  {92, 92, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// Squared distance, without the root, since results are only compared; at most 3 × 255², which
// fits an int.
int Distance(int r1, int g1, int b1, int r2, int g2, int b2) {
  return (r1 - r2) * (r1 - r2) + (g1 - g2) * (g1 - g2) + (b1 - b2) * (b1 - b2);
}

// A tie keeps the lower level: 115 lies 20 from both 95 and 135 and gives index 1.
int NearestLevel(uint8_t v) {
  int best = 0;
  for (int i = 1; i < 6; ++i)
    if (std::abs(kCubeLevels[i] - v) < std::abs(kCubeLevels[best] - v)) best = i;
  return best;
}

// The cube's nearest corner or the nearest of the 24 greys (8, 18, ... 238).
uint32_t Nearest256(uint8_t r, uint8_t g, uint8_t b) {
  // Squared distance adds up per channel, so the nearest level on each axis gives the nearest
  // corner.
  int ri = NearestLevel(r), gi = NearestLevel(g), bi = NearestLevel(b);
  int cube = Distance(r, g, b, kCubeLevels[ri], kCubeLevels[gi], kCubeLevels[bi]);
  int mean = (r + g + b) / 3;
  // Adding 5 rounds to the nearest step: mean 100 gives 97 / 10 = 9, grey 98. Without the upper
  // bound, mean 255 would give index 25, past the ramp's last, 23.
  int grey_index = mean < 8 ? 0 : mean > 238 ? 23 : (mean - 8 + 5) / 10;
  int grey = 8 + 10 * grey_index;
  // On a tie the cube wins, so pure black stays 16.
  if (Distance(r, g, b, grey, grey, grey) < cube) return static_cast<uint32_t>(232 + grey_index);
  return static_cast<uint32_t>(16 + 36 * ri + 6 * gi + bi);
}

uint32_t Nearest16(uint8_t r, uint8_t g, uint8_t b) {
  uint32_t best = 0;
  for (uint32_t i = 1; i < 16; ++i)
    if (Distance(r, g, b, kAnsi[i][0], kAnsi[i][1], kAnsi[i][2]) <
        Distance(r, g, b, kAnsi[best][0], kAnsi[best][1], kAnsi[best][2]))
      best = i;
  return best;
}

}  // namespace

// An unknown name leaves `colours` untouched.
bool ParseTerminalColours(std::string_view name, TerminalColours& colours) {
  if (name == "auto")
    colours = TerminalColours::kAuto;
  else if (name == "truecolour" || name == "truecolor" || name == "24bit")
    colours = TerminalColours::kTrueColour;
  else if (name == "256")
    colours = TerminalColours::kPalette256;
  else if (name == "16")
    colours = TerminalColours::kAnsi16;
  else
    return false;
  return true;
}

TerminalColours ColoursFromEnvironment(const char* colorterm, const char* term) {
  // Checked first, so COLORTERM overrides a 16-colour TERM.
  if (colorterm != nullptr &&
      (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
    return TerminalColours::kTrueColour;
  if (term != nullptr && (std::strcmp(term, "linux") == 0 || std::strncmp(term, "vt", 2) == 0 ||
                          std::strcmp(term, "ansi") == 0))
    return TerminalColours::kAnsi16;
  return TerminalColours::kPalette256;
}

uint32_t NearestTerminalColour(TerminalColours colours, uint8_t red, uint8_t green, uint8_t blue) {
  switch (colours) {
    case TerminalColours::kPalette256: return Nearest256(red, green, blue);
    case TerminalColours::kAnsi16: return Nearest16(red, green, blue);
    // kAuto lands here too and is treated as 24-bit.
    default: return uint32_t{red} << 16 | uint32_t{green} << 8 | blue;
  }
}

void AppendColourCode(std::string& out, TerminalColours colours, uint32_t colour, bool background) {
  char code[48];
  switch (colours) {
    case TerminalColours::kPalette256:
      std::snprintf(code, sizeof code, "\x1b[%d;5;%um", background ? 48 : 38, colour);
      break;
    case TerminalColours::kAnsi16:
      std::snprintf(code, sizeof code, "\x1b[%um",
                    (colour < 8 ? 30 + colour : 90 + colour - 8) + (background ? 10 : 0));
      break;
    default:
      std::snprintf(code, sizeof code, "\x1b[%d;2;%u;%u;%um", background ? 48 : 38, colour >> 16,
                    (colour >> 8) & 255, colour & 255);
  }
  out += code;
}

}  // namespace lifebench::host::monitor
