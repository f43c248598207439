/// @file
/// The benchmark's main program: sets up the display and two boards, then runs
/// Conway's Life until a key is pressed or 10,000 ticks of the 1000 Hz timer
/// have passed, and writes the number of generations it computed.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "lifebench/graphics/display/screen_surface.h"
#include "lifebench/graphics/surface/surface.h"
#include "lifebench/machine/runtime.h"

namespace driver {

/// A row of the mode table: the boards' size and the display mode.
struct ModeRecord {
  uint16_t Width;   ///< pixels per row
  uint16_t Height;  ///< rows
  uint16_t Mode;    ///< 13h or a VBE mode number
};

/// Generations computed so far.
extern uint16_t Generations;
/// The screen, in static storage.
extern graphics::ScreenSurface Screen;
/// The two boards, on the heap.
extern graphics::Surface* Board[2];
/// The index of the board holding the newest generation.
extern uint16_t Current;
/// The index of the other board.
extern uint16_t Other;
/// The mode table's row in use.
extern ModeRecord ModeSpec;

/// The row of the mode table the program asks for: 0, 320 x 200 in mode
/// 13h, unless whoever builds the machine picks another row to time.
extern uint8_t ModeNumber;

/// Fills `record` from the mode table; numbers other than 1 to 5 give
/// 320 x 200 in mode 13h.
void SelectMode(uint8_t number, ModeRecord& record);
/// Exchanges `a` and `b`.
void Swap(uint16_t& a, uint16_t& b);

/// The program's modules, in start-up order: protected-mode services,
/// graphics, keyboard, random cells, timer.
std::initializer_list<machine::RuntimeSystem::Startup> Modules();
/// The main program's own statements, for machine::RuntimeSystem::Run()
/// after Modules().
void Main();

}  // namespace driver
