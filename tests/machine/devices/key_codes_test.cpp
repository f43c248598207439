/*
 * Checks the tables that turn foreign key input into set 1 scan codes: terminal text with its
 * escape sequences, USB usage numbers, and finally keys into the bytes a keyboard sends. Keys are
 * 16-bit values in which a high byte of 0xE0 marks a grey key.
 */
#include "lifebench/machine/devices/key_codes.h"

#include <gtest/gtest.h>

namespace lifebench {
namespace {

using machine::KeysFromTerminal;
using machine::TypedKey;

TEST(KeyCodes, TerminalInputBecomesSetOneKeys) {
  struct Case {
    const char* Input;
    std::vector<TypedKey> Keys;
  };
  // The two flags after a key are Shift and Ctrl: "A" is key 0x1E with Shift. An escape byte is
  // the Esc key only when no sequence follows it; one that breaks off after "[" yields no key at
  // all.
  const Case cases[] = {
      {"a", {{0x1E}}},
      {"A", {{0x1E, true}}},
      {"!", {{0x02, true}}},
      {"\r", {{0x1C}}},
      {"\x7f", {{0x0E}}},
      {"\t", {{0x0F}}},
      {" ", {{0x39}}},
      {"\x03", {{0x2E, false, true}}},  // Ctrl+C
      {"\x1b", {{0x01}}},
      {"\x1b[A\x1b[D", {{0xE048}, {0xE04B}}},
      {"\x1bOP", {{0x3B}}},
      {"\x1b[15~\x1b[24~", {{0x3F}, {0x58}}},
      {"\x1b[3~", {{0xE053}}},
      {"\x1b[1;5C", {{0xE04D}}},  // with modifiers: the key itself
      {"\x1b[", {}},              // cut short
      {"x\x1b", {{0x2D}, {0x01}}},
  };
  for (const Case& c : cases) EXPECT_EQ(KeysFromTerminal(c.Input), c.Keys) << c.Input;
}

TEST(KeyCodes, UsbUsagesAreThePhysicalKeys) {
  // Usages name positions, not characters, so no Shift state is involved, and 0 in the result
  // means no key.
  EXPECT_EQ(machine::KeyForUsage(0x04), 0x1E);    // A
  EXPECT_EQ(machine::KeyForUsage(0x14), 0x10);    // Q
  EXPECT_EQ(machine::KeyForUsage(0x27), 0x0B);    // 0
  EXPECT_EQ(machine::KeyForUsage(0x3A), 0x3B);    // F1
  EXPECT_EQ(machine::KeyForUsage(0x58), 0xE01C);  // keypad Enter is grey
  EXPECT_EQ(machine::KeyForUsage(0x54), 0xE035);  // keypad /
  EXPECT_EQ(machine::KeyForUsage(0x56), 0x4A);    // keypad - is not
  EXPECT_EQ(machine::KeyForUsage(0x52), 0xE048);  // Up
  EXPECT_EQ(machine::KeyForUsage(0xE4), 0xE01D);  // right Ctrl
  EXPECT_EQ(machine::KeyForUsage(0x00), 0);
}

// Every key, plain and grey, as make and as break bytes.
TEST(KeyCodes, EncodeKeyGivesSetOneMakeAndBreakBytes) {
  using Bytes = std::vector<uint8_t>;
  // Copied into a vector so that the results compare with, and print like, the expected lists.
  auto bytes = [](uint16_t key, bool up) {
    machine::ScanBytes scan = machine::EncodeKey(key, up);
    return Bytes(scan.begin(), scan.end());
  };
  // Codes stop at 0x7F because bit 7 marks the release: 0x1E becomes 0x9E, and grey 0xE01C becomes
  // 0xE0, 0x9C.
  for (uint8_t code = 1; code < 0x80; ++code) {
    EXPECT_EQ(bytes(code, false), Bytes({code}));
    EXPECT_EQ(bytes(code, true), Bytes({static_cast<uint8_t>(code | 0x80)}));
    uint16_t grey = 0xE000 | code;
    EXPECT_EQ(bytes(grey, false), Bytes({0xE0, code}));
    EXPECT_EQ(bytes(grey, true), Bytes({0xE0, static_cast<uint8_t>(code | 0x80)}));
  }
}

}  // namespace
}  // namespace lifebench
