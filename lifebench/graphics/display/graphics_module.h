/// @file
/// The graphics module's variables and its start-up, run by the run-time
/// system before the program's main body.
#pragma once

#include <cstdint>

#include "lifebench/machine/access/far_pointer.h"
#include "lifebench/rtl/module_data.h"

namespace lifebench::graphics {

struct EdgeEntry;

/// The graphics module's variables.
struct GraphicsVariables {
  /// The selector of the VGA graphics window at A000h; A000h until
  /// graphics::Startup() replaces it. A surface on it lies in the VGA window.
  uint16_t VideoSelector = 0xA000;
  /// The polygon fill's row extents, from the heap; nil before the start-up.
  EdgeEntry* EdgeTable = nullptr;
  /// A setting a program may change before ScreenSurface::SetMode(): never
  /// use the linear frame buffer. False.
  bool NoLinearBuffer = false;
  /// A setting a program may change before ScreenSurface::SetMode(): always
  /// move the window through the BIOS (VBE 4F05h), never the adapter's own
  /// window function. False.
  bool BiosWindowCall = false;
  /// The one real-mode call structure, in the program's data segment (made
  /// by graphics::Startup()).
  machine::FarPointer RealRegs;
  machine::FarPointer SavedExitProc;  ///< the exit-procedure chain's head before
};
/// The module's variables, loaded with their initial values at every start.
inline rtl::ModuleData<GraphicsVariables> Graphics;

/// Hooks the exit-procedure chain, takes the polygon fill's edge table from
/// the heap (an exhausted heap stops the program with run-time error 203)
/// and makes VideoSelector. Pass it to rtl::RuntimeSystem::Run() after
/// pmode::Startup; its exit procedure gives the table back.
void Startup();

}  // namespace lifebench::graphics
