/// @file
/// The colours a terminal can show: 24-bit codes, the 256-colour palette (its
/// 6 × 6 × 6 cube and grey ramp) or the 16 ANSI colours, and the SGR codes that
/// select each.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lifebench::host::monitor {

/// The colours to draw with; kAuto asks the environment (ColoursFromEnvironment).
enum class TerminalColours : uint8_t { kAuto, kTrueColour, kPalette256, kAnsi16 };

/// "auto", "truecolour" (or "truecolor", "24bit"), "256", "16"; false for any other name.
bool ParseTerminalColours(std::string_view name, TerminalColours& colours);

/// What the terminal says it has: COLORTERM of "truecolor" or "24bit" means
/// 24-bit codes; a TERM known to have 16 colours only (the Linux console, vt*,
/// ansi) means those; otherwise the 256-colour palette, which nearly every
/// terminal emulator has. Either may be null (unset).
TerminalColours ColoursFromEnvironment(const char* colorterm, const char* term);

/// The colour the terminal shows for 8-bit red, green and blue: the value
/// itself (0xRRGGBB) for 24-bit codes, else the nearest palette index.
uint32_t NearestTerminalColour(TerminalColours colours, uint8_t red, uint8_t green, uint8_t blue);

/// Appends the SGR sequence that makes `colour` (from NearestTerminalColour)
/// the foreground, or the background.
void AppendColourCode(std::string& out, TerminalColours colours, uint32_t colour, bool background);

}  // namespace lifebench::host::monitor
