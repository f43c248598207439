/// @file
/// What the program calls of the DPMI host: INT 31h and the services the host
/// exports under KERNEL. Thin calls; the logic around them lives with the callers.
#pragma once

#include <cstdint>

#include "lifebench/machine/access/far_pointer.h"
#include "lifebench/machine/access/registers.h"

namespace lifebench::pmode {

using machine::FarPointer;
using machine::Registers;

/// INT 31h with the function number in AX. Carry set means failure.
void Dpmi(Registers& r);
/// DOS INT 21h as the host passes it through.
void Dos(Registers& r);
/// Software interrupt `number` through the program's protected-mode vector.
void Intr(uint8_t number, Registers& r);

/// The services the DPMI host exports under KERNEL, by their names there.
/// Every one needs the machine.
namespace kernel {
/// The task's initialisation; the run-time system calls it first.
uint16_t InitTask();
/// A global block of `size` bytes; its handle, 0 on failure. Blocks over
/// 64 KB get consecutive selectors AHIncr() apart.
uint16_t GlobalAlloc(uint16_t flags, uint32_t size);
/// The block's first selector at offset 0; nil for a bad handle.
FarPointer GlobalLock(uint16_t handle);
/// The handle of the block whose selector this is; 0 if none.
uint16_t GlobalHandle(uint16_t selector);
/// Undoes one GlobalLock(); true while the block stays locked.
bool GlobalUnlock(uint16_t handle);
/// Frees the block; 0 on success, else the handle.
uint16_t GlobalFree(uint16_t handle);
/// The linear base of `selector`.
uint32_t GetSelectorBase(uint16_t selector);
/// __AHINCR: the step from one 64 KB tile's selector to the next.
uint16_t AHIncr();
/// __0040H: a selector over the BIOS data area at segment 0040h.
uint16_t Selector0040H();
/// A block below 1 MB: its segment in the high word, its selector in the
/// low word; 0 on failure.
uint32_t GlobalDOSAlloc(uint32_t size);
/// Frees a GlobalDOSAlloc() block; 0 on success, else the selector.
uint16_t GlobalDOSFree(uint16_t selector);
/// A new selector, a copy of `selector`'s descriptor (for 0, a data
/// segment of base 0 and limit 0); 0 on failure.
uint16_t AllocSelector(uint16_t selector);
/// Frees a selector; 0 on success, else the selector.
uint16_t FreeSelector(uint16_t selector);
/// Sets the selector's linear base; the selector, 0 on failure.
uint16_t SetSelectorBase(uint16_t selector, uint32_t base);
/// Sets the selector's limit (the last valid offset); returns 0.
uint16_t SetSelectorLimit(uint16_t selector, uint32_t limit);
/// A new code selector with the base and limit of data selector
/// `selector`; 0 on failure.
uint16_t AllocDStoCSAlias(uint16_t selector);
}  // namespace kernel

}  // namespace lifebench::pmode
