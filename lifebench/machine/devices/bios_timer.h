// The BIOS's timer services. INT 08h (IRQ 0) counts ticks since midnight in
// the data area (dword at 0040h:006Ch, the midnight flag at 0040h:0070h),
// raises INT 1Ch and acknowledges the interrupt controller. INT 1Ch, the tick
// hook, returns at once until a program takes it over.
//
// The BIOS raises the program's INT 1Ch only while INT 08h is its own. A
// program that has taken INT 08h over raises INT 1Ch itself, once per tick;
// when it passes a tick on to the BIOS, the BIOS's hook stays its own, so no
// tick is counted twice.
#pragma once

#include <cstdint>

namespace lifebench::machine {

class Machine;

void InstallBiosTimer(Machine& machine);

// The tick count at 0040h:006Ch, read as the timer interrupt writes it.
uint32_t BiosTickCount(Machine& machine);

}  // namespace lifebench::machine
