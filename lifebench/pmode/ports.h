/// @file
/// The program's port instructions: a byte in from, or out to, an I/O port.
#pragma once

#include <cstdint>

namespace lifebench::pmode {

/// A byte in from I/O port `port` of the machine.
uint8_t InPort(uint16_t port);
/// A byte out to I/O port `port` of the machine.
void OutPort(uint16_t port, uint8_t value);

}  // namespace lifebench::pmode
