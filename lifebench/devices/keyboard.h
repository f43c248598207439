/// @file
/// The keyboard: two procedure variables, KeyAvailable and WaitKey, that every
/// caller goes through. At start-up they use the BIOS (INT 16h). InstallKeyboard
/// takes over INT 09h with a handler that reads scan codes (set 1) straight
/// from the keyboard controller and keeps the table of keys held; the direct
/// versions then work from the last scan code. RemoveKeyboard puts the previous
/// handler, the BIOS flags byte and the BIOS versions back.
///
/// The handler runs on the interrupt thread; LastScanCode and KeyDown are what
/// it shares with the main flow.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "lifebench/machine/access/far_pointer.h"
#include "lifebench/rtl/module_data.h"

namespace lifebench::devices {

/// KeyAvailable through the BIOS (INT 16h function 11h).
bool BiosKeyAvailable();
/// WaitKey through the BIOS (INT 16h function 10h).
uint8_t BiosWaitKey();
/// KeyAvailable from the handler's last scan code.
bool DirectKeyAvailable();
/// WaitKey from the handler's last scan code.
uint8_t DirectWaitKey();

/// The module's variables.
struct KeyboardVariables {
  /// The last byte read from port 60h; 0 when nothing is pending.
  std::atomic<uint8_t> LastScanCode{0};
  /// Entry s is 1 while the key with make code s is held; 128-255 stay 0.
  std::array<std::atomic<uint8_t>, 256> KeyDown{};
  /// InstallKeyboard() has run and RemoveKeyboard() not yet.
  bool KeyboardInstalled = false;
  /// True when a key is waiting; the BIOS or the direct version.
  bool (*KeyAvailable)() = BiosKeyAvailable;
  /// Waits for a key and returns its character; the BIOS or the direct version.
  uint8_t (*WaitKey)() = BiosWaitKey;
  /// The INT 09h vector InstallKeyboard() replaced.
  machine::FarPointer OldKeyboardVector;
  /// The flags byte at 0040h:0017h as InstallKeyboard() found it.
  uint8_t SavedShiftFlags = 0;
};
/// The module's variables, loaded with their initial values at every start.
inline rtl::ModuleData<KeyboardVariables> Keyboard;

/// The scan codes that are keys, as a 256-element set: code s is a member
/// when bit s mod 8 of byte s div 8 is set.
extern const std::array<uint8_t, 32> KeyScanCodes;
/// Whether scan code `s` is in KeyScanCodes.
bool IsKeyScanCode(uint8_t s);
/// Length-prefixed: element 0 holds 88, element s the unshifted character
/// of scan code s.
extern const std::array<uint8_t, 89> ScanChars;
/// What a held Shift makes of character `c` from scan code `s`.
uint8_t ShiftedChar(uint8_t c, uint8_t s);

/// Takes over INT 09h and switches KeyAvailable and WaitKey to the direct
/// versions. Needs the machine, inside a program run.
void InstallKeyboard();
/// Puts back the previous INT 09h handler, the BIOS flags byte and the BIOS
/// versions.
void RemoveKeyboard();

/// The module's start-up, for rtl::RuntimeSystem::Run(): the BIOS
/// versions, the own handler not installed.
void KeyboardStartup();

}  // namespace lifebench::devices
