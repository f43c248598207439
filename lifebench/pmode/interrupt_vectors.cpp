/*
 * Reads and replaces interrupt handlers by DOS calls, each with a fresh register set holding the
 * function number in AH and the interrupt in AL.
 */
#include "lifebench/pmode/interrupt_vectors.h"

#include "lifebench/pmode/dpmi_host.h"

namespace lifebench::pmode {

void GetInterruptVector(uint8_t number, machine::FarPointer& vector) {
  Registers r;
  r.AX = machine::Word(0x35, number);
  Dos(r);
  vector.Offset = r.BX;
  vector.Selector = r.ES;
}

void SetInterruptVector(uint8_t number, machine::FarPointer vector) {
  Registers r;
  r.AX = machine::Word(0x25, number);
  r.DS = vector.Selector;
  r.DX = vector.Offset;
  Dos(r);
}

}  // namespace lifebench::pmode
