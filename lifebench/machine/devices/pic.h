/// @file
/// The interrupt controller (8259A, the master only: IRQ 0 to 7 on INT 08h to
/// 0Fh). Ports:
///   20h  write: OCW2, 20h is a non-specific end of interrupt (the highest
///        priority IRQ in service leaves service), 60h + n a specific one;
///        read: the request register
///   21h  read and write: the mask register, a set bit holds its IRQ back
/// An IRQ is delivered when it is requested, not masked and no IRQ of the same
/// or a higher priority (a lower number) is in service; it stays in service
/// until its end of interrupt.
///
/// Not thread-safe on its own: the interrupt hub serialises every call.
#pragma once

#include <cstdint>

namespace lifebench::machine {

/// The master 8259A.
class InterruptController {
 public:
  /// Its ports and the end-of-interrupt command.
  /// @{
  static constexpr uint16_t kCommandPort = 0x20;
  static constexpr uint16_t kMaskPort = 0x21;
  static constexpr uint8_t kEndOfInterrupt = 0x20;
  /// @}
  /// The vector of IRQ 0.
  static constexpr uint8_t kFirstVector = 0x08;

  /// Raises IRQ `irq`'s request line.
  void Request(int irq) { requests_ |= Bit(irq); }
  /// The IRQ to deliver next, -1 when none may be delivered now.
  int Deliverable() const;
  /// The processor takes the IRQ: it leaves the request register for service.
  void Acknowledge(int irq);

  /// A write to port 20h: an end of interrupt.
  void WriteCommand(uint8_t value);
  /// A read of port 20h: the request register.
  uint8_t ReadCommand() const { return requests_; }
  /// A write to port 21h.
  void WriteMask(uint8_t value) { mask_ = value; }
  /// A read of port 21h.
  uint8_t ReadMask() const { return mask_; }

  /// The in-service register: bit n while IRQ n is served.
  uint8_t InService() const { return in_service_; }

 private:
  static constexpr uint8_t Bit(int irq) { return static_cast<uint8_t>(1u << irq); }

  uint8_t requests_ = 0;
  uint8_t in_service_ = 0;
  uint8_t mask_ = 0xFC;  ///< as the BIOS leaves it: the timer and the keyboard open
};

}  // namespace lifebench::machine
