// The program's port instructions: a byte in from, or out to, an I/O port.
#pragma once

#include <cstdint>

namespace pmode {

uint8_t InPort(uint16_t port);
void OutPort(uint16_t port, uint8_t value);

}  // namespace pmode
