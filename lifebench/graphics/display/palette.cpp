// The DAC's colour table and the screen's copy of it in Palette.
#include "lifebench/graphics/display/screen_surface.h"
#include "lifebench/pmode/ports.h"

namespace lifebench::graphics {
namespace {

constexpr uint16_t kDacReadIndex = 0x3C7, kDacWriteIndex = 0x3C8, kDacData = 0x3C9;

}  // namespace

// The index is set once: the DAC moves to the next entry after every third read, so 768 reads fill
// the table in order.
void ScreenSurface::LoadPalette() {
  pmode::OutPort(kDacReadIndex, 0);
  for (auto& entry : Palette)
    for (uint8_t& component : entry) component = pmode::InPort(kDacData);
}

void ScreenSurface::SetPaletteEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  // The DAC holds 6 bits a component, so 64 becomes 0; masking first keeps Palette equal to what
  // LoadPalette would read back.
  const uint8_t components[3] = {static_cast<uint8_t>(red & 0x3F),
                                 static_cast<uint8_t>(green & 0x3F),
                                 static_cast<uint8_t>(blue & 0x3F)};
  pmode::OutPort(kDacWriteIndex, index);
  for (int i = 0; i < 3; ++i) {
    Palette[index][i] = components[i];
    pmode::OutPort(kDacData, components[i]);
  }
}

}  // namespace lifebench::graphics
