/// @file
/// The BIOS's keyboard services.
///
/// INT 09h (IRQ 1) reads a scan code from port 60h, keeps the shift, ctrl, alt
/// and lock states in the flags bytes at 0040h:0017h and 0040h:0018h, turns a
/// make code into a keystroke (scan code in the high byte, character in the low
/// byte; E0h as the character of the grey cursor keys) in the 16-word buffer at
/// 0040h:001Eh, and acknowledges the interrupt controller.
///
/// INT 16h, the enhanced functions:
///   AH = 10h  waits for a keystroke and takes it: AX = keystroke
///   AH = 11h  zero flag clear and AX = the next keystroke, left in the buffer;
///             zero flag set when there is none
///   AH = 05h  puts CX (CH scan code, CL character) into the buffer: AL = 0, or
///             AL = 1 when the buffer is full
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

#include "lifebench/machine/access/registers.h"

namespace lifebench::machine {

class Machine;

/// INT 09h and INT 16h over the BIOS data area of one machine.
class BiosKeyboard {
 public:
  /// The services over `machine`'s BIOS data area and keyboard controller.
  explicit BiosKeyboard(Machine& machine);

  /// The INT 09h handler.
  void KeyboardInterrupt();
  /// INT 16h with the function in AH.
  void Service(Registers& r);

 private:
  void Scan(uint8_t code, bool extended);
  std::optional<uint16_t> PeekLocked() const;
  void PopLocked();
  bool PutLocked(uint16_t keystroke);
  uint8_t& Byte(uint16_t offset) const;
  uint16_t Word(uint16_t offset) const;
  void SetWord(uint16_t offset, uint16_t value) const;

  Machine& machine_;
  /// The buffer is shared by the interrupt thread and the main flow.
  mutable std::mutex mutex_;
  std::condition_variable available_;
};

}  // namespace lifebench::machine
