/*
 * Forwards port access to the current machine, looked up at each call, so one must exist.
 */
#include "lifebench/pmode/ports.h"

#include "lifebench/machine/machine.h"

namespace lifebench::pmode {

uint8_t InPort(uint16_t port) { return machine::Machine::Current().Ports().In(port); }
void OutPort(uint16_t port, uint8_t value) { machine::Machine::Current().Ports().Out(port, value); }

}  // namespace lifebench::pmode
