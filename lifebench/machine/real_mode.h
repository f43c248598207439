/// @file
/// The DPMI real-mode call structure (50 bytes, as DPMI 0300h takes it at ES:DI)
/// and the real-mode interrupt services the host can reach through it.
///
///   00h EDI  04h ESI  08h EBP  0Ch reserved  10h EBX  14h EDX  18h ECX  1Ch EAX
///   20h flags  22h ES  24h DS  26h FS  28h GS  2Ah IP  2Ch CS  2Eh SP  30h SS
#pragma once

#include <cstdint>
#include <functional>

namespace lifebench::machine {

#pragma pack(push, 1)
/// The structure, field by field in memory order.
struct RealModeRegisters {
  /// The 32-bit registers (Reserved: the slot at 0Ch).
  /// @{
  uint32_t EDI = 0, ESI = 0, EBP = 0, Reserved = 0;
  uint32_t EBX = 0, EDX = 0, ECX = 0, EAX = 0;
  /// @}
  /// The flags and the 16-bit registers; SP and SS 0 ask the host for a stack.
  /// @{
  uint16_t Flags = 0, ES = 0, DS = 0, FS = 0, GS = 0, IP = 0, CS = 0, SP = 0, SS = 0;
  /// @}

  /// The low word of the 32-bit register of that name.
  /// @{
  uint16_t AX() const { return static_cast<uint16_t>(EAX); }
  uint16_t BX() const { return static_cast<uint16_t>(EBX); }
  uint16_t CX() const { return static_cast<uint16_t>(ECX); }
  uint16_t DX() const { return static_cast<uint16_t>(EDX); }
  uint16_t DI() const { return static_cast<uint16_t>(EDI); }
  /// @}
  /// Sets the low word of the 32-bit register of that name.
  /// @{
  void SetAX(uint16_t v) { EAX = (EAX & 0xFFFF0000u) | v; }
  void SetBX(uint16_t v) { EBX = (EBX & 0xFFFF0000u) | v; }
  void SetDX(uint16_t v) { EDX = (EDX & 0xFFFF0000u) | v; }
  /// @}
};
#pragma pack(pop)
static_assert(sizeof(RealModeRegisters) == 50);

/// A real-mode interrupt service; memory is addressed as segment × 16 + offset.
using RealModeRoutine = std::function<void(RealModeRegisters&)>;

}  // namespace lifebench::machine
