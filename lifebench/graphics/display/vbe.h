// The graphics module's way to the video BIOS: the real-mode call structure
// shared by the VBE queries, real-mode interrupts through DPMI 0300h, the
// window routines, and the module's settings.
#pragma once

#include <cstdint>

#include "lifebench/machine/far_pointer.h"
#include "lifebench/machine/registers.h"

namespace graphics {

using machine::FarPointer;
using machine::Registers;

// Settings a program may change before SetMode: never try the linear frame
// buffer; always move the window through the BIOS.
extern bool NoLinearBuffer;
extern bool BiosWindowCall;

// Offsets in the 50-byte DPMI real-mode call structure.
namespace real_regs {
inline constexpr uint16_t kEDI = 0x00, kESI = 0x04, kEBP = 0x08, kEBX = 0x10, kEDX = 0x14,
                          kECX = 0x18, kEAX = 0x1C, kFlags = 0x20, kES = 0x22, kDS = 0x24,
                          kSP = 0x2E, kSS = 0x30;
inline constexpr uint16_t kSize = 50;
}  // namespace real_regs

// RealRegs: the one call structure, in the program's data segment (made by
// the graphics module's start-up).
FarPointer RealRegs();
void SetRealRegs(FarPointer where);

// DPMI 0300h: the real-mode interrupt IntNo over the structure at `regs`.
void RealInterrupt(uint8_t int_no, FarPointer regs);

// INT 10h from protected mode, registers only.
void VideoInterrupt(Registers& r);

// The window routines: BH = 0, BL = window, DX = position.
void NullWindow(Registers& r);
void BiosWindow(Registers& r);

}  // namespace graphics
