/// @file
/// The graphics module's way to the video BIOS: the layout of the real-mode
/// call structure shared by the VBE queries, real-mode interrupts through
/// DPMI 0300h and the window routines.
#pragma once

#include <cstdint>

#include "lifebench/machine/access/far_pointer.h"
#include "lifebench/machine/access/registers.h"

namespace lifebench::graphics {

using machine::FarPointer;
using machine::Registers;

/// Offsets in the 50-byte DPMI real-mode call structure.
namespace real_regs {
/// The offset of the field of that name.
/// @{
inline constexpr uint16_t kEDI = 0x00, kESI = 0x04, kEBP = 0x08, kEBX = 0x10, kEDX = 0x14,
                          kECX = 0x18, kEAX = 0x1C, kFlags = 0x20, kES = 0x22, kDS = 0x24,
                          kSP = 0x2E, kSS = 0x30;
/// @}
inline constexpr uint16_t kSize = 50;  ///< the structure's size
}  // namespace real_regs

/// DPMI 0300h: the real-mode interrupt `int_no` over the call structure at
/// `regs`, which holds the real-mode registers afterwards.
void RealInterrupt(uint8_t int_no, FarPointer regs);

/// INT 10h from protected mode, registers only.
void VideoInterrupt(Registers& r);

/// The window routine of mode 13h: returns at once (the frame fits the
/// window).
void NullWindow(Registers& r);
/// The window routine through the BIOS: VBE 4F05h with the caller's BX
/// (BH = 0, BL = window) and DX (position), AX kept.
void BiosWindow(Registers& r);

}  // namespace lifebench::graphics
