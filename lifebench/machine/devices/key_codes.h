// What a monitor's keys are on the keyboard: scan code set 1. A key is its
// make code, E0xxh for a grey key that the keyboard sends after an E0h prefix.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace machine {

struct TypedKey {
  uint16_t Key = 0;  // 0: no key
  bool Shift = false;
  bool Ctrl = false;
  friend bool operator==(const TypedKey&, const TypedKey&) = default;
};

// The key behind an ASCII character on a US layout, with the Shift or Ctrl it
// takes; Key 0 when no key gives it.
TypedKey KeyForCharacter(uint8_t c);

// The key behind a USB HID keyboard usage (SDL's scancodes are these usages,
// so the physical key counts, not the layout); 0 when none.
uint16_t KeyForUsage(uint32_t usage);

// The keys in what a terminal sent in one read: characters, and the escape
// sequences of the cursor, editing and function keys. A lone ESC is Escape.
std::vector<TypedKey> KeysFromTerminal(std::string_view input);

}  // namespace machine
