/// @file
/// The benchmark's main program: sets up the display and two boards, then runs
/// Conway's Life until a key is pressed or 10,000 ticks of the 1000 Hz timer
/// have passed, and writes the number of generations it computed.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "lifebench/graphics/display/screen_surface.h"
#include "lifebench/graphics/surface/surface.h"
#include "lifebench/rtl/module_data.h"
#include "lifebench/rtl/runtime.h"

namespace lifebench::driver {

/// A row of the mode table: the boards' size and the display mode.
struct ModeRecord {
  uint16_t Width;   ///< pixels per row
  uint16_t Height;  ///< rows
  uint16_t Mode;    ///< 13h or a VBE mode number
};

/// The main program's globals.
struct ProgramVariables {
  /// Generations computed so far.
  uint16_t Generations = 0;
  /// The screen, in static storage.
  graphics::ScreenSurface Screen;
  /// The two boards, on the heap.
  graphics::Surface* Board[2] = {nullptr, nullptr};
  /// The index of the board holding the newest generation.
  uint16_t Current = 0;
  /// The index of the other board.
  uint16_t Other = 1;
  /// The mode table's row in use.
  ModeRecord ModeSpec{};
};
/// The main program's globals, loaded with their initial values at every start.
inline rtl::ModuleData<ProgramVariables> Program;

/// The row of the mode table the program asks for: 0, 320 x 200 in mode
/// 13h, unless whoever builds the machine picks another row to time. Set
/// from outside before a run, as a patched constant in the executable would
/// be; the program only reads it, so it is not loaded with the globals.
inline uint8_t ModeNumber = 0;

/// Fills `record` from the mode table; numbers other than 1 to 5 give
/// 320 x 200 in mode 13h.
void SelectMode(uint8_t number, ModeRecord& record);
/// Exchanges `a` and `b`.
void Swap(uint16_t& a, uint16_t& b);

/// The program's modules, in start-up order: protected-mode services,
/// graphics, keyboard, random cells, timer.
std::initializer_list<rtl::RuntimeSystem::Startup> Modules();
/// The main program's own statements, for rtl::RuntimeSystem::Run()
/// after Modules().
void Main();

}  // namespace lifebench::driver
