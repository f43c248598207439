/// @file
/// Counter 0 of the interval timer (8254), whose output is IRQ 0. Its input
/// clock runs at 1,193,180 Hz; a tick comes every `Divisor` input cycles.
/// Ports:
///   43h  control word: bits 7-6 counter (00 = counter 0; counters 1 and 2 are
///        wired to nothing here), bits 5-4 access (01 low byte, 10 high byte,
///        11 low byte then high byte, 00 latch), bits 3-1 mode, bit 0 BCD
///   40h  counter 0's reload value, written in the order the access selects
/// A reload value of 0 counts 65536, the BIOS's 18.2 Hz. Modes 2 and 3 (and
/// their aliases 6 and 7) tick periodically; the one-shot modes do not tick.
///
/// Not thread-safe on its own: the interrupt hub serialises every call.
#pragma once

#include <cstdint>

namespace lifebench::machine {

/// Counter 0 of the 8254.
class IntervalTimer {
 public:
  /// Its ports.
  /// @{
  static constexpr uint16_t kCounter0Port = 0x40;
  static constexpr uint16_t kControlPort = 0x43;
  /// @}
  /// The input clock.
  static constexpr uint32_t kInputHz = 1193180;

  /// A write to port 43h.
  void WriteControl(uint8_t value);
  /// True when the write completed a reload value, which takes effect at once.
  bool WriteCounter0(uint8_t value);

  /// Input cycles per tick, 1 to 65536.
  uint32_t Divisor() const { return divisor_ == 0 ? 65536u : divisor_; }
  /// The counting mode, 0 to 7.
  uint8_t Mode() const { return mode_; }
  /// Whether the mode ticks periodically (2, 3, 6, 7).
  bool Periodic() const { return (mode_ & 3) == 2 || (mode_ & 3) == 3; }

 private:
  enum Access : uint8_t { kLatch = 0, kLowByte = 1, kHighByte = 2, kLowThenHigh = 3 };

  uint8_t access_ = kLowThenHigh;
  uint8_t mode_ = 3;
  bool low_written_ = false;
  uint16_t pending_ = 0;
  uint16_t divisor_ = 0;
};

}  // namespace lifebench::machine
