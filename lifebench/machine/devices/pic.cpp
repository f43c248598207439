#include "lifebench/machine/devices/pic.h"

namespace lifebench::machine {

int InterruptController::Deliverable() const {
  for (int irq = 0; irq < 8; ++irq) {
    if (in_service_ & Bit(irq)) return -1;  // it and everything below it wait
    if ((requests_ & ~mask_) & Bit(irq)) return irq;
  }
  return -1;
}

void InterruptController::Acknowledge(int irq) {
  requests_ = static_cast<uint8_t>(requests_ & ~Bit(irq));
  in_service_ |= Bit(irq);
}

void InterruptController::WriteCommand(uint8_t value) {
  if ((value & 0x18) != 0) return;  // initialisation and OCW3 words: nothing to do here
  switch (value & 0xE0) {
    case 0x20:  // non-specific EOI
      for (int irq = 0; irq < 8; ++irq) {
        if (in_service_ & Bit(irq)) {
          in_service_ = static_cast<uint8_t>(in_service_ & ~Bit(irq));
          return;
        }
      }
      return;
    case 0x60:  // specific EOI
      in_service_ = static_cast<uint8_t>(in_service_ & ~Bit(value & 7));
      return;
    default: return;
  }
}

}  // namespace lifebench::machine
