// DOS INT 21h as the host passes it through.
//
//   25h set protected-mode vector   AL number, DS:DX handler
//   35h get protected-mode vector   AL number -> ES:BX
//   2Ch time of day                 -> CH hours, CL minutes, DH seconds, DL 1/100 s
//   40h write to a file handle      BX handle, CX count, DS:DX buffer -> AX written
// Carry set means failure, with the DOS error code in AX.
#pragma once

#include "lifebench/machine/access/registers.h"
#include "lifebench/machine/dos_error.h"

namespace lifebench::machine {

class Machine;

void DosService(Machine& machine, Registers& r);

}  // namespace lifebench::machine
