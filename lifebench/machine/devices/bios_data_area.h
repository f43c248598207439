// The BIOS data area at 0040h:0000h (linear 400h): the offsets this machine's
// BIOS keeps.
#pragma once

#include <cstdint>

namespace lifebench::machine::bda {

inline constexpr uint32_t kBase = 0x400;

inline constexpr uint16_t kKeyboardFlags = 0x17;   // shift, ctrl, alt, lock states
inline constexpr uint16_t kKeyboardFlags2 = 0x18;  // keys held: left ctrl/alt, locks
inline constexpr uint16_t kBufferHead = 0x1A;      // offsets from 0040h:0000h
inline constexpr uint16_t kBufferTail = 0x1C;
inline constexpr uint16_t kBufferStart = 0x1E;  // 16 words of (scan code, character)
inline constexpr uint16_t kBufferEnd = 0x3E;
inline constexpr uint16_t kTickCount = 0x6C;  // dword, ticks since midnight
inline constexpr uint16_t kMidnight = 0x70;   // set when the count passes midnight
inline constexpr uint16_t kBufferStartPointer = 0x80;
inline constexpr uint16_t kBufferEndPointer = 0x82;
inline constexpr uint16_t kKeyboardFlags3 = 0x96;  // right ctrl/alt held, E0h seen

inline constexpr uint32_t kTicksPerDay = 0x1800B0;

// Bits of kKeyboardFlags.
inline constexpr uint8_t kRightShift = 0x01;
inline constexpr uint8_t kLeftShift = 0x02;
inline constexpr uint8_t kCtrl = 0x04;
inline constexpr uint8_t kAlt = 0x08;
inline constexpr uint8_t kScrollLock = 0x10;
inline constexpr uint8_t kNumLock = 0x20;
inline constexpr uint8_t kCapsLock = 0x40;
inline constexpr uint8_t kInsert = 0x80;

}  // namespace lifebench::machine::bda
