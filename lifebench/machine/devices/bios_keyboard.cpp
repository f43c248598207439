/*
 * Turns scan codes into keystrokes in a ring buffer held in the machine's own memory, and serves
 * that buffer to callers. KeyboardInterrupt takes one byte from the data port and hands it to
 * Scan, which updates the flags bytes or looks the key up in the tables and stores the result with
 * PutLocked. Service takes words out again with PeekLocked and PopLocked. Scan and the methods
 * ending in Locked expect the caller to hold the mutex.
 */
#include "lifebench/machine/devices/bios_keyboard.h"

#include <array>
#include <chrono>
#include <cstring>

#include "lifebench/machine/devices/bios_data_area.h"
#include "lifebench/machine/devices/keyboard_controller.h"
#include "lifebench/machine/devices/pic.h"
#include "lifebench/machine/machine.h"

namespace lifebench::machine {
namespace {

// The keystrokes of one key: alone, with Shift, with Ctrl, with Alt; 0 where
// the combination gives none.
struct Keystrokes {
  uint16_t Normal = 0, Shift = 0, Ctrl = 0, Alt = 0;
};

constexpr uint8_t kLastCode = 0x58;

// Expects a lower-case letter: the capital lies 0x20 below it and the control character 0x60
// below. Code 0x1E with 'a' (0x61) gives 0x1E61, 0x1E41, 0x1E01 and, with Alt, 0x1E00.
constexpr Keystrokes Letter(uint8_t code, char c) {
  auto s = static_cast<uint16_t>(code << 8);
  return {static_cast<uint16_t>(s | c), static_cast<uint16_t>(s | (c - 0x20)),
          static_cast<uint16_t>(s | (c - 0x60)), s};
}

constexpr std::array<Keystrokes, kLastCode + 1> MainKeys() {
  // Starts as all zeros, so a code not set below, such as 0x54, gives no keystroke.
  std::array<Keystrokes, kLastCode + 1> k{};
  k[0x01] = {0x011B, 0x011B, 0x011B, 0x0100};
  k[0x02] = {0x0231, 0x0221, 0x0000, 0x7800};
  k[0x03] = {0x0332, 0x0340, 0x0300, 0x7900};
  k[0x04] = {0x0433, 0x0423, 0x0000, 0x7A00};
  k[0x05] = {0x0534, 0x0524, 0x0000, 0x7B00};
  k[0x06] = {0x0635, 0x0625, 0x0000, 0x7C00};
  k[0x07] = {0x0736, 0x075E, 0x071E, 0x7D00};
  k[0x08] = {0x0837, 0x0826, 0x0000, 0x7E00};
  k[0x09] = {0x0938, 0x092A, 0x0000, 0x7F00};
  k[0x0A] = {0x0A39, 0x0A28, 0x0000, 0x8000};
  k[0x0B] = {0x0B30, 0x0B29, 0x0000, 0x8100};
  k[0x0C] = {0x0C2D, 0x0C5F, 0x0C1F, 0x8200};
  k[0x0D] = {0x0D3D, 0x0D2B, 0x0000, 0x8300};
  k[0x0E] = {0x0E08, 0x0E08, 0x0E7F, 0x0E00};
  k[0x0F] = {0x0F09, 0x0F00, 0x9400, 0xA500};
  const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  // Scan codes run on along a row, so its first code is enough: 'd', third in its row, gets 0x1E +
  // 2 = 0x20.
  const uint8_t firsts[] = {0x10, 0x1E, 0x2C};
  for (int row = 0; row < 3; ++row)
    for (int i = 0; rows[row][i] != 0; ++i)
      k[firsts[row] + i] = Letter(static_cast<uint8_t>(firsts[row] + i), rows[row][i]);
  k[0x1A] = {0x1A5B, 0x1A7B, 0x1A1B, 0x1A00};
  k[0x1B] = {0x1B5D, 0x1B7D, 0x1B1D, 0x1B00};
  k[0x1C] = {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00};
  k[0x27] = {0x273B, 0x273A, 0x0000, 0x2700};
  k[0x28] = {0x2827, 0x2822, 0x0000, 0x2800};
  k[0x29] = {0x2960, 0x297E, 0x0000, 0x2900};
  k[0x2B] = {0x2B5C, 0x2B7C, 0x2B1C, 0x2B00};
  k[0x33] = {0x332C, 0x333C, 0x0000, 0x3300};
  k[0x34] = {0x342E, 0x343E, 0x0000, 0x3400};
  k[0x35] = {0x352F, 0x353F, 0x0000, 0x3500};
  k[0x37] = {0x372A, 0x372A, 0x9600, 0x3700};
  k[0x39] = {0x3920, 0x3920, 0x3920, 0x3920};
  // The character byte is 0 in all four columns. F1 (0x3B) gives 0x3B00, 0x5400, 0x5E00 and
  // 0x6800.
  for (uint8_t f = 0x3B; f <= 0x44; ++f)  // F1 to F10
    k[f] = {static_cast<uint16_t>(f << 8), static_cast<uint16_t>((f + 0x19) << 8),
            static_cast<uint16_t>((f + 0x23) << 8), static_cast<uint16_t>((f + 0x2D) << 8)};
  // The keypad: the Shift column is what Num Lock gives.
  k[0x47] = {0x4700, 0x4737, 0x7700, 0};
  k[0x48] = {0x4800, 0x4838, 0x8D00, 0};
  k[0x49] = {0x4900, 0x4939, 0x8400, 0};
  k[0x4A] = {0x4A2D, 0x4A2D, 0x8E00, 0x4A00};
  k[0x4B] = {0x4B00, 0x4B34, 0x7300, 0};
  k[0x4C] = {0x4C00, 0x4C35, 0x8F00, 0};
  k[0x4D] = {0x4D00, 0x4D36, 0x7400, 0};
  k[0x4E] = {0x4E2B, 0x4E2B, 0x9000, 0x4E00};
  k[0x4F] = {0x4F00, 0x4F31, 0x7500, 0};
  k[0x50] = {0x5000, 0x5032, 0x9100, 0};
  k[0x51] = {0x5100, 0x5133, 0x7600, 0};
  k[0x52] = {0x5200, 0x5230, 0x9200, 0};
  k[0x53] = {0x5300, 0x532E, 0x9300, 0};
  k[0x57] = {0x8500, 0x8700, 0x8900, 0x8B00};  // F11
  k[0x58] = {0x8600, 0x8800, 0x8A00, 0x8C00};  // F12
  return k;
}

// The grey keys, after an E0h prefix.
constexpr std::array<Keystrokes, kLastCode + 1> GreyKeys() {
  std::array<Keystrokes, kLastCode + 1> k{};
  k[0x1C] = {0xE00D, 0xE00D, 0xE00A, 0xA600};
  k[0x35] = {0xE02F, 0xE02F, 0x9500, 0xA400};
  // The two arrays pair up by position and the loop count must match their length.
  const uint8_t codes[] = {0x47, 0x48, 0x49, 0x4B, 0x4D, 0x4F, 0x50, 0x51, 0x52, 0x53};
  const uint8_t ctrl[] = {0x77, 0x8D, 0x84, 0x73, 0x74, 0x75, 0x91, 0x76, 0x92, 0x93};
  for (int i = 0; i < 10; ++i) {
    // The character 0xE0 tells a grey key from its keypad twin. Code 0x4B gives 0x4BE0, with Ctrl
    // 0x73E0 and with Alt 0x9B00.
    auto word = static_cast<uint16_t>(codes[i] << 8 | 0xE0);
    k[codes[i]] = {word, word, static_cast<uint16_t>(ctrl[i] << 8 | 0xE0),
                   static_cast<uint16_t>((codes[i] + 0x50) << 8)};
  }
  return k;
}

constexpr auto kMainKeys = MainKeys();
constexpr auto kGreyKeys = GreyKeys();

constexpr uint8_t kPrefix = 0xE0;
constexpr uint8_t kPrefixSeen = 0x02;  // in the third flags byte
constexpr uint8_t kRightCtrlHeld = 0x04;
constexpr uint8_t kRightAltHeld = 0x08;
constexpr uint8_t kLeftCtrlHeld = 0x01;  // in the second flags byte
constexpr uint8_t kLeftAltHeld = 0x02;

// These ranges have to match the rows MainKeys fills: 10, 9 and 7 codes.
bool IsLetter(uint8_t code) {
  return (code >= 0x10 && code <= 0x19) || (code >= 0x1E && code <= 0x26) ||
         (code >= 0x2C && code <= 0x32);
}
// The range takes in 0x4A and 0x4E as well; their Normal and Shift words are equal, so Num Lock
// makes no difference to them.
bool IsKeypad(uint8_t code) { return code >= 0x47 && code <= 0x53; }

}  // namespace

BiosKeyboard::BiosKeyboard(Machine& machine) : machine_(machine) {
  SetWord(bda::kBufferStartPointer, bda::kBufferStart);
  SetWord(bda::kBufferEndPointer, bda::kBufferEnd);
  // Head equal to tail means an empty buffer.
  SetWord(bda::kBufferHead, bda::kBufferStart);
  SetWord(bda::kBufferTail, bda::kBufferStart);
  // Both handlers hold a plain pointer to this object, so it must outlive their use by the
  // machine.
  machine.SetVector(0x09, machine.HostCode([this](Registers&) { KeyboardInterrupt(); }));
  machine.SetVector(0x16, machine.HostCode([this](Registers& r) { Service(r); }));
}

void BiosKeyboard::KeyboardInterrupt() {
  // Read before the mutex is taken, because the port's own handler takes another lock.
  uint8_t code = machine_.Ports().In(KeyboardController::kDataPort);
  {
    std::lock_guard lock(mutex_);
    uint8_t& flags3 = Byte(bda::kKeyboardFlags3);
    if (code == kPrefix) {
      // One call handles one byte, so the prefix is remembered in the flags until the next code
      // arrives.
      flags3 |= kPrefixSeen;
    } else {
      bool extended = (flags3 & kPrefixSeen) != 0;
      // Cleared before the scan, so a prefix applies to a single code.
      flags3 = static_cast<uint8_t>(flags3 & ~kPrefixSeen);
      Scan(code, extended);
    }
  }
  available_.notify_all();
  // Sent last: the controller holds back further IRQ 1 requests until then, so the next code comes
  // after this one is stored.
  machine_.Ports().Out(InterruptController::kCommandPort, InterruptController::kEndOfInterrupt);
}

void BiosKeyboard::Scan(uint8_t code, bool extended) {
  uint8_t& flags = Byte(bda::kKeyboardFlags);
  uint8_t& held = Byte(bda::kKeyboardFlags2);
  uint8_t& flags3 = Byte(bda::kKeyboardFlags3);
  // Bit 7 marks a release: 0x9E is key 0x1E going up.
  bool up = (code & 0x80) != 0;
  uint8_t make = code & 0x7F;
  auto set = [](uint8_t& byte, uint8_t bit, bool on) {
    byte = static_cast<uint8_t>(on ? byte | bit : byte & ~bit);
  };
  // A lock key toggles on its first make code, not on the repeats.
  auto toggle = [&](uint8_t lock_bit) {
    if (up) return set(held, lock_bit, false);
    if ((held & lock_bit) == 0) flags ^= lock_bit;
    set(held, lock_bit, true);
  };
  switch (make) {
    case 0x2A:
    case 0x36:
      if (extended) return;  // the keyboard's own shift around grey keys
      return set(flags, make == 0x2A ? bda::kLeftShift : bda::kRightShift, !up);
    // Left and right are tracked in separate bytes and the common bit is worked out from both, so
    // letting go of one Ctrl while the other is down leaves Ctrl set. Alt works the same way.
    case 0x1D:
      set(extended ? flags3 : held, extended ? kRightCtrlHeld : kLeftCtrlHeld, !up);
      return set(flags, bda::kCtrl, (held & kLeftCtrlHeld) || (flags3 & kRightCtrlHeld));
    case 0x38:
      set(extended ? flags3 : held, extended ? kRightAltHeld : kLeftAltHeld, !up);
      return set(flags, bda::kAlt, (held & kLeftAltHeld) || (flags3 & kRightAltHeld));
    case 0x3A: return toggle(bda::kCapsLock);
    case 0x45: return toggle(bda::kNumLock);
    case 0x46: return toggle(bda::kScrollLock);
    default: break;
  }
  if (up) {
    // Without this the next press of Insert would look like a repeat and not toggle.
    if (make == 0x52) set(held, bda::kInsert, false);
    return;
  }
  // Keeps the index inside both tables.
  if (make > kLastCode) return;
  const Keystrokes& k = extended ? kGreyKeys[make] : kMainKeys[make];
  bool shift = (flags & (bda::kLeftShift | bda::kRightShift)) != 0;
  // Shift and Num Lock cancel each other. With Num Lock alone, key 0x47 gives 0x4737, the digit 7;
  // with Shift held too it gives 0x4700.
  bool numeric = !extended && IsKeypad(make) && (shift != ((flags & bda::kNumLock) != 0));
  // Insert changes its state only when it types no digit and neither Alt nor Ctrl is down; the
  // keystroke is still stored.
  if (make == 0x52 && !numeric && (flags & (bda::kAlt | bda::kCtrl)) == 0) toggle(bda::kInsert);
  uint16_t keystroke;
  // With several modifiers down, Alt wins over Ctrl, and Ctrl over Shift and the locks.
  if (flags & bda::kAlt) {
    keystroke = k.Alt;
  } else if (flags & bda::kCtrl) {
    keystroke = k.Ctrl;
  } else if (!extended && IsKeypad(make)) {
    keystroke = numeric ? k.Shift : k.Normal;
  } else if (!extended && IsLetter(make)) {
    bool caps = (flags & bda::kCapsLock) != 0;
    // Caps Lock reverses Shift for letters alone: with both on, 'a' comes out as 0x1E61 again.
    keystroke = shift != caps ? k.Shift : k.Normal;
  } else {
    keystroke = shift ? k.Shift : k.Normal;
  }
  if (keystroke != 0) PutLocked(keystroke);
}

void BiosKeyboard::Service(Registers& r) {
  switch (High(r.AX)) {
    case 0x10: {
      std::unique_lock lock(mutex_);
      while (!PeekLocked()) {
        // A stop carried from the interrupt thread ends the wait too.
        lock.unlock();
        machine_.Interrupts().RaiseCarriedStop();
        lock.lock();
        // A key may have arrived while the mutex was free, and its notification would have gone
        // unheard.
        if (PeekLocked()) break;
        // A carried stop does not signal available_, so the wait is cut to 10 ms and the loop
        // looks again.
        available_.wait_for(lock, std::chrono::milliseconds(10));
      }
      r.AX = *PeekLocked();
      PopLocked();
      return;
    }
    case 0x11: {
      std::lock_guard lock(mutex_);
      std::optional<uint16_t> next = PeekLocked();
      // When the buffer is empty AX keeps the caller's value.
      r.SetZero(!next);
      if (next) r.AX = *next;
      return;
    }
    case 0x05: {
      std::lock_guard lock(mutex_);
      SetLow(r.AX, PutLocked(r.CX) ? 0 : 1);
      return;
    }
    default: return;
  }
}

std::optional<uint16_t> BiosKeyboard::PeekLocked() const {
  uint16_t head = Word(bda::kBufferHead);
  if (head == Word(bda::kBufferTail)) return std::nullopt;
  // The head is itself an offset from 0040h:0000h, so it can be read through directly.
  return Word(head);
}

void BiosKeyboard::PopLocked() {
  auto head = static_cast<uint16_t>(Word(bda::kBufferHead) + 2);
  // Wraps by the start and end words in the data area, not the constants, so a buffer moved by a
  // program is followed.
  if (head >= Word(bda::kBufferEndPointer)) head = Word(bda::kBufferStartPointer);
  SetWord(bda::kBufferHead, head);
}

bool BiosKeyboard::PutLocked(uint16_t keystroke) {
  uint16_t tail = Word(bda::kBufferTail);
  // One slot stays free so that a full buffer differs from an empty one: the 16 words hold 15
  // keystrokes. A tail of 0x3C steps to 0x3E, the end, and wraps to 0x1E.
  auto next = static_cast<uint16_t>(tail + 2);
  if (next >= Word(bda::kBufferEndPointer)) next = Word(bda::kBufferStartPointer);
  if (next == Word(bda::kBufferHead)) return false;  // full: the keystroke is lost, as on the PC
  SetWord(tail, keystroke);
  SetWord(bda::kBufferTail, next);
  return true;
}

// The reference points into the machine's memory, so an assignment through it is seen by the
// program at once.
uint8_t& BiosKeyboard::Byte(uint16_t offset) const {
  return *machine_.Memory().Host(bda::kBase + offset);
}

uint16_t BiosKeyboard::Word(uint16_t offset) const {
  uint16_t value;
  // Copying bytes works at odd offsets too, where a cast pointer would be misaligned.
  std::memcpy(&value, machine_.Memory().Host(bda::kBase + offset), 2);
  return value;
}

void BiosKeyboard::SetWord(uint16_t offset, uint16_t value) const {
  std::memcpy(machine_.Memory().Host(bda::kBase + offset), &value, 2);
}

}  // namespace lifebench::machine
