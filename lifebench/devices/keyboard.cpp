/*
 * Reads keys either through the BIOS or from a keyboard interrupt handler of its own.
 * InstallKeyboard puts the handler in place and points WaitKey and KeyAvailable at the direct
 * versions; RemoveKeyboard undoes both. While installed, the handler stores each byte from the
 * keyboard in LastScanCode and KeyDown, and the direct functions poll those from the main program,
 * hence the atomics. LastScanCode holds a single byte, so a newer one replaces a key not yet
 * taken.
 */
#include "lifebench/devices/keyboard.h"

#include <cctype>

#include "lifebench/machine/access/cpu.h"
#include "lifebench/machine/access/registers.h"
#include "lifebench/pmode/dpmi_host.h"
#include "lifebench/pmode/interrupt_vectors.h"
#include "lifebench/pmode/ports.h"
#include "lifebench/pmode/program_image.h"

namespace lifebench::devices {

// Members 1-28, 30-41, 43-53, 55, 57, 74 and 78.
const std::array<uint8_t, 32> KeyScanCodes = {0xFE, 0xFF, 0xFF, 0xDF, 0xFF,
                                              0xFB, 0xBF, 0x02, 0x00, 0x44};

namespace {

// Entry 0 holds the length, 88, so a scan code indexes its character directly: kText[29], an 'a',
// lands in entry 30.
constexpr std::array<uint8_t, 89> MakeScanChars() {
  constexpr char kText[] =
      "\x1b"
      "1234567890-="
      "\x08"
      "\x09"
      "qwertyuiop[]"
      "\x0d"
      "_asdfghjkl;'` \\zxcvbnm,./_*_ "
      "________________"  // 58-73
      "-_5_+"             // 74-78
      "__________";       // 79-88
  static_assert(sizeof kText - 1 == 88);
  std::array<uint8_t, 89> chars{88};
  for (int i = 0; i < 88; ++i) chars[i + 1] = static_cast<uint8_t>(kText[i]);
  return chars;
}

using machine::Registers;

constexpr uint8_t kKeyboardInterrupt = 0x09;
constexpr uint8_t kBiosKeyboard = 0x16;
constexpr uint16_t kKeyboardData = 0x60;
constexpr uint16_t kPicCommand = 0x20;
constexpr uint8_t kEndOfInterrupt = 0x20;
constexpr uint16_t kShiftFlags = 0x17;  // in the BIOS data area
constexpr uint8_t kLeftShift = 42, kRightShift = 54, kKeypadMinus = 74;

// Bit 7 marks a release: 0x1E sets KeyDown[30] to 1 and 0x9E sets it back to 0. Without the
// end-of-interrupt command the interrupt controller would hold back further keyboard interrupts.
// The old handler is not called, so the BIOS sees none of these keys.
void KeyboardInterrupt(Registers& r) {
  const Registers saved = r;
  uint8_t b = pmode::InPort(kKeyboardData);
  Keyboard->LastScanCode.store(b, std::memory_order_relaxed);
  Keyboard->KeyDown[b & 0x7F].store(b < 0x80 ? 1 : 0, std::memory_order_relaxed);
  pmode::OutPort(kPicCommand, kEndOfInterrupt);
  r = saved;
}

}  // namespace

const std::array<uint8_t, 89> ScanChars = MakeScanChars();

// One bit per code: 30 tests bit 6 of byte 3. Code 0 and all codes from 0x80 up give false, since
// their bits are clear.
bool IsKeyScanCode(uint8_t s) { return (KeyScanCodes[s / 8] >> (s % 8)) & 1; }

uint8_t ShiftedChar(uint8_t c, uint8_t s) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(std::toupper(c));
  switch (c) {
    case '1': return '!';
    case '2': return '@';
    case '3': return '#';
    case '4': return '$';
    case '5': return '%';
    case '6': return '^';
    case '7': return '&';
    case '8': return '*';
    case '9': return '(';
    case '0': return ')';
    // Both minus keys give '-', so only the scan code tells the keypad one, which shift leaves
    // alone.
    case '-': return s == kKeypadMinus ? '-' : '_';
    case '=': return '+';
    case '[': return '{';
    case ']': return '}';
    case '\\': return '|';
    case ';': return ':';
    case '\'': return '"';
    case '`': return '~';
    case ',': return '<';
    case '.': return '>';
    case '/': return '?';
    default: return c;
  }
}

bool BiosKeyAvailable() {
  Registers r;
  r.AX = 0x1100;
  pmode::Intr(kBiosKeyboard, r);
  return !r.Zero();
}

uint8_t BiosWaitKey() {
  Registers r;
  r.AX = 0x1000;
  pmode::Intr(kBiosKeyboard, r);
  uint8_t c = machine::Low(r.AX);
  if (c != 0) return c;
  // An extended key: its scan code goes back as the next key's character.
  uint8_t scan = machine::High(r.AX);
  // With the scan code in CL and CH zero, the next call returns it as a plain character: F1 gives
  // 0 first, then 0x3B.
  Registers put;
  put.AX = 0x0500;
  put.CX = scan;
  pmode::Intr(kBiosKeyboard, put);
  return 0;
}

// An accepted key stays in LastScanCode for DirectWaitKey to take. The exchange clears the byte
// only if it is still the one loaded, so a key arriving in between survives for the next call.
bool DirectKeyAvailable() {
  uint8_t s = Keyboard->LastScanCode.load(std::memory_order_relaxed);
  if (s >= 0x80) {
    // A release code or a prefix byte is dropped (unless a new byte has
    // just replaced it).
    Keyboard->LastScanCode.compare_exchange_strong(s, 0, std::memory_order_relaxed);
    s = 0;
  }
  if (s == 0) return false;
  return IsKeyScanCode(s);
}

uint8_t DirectWaitKey() {
  uint8_t s;
  for (;;) {
    s = Keyboard->LastScanCode.load(std::memory_order_relaxed);
    if (IsKeyScanCode(s)) break;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
  Keyboard->LastScanCode.store(0, std::memory_order_relaxed);
  uint8_t c = ScanChars[s];
  if (Keyboard->KeyDown[kLeftShift].load(std::memory_order_relaxed) == 0 &&
      Keyboard->KeyDown[kRightShift].load(std::memory_order_relaxed) == 0)
    return c;
  return ShiftedChar(c, s);
}

void InstallKeyboard() {
  // A second installation would save this module's own handler as the old vector, and the original
  // could no longer be restored.
  if (Keyboard->KeyboardInstalled) return;
  Keyboard->LastScanCode.store(0, std::memory_order_relaxed);
  for (auto& k : Keyboard->KeyDown) k.store(0, std::memory_order_relaxed);
  Keyboard->SavedShiftFlags = machine::cpu::Read8(pmode::kernel::Selector0040H(), kShiftFlags);
  pmode::GetInterruptVector(kKeyboardInterrupt, Keyboard->OldKeyboardVector);
  pmode::SetInterruptVector(kKeyboardInterrupt, pmode::CodeAddress(&KeyboardInterrupt));
  Keyboard->WaitKey = DirectWaitKey;
  Keyboard->KeyAvailable = DirectKeyAvailable;
  Keyboard->KeyboardInstalled = true;
}

void RemoveKeyboard() {
  if (!Keyboard->KeyboardInstalled) return;
  pmode::SetInterruptVector(kKeyboardInterrupt, Keyboard->OldKeyboardVector);
  // The BIOS saw no shift presses or releases in the meantime, so its flags return to their state
  // at installation.
  machine::cpu::Write8(pmode::kernel::Selector0040H(), kShiftFlags, Keyboard->SavedShiftFlags);
  Keyboard->WaitKey = BiosWaitKey;
  Keyboard->KeyAvailable = BiosKeyAvailable;
  Keyboard->KeyboardInstalled = false;
}

void KeyboardStartup() {
  Keyboard->KeyboardInstalled = false;
  Keyboard->WaitKey = BiosWaitKey;
  Keyboard->KeyAvailable = BiosKeyAvailable;
}

}  // namespace lifebench::devices
