/*
 * Counts timer ticks in the BIOS data area and passes each on to the hook vector while INT 08h is
 * still its own. InstallBiosTimer places both routines and sets their vectors; TimerTick then runs
 * on each timer interrupt, and BiosTickCount reads the same dword atomically.
 */
#include "lifebench/machine/devices/bios_timer.h"

#include <atomic>
#include <cstdint>
#include <memory>

#include "lifebench/machine/devices/bios_data_area.h"
#include "lifebench/machine/devices/pic.h"
#include "lifebench/machine/machine.h"

namespace lifebench::machine {
namespace {

// The count is shared with whatever reads it on the main flow.
std::atomic_ref<uint32_t> TickCountIn(Machine& m) {
  return std::atomic_ref<uint32_t>(
      *reinterpret_cast<uint32_t*>(m.Memory().Host(bda::kBase + bda::kTickCount)));
}

void TimerTick(Machine& m, FarPointer self, Registers& r) {
  std::atomic_ref<uint32_t> count = TickCountIn(m);
  uint32_t next = count.load(std::memory_order_relaxed) + 1;
  // The highest count kept is 0x1800AF; the tick after it stores 0 and sets the midnight flag.
  if (next >= bda::kTicksPerDay) {
    next = 0;
    std::atomic_ref<uint8_t>(*m.Memory().Host(bda::kBase + bda::kMidnight)).store(1);
  }
  count.store(next, std::memory_order_relaxed);
  if (m.Vector(0x08) == self) {
    // The hook works on a copy, so its register changes do not reach the interrupted caller.
    Registers hook = r;
    m.Int(0x1C, hook);
  }
  m.Ports().Out(InterruptController::kCommandPort, InterruptController::kEndOfInterrupt);
}

}  // namespace

void InstallBiosTimer(Machine& machine) {
  // The routine's own address is known once it is placed.
  auto self = std::make_shared<FarPointer>();
  *self = machine.HostCode([&machine, self](Registers& r) { TimerTick(machine, *self, r); });
  machine.SetVector(0x08, *self);
  machine.SetVector(0x1C, machine.HostCode([](Registers&) {}));
}

uint32_t BiosTickCount(Machine& machine) { return TickCountIn(machine).load(); }

}  // namespace lifebench::machine
