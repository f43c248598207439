/*
 * Speeds up the timer interrupt and counts its ticks while the previous handler is still called at
 * about its old pace. StartTimer keeps the exit procedure and both vectors in the shared Timer
 * variables before replacing them. From then on INT 08h enters TimerInterrupt, which raises INT
 * 1Ch, where TickHook counts, and then either chains or acknowledges. TimerExit works from those
 * saved values, so it relies on StartTimer having run.
 */
#include "lifebench/devices/timer.h"

#include <cmath>

#include "lifebench/machine/access/registers.h"
#include "lifebench/pmode/dpmi_host.h"
#include "lifebench/pmode/interrupt_vectors.h"
#include "lifebench/pmode/ports.h"
#include "lifebench/pmode/program_image.h"
#include "lifebench/rtl/runtime.h"

namespace lifebench::devices {

namespace {

using machine::Registers;

constexpr long double kBiosTicksPerSecond = 18.2L;
constexpr int32_t kPitClock = 1193180;
constexpr uint8_t kTimerInterrupt = 0x08;
constexpr uint8_t kTickHook = 0x1C;
constexpr uint16_t kPitControl = 0x43;
constexpr uint16_t kPitCounter0 = 0x40;
// Counter 0, low byte then high byte, mode 3 (square wave), binary.
constexpr uint8_t kCounter0Mode3 = 0b00'11'011'0;
constexpr uint16_t kPicCommand = 0x20;
constexpr uint8_t kEndOfInterrupt = 0x20;

void ProgramCounter0(uint16_t divisor) {
  pmode::OutPort(kPitControl, kCounter0Mode3);
  pmode::OutPort(kPitCounter0, machine::Low(divisor));
  pmode::OutPort(kPitCounter0, machine::High(divisor));
}

void TickHook(Registers&) { Timer->TickCount.fetch_add(1, std::memory_order_relaxed); }

void TimerInterrupt(Registers& r) {
  const Registers saved = r;
  // The hook and the chained handler each get their own copy of the registers, so what one changes
  // reaches neither the other nor the interrupted code.
  Registers hook = r;
  pmode::Intr(kTickHook, hook);
  Timer->ChainCount = static_cast<uint16_t>(Timer->ChainCount + 1);
  if (Timer->ChainCount == Timer->ChainDivider) {
    Timer->ChainCount = 0;
    // The previous handler (the BIOS's) acknowledges the interrupt itself.
    Registers chained = r;
    pmode::CallFar(Timer->OldTimerVector, chained);
  } else {
    pmode::OutPort(kPicCommand, kEndOfInterrupt);
  }
  r = saved;
}

// Puts back what StartTimer replaced, in the reverse order: the BIOS's rate,
// then the two vectors.
void TimerExit(Registers&) {
  rtl::SetExitProc(Timer->SavedExitProc);
  ProgramCounter0(0);  // 65536 input cycles: 18.2 Hz
  pmode::SetInterruptVector(kTickHook, Timer->OldTickHookVector);
  pmode::SetInterruptVector(kTimerInterrupt, Timer->OldTimerVector);
  Timer->TimerRunning = false;
}

}  // namespace

void StartTimer(int32_t frequency) {
  if (Timer->TimerRunning) return;
  Timer->TickCount.store(0, std::memory_order_relaxed);
  Timer->ChainCount = 0;
  // The rate in BIOS ticks, rounded: 1000 / 18.2 = 54.9 gives 55. It is set before the vector
  // changes because the handler compares ChainCount with it from its first tick.
  Timer->ChainDivider =
      static_cast<uint16_t>(std::llrint(static_cast<long double>(frequency) / kBiosTicksPerSecond));
  // 1000 Hz gives 1193 input cycles a tick. 19 Hz gives 62798; 18 Hz would give 66287, which no
  // longer fits 16 bits.
  auto divisor = static_cast<uint16_t>(kPitClock / frequency);
  Timer->SavedExitProc = rtl::GetExitProc();
  rtl::SetExitProc(pmode::CodeAddress(&TimerExit));
  pmode::GetInterruptVector(kTimerInterrupt, Timer->OldTimerVector);
  pmode::SetInterruptVector(kTimerInterrupt, pmode::CodeAddress(&TimerInterrupt));
  pmode::GetInterruptVector(kTickHook, Timer->OldTickHookVector);
  pmode::SetInterruptVector(kTickHook, pmode::CodeAddress(&TickHook));
  ProgramCounter0(divisor);
  Timer->TimerRunning = true;
}

void ResetTickCount() { Timer->TickCount.store(0, std::memory_order_relaxed); }

void TimerStartup() { Timer->TimerRunning = false; }

}  // namespace lifebench::devices
