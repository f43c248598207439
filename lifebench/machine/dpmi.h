// The DPMI host's INT 31h services, over the register record.
//
//   0000h allocate descriptors   CX count            -> AX first selector
//   0001h free descriptor        BX selector
//   0002h segment to descriptor  BX real-mode segment -> AX selector (the same for every call)
//   0006h get segment base       BX selector         -> CX:DX linear base
//   000Bh get descriptor         BX selector, ES:DI  8-byte buffer
//   000Ch set descriptor         BX selector, ES:DI  8-byte buffer
//   0300h simulate real-mode int BL interrupt, BH flags, CX 0 stack words,
//                                ES:DI the 50-byte real-mode call structure
//   0800h map physical address   BX:CX address, SI:DI size -> BX:CX linear
// Carry set means failure, with the DPMI error code in AX.
#pragma once

#include "lifebench/machine/access/registers.h"

namespace lifebench::machine {

class Machine;

namespace dpmi_error {
inline constexpr uint16_t kUnsupported = 0x8001;
inline constexpr uint16_t kDescriptorUnavailable = 0x8011;
inline constexpr uint16_t kPhysicalMemoryUnavailable = 0x8012;
inline constexpr uint16_t kInvalidValue = 0x8021;
inline constexpr uint16_t kInvalidSelector = 0x8022;
}  // namespace dpmi_error

void DpmiService(Machine& machine, Registers& r);

}  // namespace lifebench::machine
