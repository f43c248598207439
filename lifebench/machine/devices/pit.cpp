/*
 * Turns the bytes written to the timer's control and counter ports into counter 0's mode and
 * reload value, with the control word fixing which writes complete a value.
 */
#include "lifebench/machine/devices/pit.h"

namespace lifebench::machine {

void IntervalTimer::WriteControl(uint8_t value) {
  if ((value >> 6) != 0) return;  // not counter 0
  auto access = static_cast<uint8_t>((value >> 4) & 3);
  if (access == kLatch) return;  // nothing reads the count back
  access_ = access;
  mode_ = static_cast<uint8_t>((value >> 1) & 7);
  // Drops a half-written value, so the next byte counts as a low byte.
  low_written_ = false;
}

bool IntervalTimer::WriteCounter0(uint8_t value) {
  switch (access_) {
    case kLowByte: divisor_ = value; return true;
    case kHighByte: divisor_ = static_cast<uint16_t>(value << 8); return true;
    default:
      if (!low_written_) {
        pending_ = value;
        low_written_ = true;
        return false;
      }
      // A9h then 04h gives 04A9h, 1193 cycles per tick.
      divisor_ = static_cast<uint16_t>(value << 8 | pending_);
      low_written_ = false;
      return true;
  }
}

}  // namespace lifebench::machine
