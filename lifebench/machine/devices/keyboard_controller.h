/// @file
/// The keyboard controller's data port 60h. The keyboard sends scan code set 1
/// (a make code below 80h when a key goes down, the same code plus 80h when it
/// goes up, E0h before the codes of the grey keys), one byte per IRQ 1. Bytes
/// wait in order while the one before them is in service; none is lost.
///
/// Not thread-safe on its own: the interrupt hub serialises every call.
#pragma once

#include <cstdint>
#include <deque>

namespace lifebench::machine {

/// Port 60h and the bytes waiting behind it.
class KeyboardController {
 public:
  /// The data port.
  static constexpr uint16_t kDataPort = 0x60;
  /// The interrupt request line.
  static constexpr int kIrq = 1;

  /// A byte from the keyboard, queued behind the others.
  void Push(uint8_t byte) { queue_.push_back(byte); }
  /// Whether a byte waits for its interrupt.
  bool Pending() const { return !queue_.empty(); }
  /// The next byte moves into the data register as its interrupt is taken.
  void Latch() {
    data_ = queue_.front();
    queue_.pop_front();
  }
  /// A read of port 60h: the latched byte.
  uint8_t Data() const { return data_; }

 private:
  std::deque<uint8_t> queue_;
  uint8_t data_ = 0;
};

}  // namespace lifebench::machine
