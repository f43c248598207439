#include "lifebench/machine/devices/key_codes.h"

#include <array>
#include <cstring>

namespace lifebench::machine {
namespace {

using std::string_view_literals::operator""sv;

// The US layout, unshifted and shifted, by make code.
constexpr std::string_view kUnshifted =
    "\0\x1b"
    "1234567890-=\b\t"
    "qwertyuiop[]\r\0"
    "asdfghjkl;'`\0\\"
    "zxcvbnm,./\0*\0 "sv;
constexpr std::string_view kShifted =
    "\0\0"
    "!@#$%^&*()_+\0\0"
    "QWERTYUIOP{}\0\0"
    "ASDFGHJKL:\"~\0|"
    "ZXCVBNM<>?\0\0\0\0"sv;

constexpr uint16_t kF1 = 0x3B, kF11 = 0x57, kF12 = 0x58;
constexpr uint16_t kUp = 0xE048, kDown = 0xE050, kLeft = 0xE04B, kRight = 0xE04D;
constexpr uint16_t kHome = 0xE047, kEnd = 0xE04F, kPageUp = 0xE049, kPageDown = 0xE051;
constexpr uint16_t kInsert = 0xE052, kDelete = 0xE053;
constexpr uint16_t kEscape = 0x01, kBackspace = 0x0E;

uint16_t FunctionKey(int n) {  // F1 to F12
  if (n <= 10) return static_cast<uint16_t>(kF1 + n - 1);
  return n == 11 ? kF11 : kF12;
}

// The key of a "CSI n ~" sequence.
uint16_t TildeKey(int n) {
  switch (n) {
    case 1:
    case 7: return kHome;
    case 2: return kInsert;
    case 3: return kDelete;
    case 4:
    case 8: return kEnd;
    case 5: return kPageUp;
    case 6: return kPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return FunctionKey(n - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return FunctionKey(n - 11);
    case 23:
    case 24: return FunctionKey(n - 12);
    default: return 0;
  }
}

uint16_t FinalKey(char c) {
  switch (c) {
    case 'A': return kUp;
    case 'B': return kDown;
    case 'C': return kRight;
    case 'D': return kLeft;
    case 'H': return kHome;
    case 'F': return kEnd;
    case 'P': return FunctionKey(1);
    case 'Q': return FunctionKey(2);
    case 'R': return FunctionKey(3);
    case 'S': return FunctionKey(4);
    default: return 0;
  }
}

// Reads one escape sequence after ESC at `at`; returns the bytes it took.
size_t EscapeSequence(std::string_view in, size_t at, std::vector<TypedKey>& keys) {
  if (at + 1 >= in.size()) {
    keys.push_back({kEscape});
    return 1;
  }
  char kind = in[at + 1];
  if (kind == 'O' && at + 2 < in.size()) {  // SS3: ESC O P..S, ESC O A..D
    if (uint16_t k = FinalKey(in[at + 2])) keys.push_back({k});
    return 3;
  }
  if (kind != '[') {  // Alt and a character, or a second ESC: Escape alone
    keys.push_back({kEscape});
    return 1;
  }
  // CSI: parameters and intermediates, then one final byte from 40h to 7Eh.
  size_t end = at + 2;
  while (end < in.size() && (in[end] < 0x40 || in[end] > 0x7E)) ++end;
  if (end >= in.size()) return in.size() - at;  // cut short: dropped
  int first = 0;
  for (size_t i = at + 2; i < end && in[i] >= '0' && in[i] <= '9'; ++i)
    first = first * 10 + (in[i] - '0');
  uint16_t k = in[end] == '~' ? TildeKey(first) : FinalKey(in[end]);
  if (k != 0) keys.push_back({k});
  return end + 1 - at;
}

}  // namespace

TypedKey KeyForCharacter(uint8_t c) {
  if (c == 0x7F) return {kBackspace};  // what most terminals send for Backspace
  if (c == '\n') return {0x1C};
  if (c != 0) {
    if (size_t at = kUnshifted.find(static_cast<char>(c)); at != std::string_view::npos)
      return {static_cast<uint16_t>(at)};
    if (size_t at = kShifted.find(static_cast<char>(c)); at != std::string_view::npos)
      return {static_cast<uint16_t>(at), true};
  }
  if (c >= 0x01 && c <= 0x1A) {  // Ctrl and a letter (Tab, Enter and Backspace are above)
    TypedKey letter = KeyForCharacter(static_cast<uint8_t>(c + 0x60));
    return {letter.Key, false, true};
  }
  return {};
}

uint16_t KeyForUsage(uint32_t usage) {
  // Letters a-z are usages 04h-1Dh, digits 1-0 are 1Eh-27h.
  static constexpr uint8_t kLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                           0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                           0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  if (usage >= 0x04 && usage <= 0x1D) return kLetters[usage - 0x04];
  if (usage >= 0x1E && usage <= 0x27) return static_cast<uint16_t>(0x02 + usage - 0x1E);
  if (usage >= 0x3A && usage <= 0x43) return static_cast<uint16_t>(kF1 + usage - 0x3A);
  switch (usage) {
    case 0x28: return 0x1C;  // Enter
    case 0x29: return kEscape;
    case 0x2A: return kBackspace;
    case 0x2B: return 0x0F;  // Tab
    case 0x2C: return 0x39;  // space
    case 0x2D: return 0x0C;  // - _
    case 0x2E: return 0x0D;  // = +
    case 0x2F: return 0x1A;  // [ {
    case 0x30: return 0x1B;  // ] }
    case 0x31: return 0x2B;  // backslash
    case 0x32: return 0x2B;  // the key beside Enter on ISO boards
    case 0x33: return 0x27;  // ; :
    case 0x34: return 0x28;  // ' "
    case 0x35: return 0x29;  // ` ~
    case 0x36: return 0x33;  // , <
    case 0x37: return 0x34;  // . >
    case 0x38: return 0x35;  // / ?
    case 0x39: return 0x3A;  // Caps Lock
    case 0x44: return kF11;
    case 0x45: return kF12;
    case 0x46: return 0xE037;  // Print Screen
    case 0x47: return 0x46;    // Scroll Lock
    case 0x49: return kInsert;
    case 0x4A: return kHome;
    case 0x4B: return kPageUp;
    case 0x4C: return kDelete;
    case 0x4D: return kEnd;
    case 0x4E: return kPageDown;
    case 0x4F: return kRight;
    case 0x50: return kLeft;
    case 0x51: return kDown;
    case 0x52: return kUp;
    case 0x53: return 0x45;    // Num Lock
    case 0x54: return 0xE035;  // keypad /
    case 0x55: return 0x37;    // keypad *
    case 0x56: return 0x4A;    // keypad -
    case 0x57: return 0x4E;    // keypad +
    case 0x58: return 0xE01C;  // keypad Enter
    case 0x59: return 0x4F;    // keypad 1 ... 9, 0
    case 0x5A: return 0x50;
    case 0x5B: return 0x51;
    case 0x5C: return 0x4B;
    case 0x5D: return 0x4C;
    case 0x5E: return 0x4D;
    case 0x5F: return 0x47;
    case 0x60: return 0x48;
    case 0x61: return 0x49;
    case 0x62: return 0x52;
    case 0x63: return 0x53;    // keypad .
    case 0x64: return 0x56;    // the extra key beside left Shift on ISO boards
    case 0xE0: return 0x1D;    // left Ctrl
    case 0xE1: return 0x2A;    // left Shift
    case 0xE2: return 0x38;    // left Alt
    case 0xE4: return 0xE01D;  // right Ctrl
    case 0xE5: return 0x36;    // right Shift
    case 0xE6: return 0xE038;  // right Alt
    default: return 0;
  }
}

ScanBytes EncodeKey(uint16_t key, bool up) {
  constexpr uint8_t kExtendedPrefix = 0xE0, kBreakBit = 0x80;
  ScanBytes scan;
  if ((key >> 8) == kExtendedPrefix) scan.Bytes[scan.Count++] = kExtendedPrefix;
  scan.Bytes[scan.Count++] = static_cast<uint8_t>((key & 0x7F) | (up ? kBreakBit : 0));
  return scan;
}

std::vector<TypedKey> KeysFromTerminal(std::string_view input) {
  std::vector<TypedKey> keys;
  for (size_t at = 0; at < input.size();) {
    auto c = static_cast<uint8_t>(input[at]);
    if (c == 0x1B) {
      at += EscapeSequence(input, at, keys);
      continue;
    }
    if (TypedKey k = KeyForCharacter(c); k.Key != 0) keys.push_back(k);
    ++at;
  }
  return keys;
}

}  // namespace lifebench::machine
