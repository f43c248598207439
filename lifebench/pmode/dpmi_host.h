// What the program calls of the DPMI host: INT 31h and the services the host
// exports under KERNEL. Thin calls; the logic around them lives with the callers.
#pragma once

#include <cstdint>

#include "lifebench/machine/far_pointer.h"
#include "lifebench/machine/registers.h"

namespace pmode {

using machine::FarPointer;
using machine::Registers;

// INT 31h with the function number in AX. Carry set means failure.
void Dpmi(Registers& r);
// DOS INT 21h as the host passes it through.
void Dos(Registers& r);
// Software interrupt `number` through the program's protected-mode vector.
void Intr(uint8_t number, Registers& r);
// Calls an interrupt handler the way an interrupt calls it (flags pushed, far
// call, interrupt return).
void CallHandler(FarPointer handler, Registers& r);

namespace kernel {
uint16_t InitTask();
uint16_t GlobalAlloc(uint16_t flags, uint32_t size);
FarPointer GlobalLock(uint16_t handle);
uint16_t GlobalHandle(uint16_t selector);
bool GlobalUnlock(uint16_t handle);
uint16_t GlobalFree(uint16_t handle);
uint32_t GetSelectorBase(uint16_t selector);
uint16_t AHIncr();                       // __AHINCR
uint16_t Selector0040H();                // __0040H, the BIOS data area
uint32_t GlobalDOSAlloc(uint32_t size);  // segment:selector, 0 on failure
uint16_t GlobalDOSFree(uint16_t selector);
uint16_t AllocSelector(uint16_t selector);
uint16_t FreeSelector(uint16_t selector);
uint16_t SetSelectorBase(uint16_t selector, uint32_t base);
uint16_t SetSelectorLimit(uint16_t selector, uint32_t limit);
uint16_t AllocDStoCSAlias(uint16_t selector);
}  // namespace kernel

}  // namespace pmode
