// The program's own code and data as the loader laid them out: the far
// address of a routine (what taking its address gives), far calls, and the
// data segment that module variables live in.
#pragma once

#include <cstdint>

#include "lifebench/machine/access/far_pointer.h"
#include "lifebench/machine/access/registers.h"

namespace lifebench::pmode {

// The far address of a routine in the program's code segment; the same
// routine always has the same address.
machine::FarPointer CodeAddress(void (*routine)(machine::Registers&));

// A far call to `target`; a selector that is not code, an offset past its
// limit or an address with no code there is a protection fault.
void CallFar(machine::FarPointer target, machine::Registers& r);

// The program's data segment (DS) and room in it for `size` bytes of a
// module's static data; returns the offset.
uint16_t DataSelector();
uint16_t ReserveStatic(uint16_t size);

}  // namespace lifebench::pmode
