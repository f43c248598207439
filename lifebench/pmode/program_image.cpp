/*
 * Forwards code addresses, far calls and the data selector to the current machine, and static room
 * to the run-time system, whose offsets stay below 0x4000 and so fit 16 bits.
 */
#include "lifebench/pmode/program_image.h"

#include "lifebench/machine/machine.h"
#include "lifebench/rtl/runtime.h"

namespace lifebench::pmode {

machine::FarPointer CodeAddress(void (*routine)(machine::Registers&)) {
  return machine::Machine::Current().ProgramCode(routine);
}

void CallFar(machine::FarPointer target, machine::Registers& r) {
  machine::Machine::Current().CallFar(target, r);
}

uint16_t DataSelector() { return machine::Machine::Current().ProgramDataSelector(); }

uint16_t ReserveStatic(uint16_t size) {
  return static_cast<uint16_t>(rtl::RuntimeSystem::Current().ReserveStatic(size));
}

}  // namespace lifebench::pmode
