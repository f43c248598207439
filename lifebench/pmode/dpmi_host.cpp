/*
 * Forwards the program's interrupts and KERNEL calls to the machine that is current at the time of
 * the call. Interrupts take their input from the caller's register block and leave their results
 * in it, carry flag included, so the block must be filled before the call and checked after it. No
 * state is kept here.
 */
#include "lifebench/pmode/dpmi_host.h"

#include "lifebench/machine/machine.h"

namespace lifebench::pmode {
namespace {

// Looked up afresh on each call rather than cached, so a change of current machine takes effect at
// the next call.
machine::Machine& Host() { return machine::Machine::Current(); }

}  // namespace

void Dpmi(Registers& r) { Host().Int(0x31, r); }
void Dos(Registers& r) { Host().Int(0x21, r); }
void Intr(uint8_t number, Registers& r) { Host().Int(number, r); }

namespace kernel {

uint16_t InitTask() { return Host().Kernel().InitTask(); }
uint16_t GlobalAlloc(uint16_t flags, uint32_t size) {
  return Host().Kernel().GlobalAlloc(flags, size);
}
FarPointer GlobalLock(uint16_t handle) { return Host().Kernel().GlobalLock(handle); }
uint16_t GlobalHandle(uint16_t selector) { return Host().Kernel().GlobalHandle(selector); }
bool GlobalUnlock(uint16_t handle) { return Host().Kernel().GlobalUnlock(handle); }
uint16_t GlobalFree(uint16_t handle) { return Host().Kernel().GlobalFree(handle); }
uint32_t GetSelectorBase(uint16_t selector) { return Host().Kernel().GetSelectorBase(selector); }
// A compile-time constant, so this one does not look up the machine.
uint16_t AHIncr() { return machine::Kernel::kAHIncr; }
// Comes from the machine itself rather than from its Kernel object, unlike the selector calls
// around it.
uint16_t Selector0040H() { return Host().BiosDataSelector(); }
uint32_t GlobalDOSAlloc(uint32_t size) { return Host().Kernel().GlobalDOSAlloc(size); }
uint16_t GlobalDOSFree(uint16_t selector) { return Host().Kernel().GlobalDOSFree(selector); }
uint16_t AllocSelector(uint16_t selector) { return Host().Kernel().AllocSelector(selector); }
uint16_t FreeSelector(uint16_t selector) { return Host().Kernel().FreeSelector(selector); }
uint16_t SetSelectorBase(uint16_t selector, uint32_t base) {
  return Host().Kernel().SetSelectorBase(selector, base);
}
uint16_t SetSelectorLimit(uint16_t selector, uint32_t limit) {
  return Host().Kernel().SetSelectorLimit(selector, limit);
}
uint16_t AllocDStoCSAlias(uint16_t selector) { return Host().Kernel().AllocDStoCSAlias(selector); }

}  // namespace kernel
}  // namespace lifebench::pmode
