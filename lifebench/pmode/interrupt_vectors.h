/// @file
/// The program's protected-mode interrupt vectors, through DOS.
#pragma once

#include <cstdint>

#include "lifebench/machine/access/far_pointer.h"

namespace lifebench::pmode {

/// DOS 35h: the handler of interrupt `number` into `vector`.
void GetInterruptVector(uint8_t number, machine::FarPointer& vector);
/// DOS 25h: makes `vector` the handler of interrupt `number`.
void SetInterruptVector(uint8_t number, machine::FarPointer vector);

}  // namespace lifebench::pmode
