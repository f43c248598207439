/*
 * Issues BIOS interrupts through the pmode layer, over a register block in memory or straight from
 * the caller's registers.
 */
#include "lifebench/graphics/display/vbe.h"

#include "lifebench/pmode/dpmi_host.h"

namespace lifebench::graphics {

void RealInterrupt(uint8_t int_no, FarPointer regs) {
  Registers r;
  r.AX = 0x0300;
  r.BX = machine::Word(1, int_no);
  // No stack words are copied for the real-mode handler.
  r.CX = 0;
  r.ES = regs.Selector;
  r.DI = regs.Offset;
  pmode::Dpmi(r);
}

void VideoInterrupt(Registers& r) { pmode::Intr(0x10, r); }

void NullWindow(Registers&) {}

void BiosWindow(Registers& r) {
  uint16_t saved_ax = r.AX;
  r.AX = 0x4F05;
  VideoInterrupt(r);
  // This overwrites the VBE status the BIOS returned in AX.
  r.AX = saved_ax;
}

}  // namespace lifebench::graphics
