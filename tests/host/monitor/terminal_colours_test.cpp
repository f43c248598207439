/*
 * Tests how the terminal's colour depth is chosen and how a colour is turned into an escape code
 * for that depth. The depth comes from environment values or from an option's name;
 * NearestTerminalColour then maps 8-bit RGB to a number whose meaning depends on the depth, and
 * AppendColourCode writes that number as a foreground or background code. Both calls must be given
 * the same depth, since 14 is a bright cyan in one and a packed RGB value in another.
 */
#include "lifebench/host/monitor/terminal_colours.h"

#include <gtest/gtest.h>

namespace lifebench::host::monitor {
namespace {

// A Colorterm of truecolor or 24bit wins, even over the Term linux. Other values such as "yes" are
// ignored and Term decides: linux and vt100 give 16 colours, and the remaining cases, an unset
// Term included, give 256.
TEST(TerminalColours, EnvironmentChoosesTheDepth) {
  struct Case {
    const char* Colorterm;
    const char* Term;
    TerminalColours Expected;
  } cases[] = {
      {"truecolor", "xterm-256color", TerminalColours::kTrueColour},
      {"24bit", nullptr, TerminalColours::kTrueColour},
      {nullptr, "xterm-256color", TerminalColours::kPalette256},
      {nullptr, "screen", TerminalColours::kPalette256},
      {nullptr, nullptr, TerminalColours::kPalette256},
      {"yes", "tmux-256color", TerminalColours::kPalette256},
      {nullptr, "linux", TerminalColours::kAnsi16},
      {nullptr, "vt100", TerminalColours::kAnsi16},
      {"truecolor", "linux", TerminalColours::kTrueColour},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ColoursFromEnvironment(c.Colorterm, c.Term), c.Expected)
        << (c.Colorterm ? c.Colorterm : "(unset)") << " " << (c.Term ? c.Term : "(unset)");
}

TEST(TerminalColours, ParsesTheOptionsNames) {
  TerminalColours colours = TerminalColours::kAuto;
  EXPECT_TRUE(ParseTerminalColours("16", colours));
  EXPECT_EQ(colours, TerminalColours::kAnsi16);
  EXPECT_TRUE(ParseTerminalColours("truecolor", colours));
  EXPECT_EQ(colours, TerminalColours::kTrueColour);
  EXPECT_TRUE(ParseTerminalColours("256", colours));
  EXPECT_EQ(colours, TerminalColours::kPalette256);
  // An unknown name is refused and the earlier choice stays.
  EXPECT_FALSE(ParseTerminalColours("88", colours));
  EXPECT_EQ(colours, TerminalColours::kPalette256);
}

// In the 256-colour cube an index is 16 + 36r + 6g + b, with steps 0 to 5 at levels 0, 95, 135,
// 175, 215 and 255. So (130, 65, 0) is nearest to steps 2, 1, 0, giving 16 + 72 + 6 = 94, while
// grey 128 matches entry 244 of the grey ramp exactly. With 16 colours, numbers from 8 up use the
// bright codes: 14 is 90 + 6 = 96, or 106 as background.
TEST(TerminalColours, NearestColourAndItsCode) {
  struct Case {
    TerminalColours Colours;
    uint8_t R, G, B;
    uint32_t Expected;
    const char* Foreground;
    const char* Background;
  } cases[] = {
      {TerminalColours::kTrueColour, 0, 255, 255, 0x00FFFF, "\x1b[38;2;0;255;255m",
       "\x1b[48;2;0;255;255m"},
      {TerminalColours::kPalette256, 0, 0, 0, 16, "\x1b[38;5;16m", "\x1b[48;5;16m"},
      {TerminalColours::kPalette256, 0, 255, 255, 51, "\x1b[38;5;51m", "\x1b[48;5;51m"},
      {TerminalColours::kPalette256, 255, 255, 255, 231, "\x1b[38;5;231m", "\x1b[48;5;231m"},
      {TerminalColours::kPalette256, 128, 128, 128, 244, "\x1b[38;5;244m", "\x1b[48;5;244m"},
      {TerminalColours::kPalette256, 130, 65, 0, 94, "\x1b[38;5;94m", "\x1b[48;5;94m"},
      {TerminalColours::kAnsi16, 0, 0, 0, 0, "\x1b[30m", "\x1b[40m"},
      {TerminalColours::kAnsi16, 0, 255, 255, 14, "\x1b[96m", "\x1b[106m"},
      {TerminalColours::kAnsi16, 200, 0, 0, 1, "\x1b[31m", "\x1b[41m"},
  };
  for (const Case& c : cases) {
    uint32_t colour = NearestTerminalColour(c.Colours, c.R, c.G, c.B);
    EXPECT_EQ(colour, c.Expected) << int{c.R} << "," << int{c.G} << "," << int{c.B};
    std::string fg, bg;
    AppendColourCode(fg, c.Colours, colour, false);
    AppendColourCode(bg, c.Colours, colour, true);
    EXPECT_EQ(fg, c.Foreground);
    EXPECT_EQ(bg, c.Background);
  }
}

TEST(TerminalColours, EveryDacColourMapsInsideEachPalette) {
  for (int v = 0; v < 256; v += 5)
    for (int w = 0; w < 256; w += 51) {
      auto r = static_cast<uint8_t>(v), g = static_cast<uint8_t>(w),
           b = static_cast<uint8_t>(255 - v);
      // Entries 0 to 15 are left out because terminals let the user redefine them; black therefore
      // maps to 16, not 0.
      EXPECT_GE(NearestTerminalColour(TerminalColours::kPalette256, r, g, b), 16u);
      EXPECT_LE(NearestTerminalColour(TerminalColours::kPalette256, r, g, b), 255u);
      EXPECT_LE(NearestTerminalColour(TerminalColours::kAnsi16, r, g, b), 15u);
    }
}

}  // namespace
}  // namespace lifebench::host::monitor
