// The program's protected-mode interrupt vectors, through DOS.
#pragma once

#include <cstdint>

#include "lifebench/machine/far_pointer.h"

namespace pmode {

void GetInterruptVector(uint8_t number, machine::FarPointer& vector);
void SetInterruptVector(uint8_t number, machine::FarPointer vector);

}  // namespace pmode
