// The millisecond timer: counter 0 of the interval timer reprogrammed to a
// given rate, the timer interrupt (INT 08h) and the tick hook (INT 1Ch) taken
// over, and the ticks counted in TickCount. Every ChainDivider-th tick goes on
// to the previous INT 08h handler, so the BIOS time of day keeps its pace.
//
// The handlers run on the interrupt thread; TickCount is what they share with
// the main flow.
#pragma once

#include <atomic>
#include <cstdint>

#include "lifebench/machine/far_pointer.h"

namespace devices {

// Ticks since the last start or reset.
extern std::atomic<int32_t> TickCount;
extern bool TimerRunning;
extern uint16_t ChainCount;    // ticks since the previous handler was last called
extern uint16_t ChainDivider;  // ticks per call of the previous handler
extern machine::FarPointer OldTimerVector;
extern machine::FarPointer OldTickHookVector;

// Installs the handlers and programs counter 0 to `frequency` ticks a second
// (at least 19); does nothing when the timer already runs. An exit procedure
// puts the vectors and the BIOS's rate back at the end of the program.
void StartTimer(int32_t frequency);
void ResetTickCount();

// The module's start-up: the timer is not running.
void TimerStartup();

}  // namespace devices
