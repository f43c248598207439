// What a monitor's keys are on the keyboard: scan code set 1. A key is its
// make code, E0xxh for a grey key that the keyboard sends after an E0h prefix.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lifebench::machine {

struct TypedKey {
  uint16_t Key = 0;  // 0: no key
  bool Shift = false;
  bool Ctrl = false;
  friend bool operator==(const TypedKey&, const TypedKey&) = default;
};

inline constexpr uint16_t kLeftCtrlKey = 0x1D, kLeftShiftKey = 0x2A;

// The bytes the keyboard sends when a key goes down (its make code) or up (its
// break code, bit 7 set): an E0h prefix first for a grey key.
struct ScanBytes {
  std::array<uint8_t, 2> Bytes{};
  uint8_t Count = 0;
  const uint8_t* begin() const { return Bytes.data(); }
  const uint8_t* end() const { return Bytes.data() + Count; }
};
ScanBytes EncodeKey(uint16_t key, bool up);

// The key behind an ASCII character on a US layout, with the Shift or Ctrl it
// takes; Key 0 when no key gives it.
TypedKey KeyForCharacter(uint8_t c);

// The key behind a USB HID keyboard usage (SDL's scancodes are these usages,
// so the physical key counts, not the layout); 0 when none.
uint16_t KeyForUsage(uint32_t usage);

// The keys in what a terminal sent in one read: characters, and the escape
// sequences of the cursor, editing and function keys. A lone ESC is Escape.
std::vector<TypedKey> KeysFromTerminal(std::string_view input);

}  // namespace lifebench::machine
