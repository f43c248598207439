// Operations whose behaviour is not built yet. Each stops the program with a
// message naming itself, so nothing can mistake one for a working operation.
#include <cstdio>
#include <cstdlib>

#include "graphics/surface/surface.h"

namespace graphics {
namespace {

// Writes the operation's name to stderr, then aborts, so no caller regains control; abort runs
// neither destructors nor atexit handlers.
[[noreturn]] void NotBuilt(const char* name) {
  std::fprintf(stderr, "Surface::%s is not built yet\n", name);
  std::abort();
}

}  // namespace

// Parameters stay unnamed because none is read: even an empty rectangle or a nil pointer ends in
// the abort.
void Surface::PutImage(int16_t, int16_t, FlatPointer) { NotBuilt("PutImage"); }
void Surface::GetImage(int16_t, int16_t, int16_t, int16_t, FlatPointer) { NotBuilt("GetImage"); }
void Surface::PutSprite(int16_t, int16_t, FlatPointer) { NotBuilt("PutSprite"); }
void Surface::Clear(uint8_t) { NotBuilt("Clear"); }
void Surface::HLine(int16_t, int16_t, int16_t, uint8_t) { NotBuilt("HLine"); }
void Surface::VLine(int16_t, int16_t, int16_t, uint8_t) { NotBuilt("VLine"); }
void Surface::Line(int16_t, int16_t, int16_t, int16_t, uint8_t) { NotBuilt("Line"); }
// surface_copy.cpp defines CopySurface and CopyRect as well. One program may hold only one
// definition of each, so these two cannot be linked together with that file.
void Surface::CopySurface(Surface&) { NotBuilt("CopySurface"); }
void Surface::CopyRect(int16_t, int16_t, Surface&, int16_t, int16_t, int16_t, int16_t) {
  NotBuilt("CopyRect");
}
void Surface::StretchCopy(int16_t, int16_t, int16_t, int16_t, Surface&, int16_t, int16_t, int16_t,
                          int16_t) {
  NotBuilt("StretchCopy");
}
void Surface::SetView(Surface&, uint16_t, uint16_t, uint16_t, uint16_t) { NotBuilt("SetView"); }
void Surface::FlipHorizontal() { NotBuilt("FlipHorizontal"); }
void Surface::UnpackImage(uint16_t, uint32_t, uint16_t, uint16_t) { NotBuilt("UnpackImage"); }

}  // namespace graphics
