// DOS INT 21h as the host passes it through.
//
//   25h set protected-mode vector   AL number, DS:DX handler
//   35h get protected-mode vector   AL number -> ES:BX
//   2Ch time of day                 -> CH hours, CL minutes, DH seconds, DL 1/100 s
//   40h write to a file handle      BX handle, CX count, DS:DX buffer -> AX written
// Carry set means failure, with the DOS error code in AX.
#pragma once

#include "lifebench/machine/registers.h"

namespace lifebench::machine {

class Machine;

namespace dos_error {
inline constexpr uint16_t kInvalidFunction = 1;
inline constexpr uint16_t kInvalidHandle = 6;
inline constexpr uint16_t kWriteFault = 29;
}  // namespace dos_error

void DosService(Machine& machine, Registers& r);

}  // namespace lifebench::machine
