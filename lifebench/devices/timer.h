/// @file
/// The millisecond timer: counter 0 of the interval timer reprogrammed to a
/// given rate, the timer interrupt (INT 08h) and the tick hook (INT 1Ch) taken
/// over, and the ticks counted in TickCount. Every ChainDivider-th tick goes on
/// to the previous INT 08h handler, so the BIOS time of day keeps its pace.
///
/// The handlers run on the interrupt thread; TickCount is what they share with
/// the main flow.
#pragma once

#include <atomic>
#include <cstdint>

#include "lifebench/machine/access/far_pointer.h"
#include "lifebench/rtl/module_data.h"

namespace lifebench::devices {

/// The module's variables.
struct TimerVariables {
  /// Ticks since the last start or reset; advanced on the interrupt thread.
  std::atomic<int32_t> TickCount{0};
  /// StartTimer() has run.
  bool TimerRunning = false;
  /// Ticks since the previous INT 08h handler was last called.
  uint16_t ChainCount = 0;
  /// Ticks per call of the previous INT 08h handler (55 at 1000 Hz).
  uint16_t ChainDivider = 0;
  /// The INT 08h vector StartTimer() replaced.
  machine::FarPointer OldTimerVector;
  /// The INT 1Ch vector StartTimer() replaced.
  machine::FarPointer OldTickHookVector;
  machine::FarPointer SavedExitProc;  ///< the exit-procedure chain's head before
};
/// The module's variables, loaded with their initial values at every start.
inline rtl::ModuleData<TimerVariables> Timer;

/// Installs the handlers and programs counter 0 to `frequency` ticks a
/// second (at least 19); does nothing when the timer already runs. An exit
/// procedure puts the vectors and the BIOS's rate back at the end of the
/// program. Needs the machine, inside a program run.
void StartTimer(int32_t frequency);
/// Sets TickCount to 0.
void ResetTickCount();

/// The module's start-up, for rtl::RuntimeSystem::Run(): the timer is
/// not running.
void TimerStartup();

}  // namespace lifebench::devices
