/// @file
/// The register record that every interrupt service and native routine takes.
#pragma once

#include <cstdint>

namespace lifebench::machine {

/// The registers an interrupt service reads and returns.
struct Registers {
  /// Bits of Flags.
  /// @{
  static constexpr uint16_t kCarryFlag = 0x0001;
  static constexpr uint16_t kZeroFlag = 0x0040;
  static constexpr uint16_t kInterruptFlag = 0x0200;
  /// @}

  /// The general, index and segment registers, and the flags.
  /// @{
  uint16_t AX = 0, BX = 0, CX = 0, DX = 0;
  uint16_t SI = 0, DI = 0, BP = 0;
  uint16_t DS = 0, ES = 0;
  uint16_t Flags = 0;
  /// @}

  /// The carry flag, which most services set for failure.
  /// @{
  bool Carry() const { return (Flags & kCarryFlag) != 0; }
  void SetCarry(bool on) { SetFlag(kCarryFlag, on); }
  /// @}
  /// The zero flag.
  /// @{
  bool Zero() const { return (Flags & kZeroFlag) != 0; }
  void SetZero(bool on) { SetFlag(kZeroFlag, on); }
  /// @}

 private:
  void SetFlag(uint16_t flag, bool on) {
    Flags = static_cast<uint16_t>(on ? (Flags | flag) : (Flags & ~flag));
  }
};

/// Byte and word halves: AH of AX is High(AX).
/// @{
constexpr uint8_t High(uint16_t r) { return static_cast<uint8_t>(r >> 8); }
constexpr uint8_t Low(uint16_t r) { return static_cast<uint8_t>(r); }
constexpr uint16_t Word(uint8_t high, uint8_t low) {
  return static_cast<uint16_t>(high << 8 | low);
}
constexpr uint32_t Dword(uint16_t high, uint16_t low) { return uint32_t{high} << 16 | low; }
constexpr uint16_t HighWord(uint32_t v) { return static_cast<uint16_t>(v >> 16); }
constexpr uint16_t LowWord(uint32_t v) { return static_cast<uint16_t>(v); }
inline void SetLow(uint16_t& r, uint8_t v) { r = Word(High(r), v); }
/// @}

}  // namespace lifebench::machine
