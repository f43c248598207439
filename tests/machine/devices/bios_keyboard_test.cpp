/*
 * Drives the BIOS keyboard from both ends: keys go in as presses and releases at the interrupt
 * side, and keystrokes come out through INT 16h as a program would fetch them. Between the two lie
 * the keystroke ring and the shift flags at 0x417 in the BIOS data area.
 */
#include "lifebench/machine/devices/bios_keyboard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <optional>
#include <thread>

#include "lifebench/machine/machine.h"
#include "support/machine_fixture.h"

namespace lifebench {
namespace {

using machine::Registers;

class BiosKeyboard : public testing_support::ManualClockTest {
 protected:
  // Function 11h peeks: the zero flag means that no keystroke waits, otherwise AX holds the next
  // one and it stays in the ring.
  std::optional<uint16_t> Check() {
    Registers r;
    r.AX = 0x1100;
    pc.Int(0x16, r);
    if (r.Zero()) return std::nullopt;
    return r.AX;
  }
  // Function 10h removes the next keystroke and waits if there is none, so a test that calls it
  // with nothing stored hangs.
  uint16_t Read() {
    Registers r;
    r.AX = 0x1000;
    pc.Int(0x16, r);
    return r.AX;
  }
  // Presses and releases a key with the given keys held around it.
  uint16_t Type(uint16_t key, std::initializer_list<uint16_t> held = {}) {
    for (uint16_t h : held) pc.Interrupts().KeyDown(h);
    pc.Interrupts().KeyDown(key);
    pc.Interrupts().KeyUp(key);
    for (uint16_t h : held) pc.Interrupts().KeyUp(h);
    // Reads one keystroke only; anything a held key had stored would come out first and shift the
    // results of later cases.
    return Read();
  }
  uint8_t Flags() { return *pc.Memory().Host(0x417); }
};

TEST_F(BiosKeyboard, KeystrokesCarryScanCodeAndCharacter) {
  constexpr uint16_t kShift = 0x2A, kCtrl = 0x1D, kAlt = 0x38;
  struct Case {
    uint16_t Key;
    std::initializer_list<uint16_t> Held;
    uint16_t Keystroke;
  };
  // High byte scan code, low byte character: key 0x1E gives 0x61 ('a') plain, 0x41 with Shift,
  // 0x01 with Ctrl and 0 with Alt. Grey keys carry 0xE0 in one of the two bytes, which tells
  // 0xE048 (0x48E0) from the keypad's 0x48 (0x4800).
  const Case cases[] = {
      {0x1E, {}, 0x1E61},       {0x1E, {kShift}, 0x1E41}, {0x1E, {kCtrl}, 0x1E01},
      {0x1E, {kAlt}, 0x1E00},   {0x02, {0x36}, 0x0221},   {0x1C, {}, 0x1C0D},
      {0x01, {}, 0x011B},       {0x0E, {}, 0x0E08},       {0x0F, {}, 0x0F09},
      {0x39, {}, 0x3920},       {0x3B, {}, 0x3B00},       {0x3B, {kShift}, 0x5400},
      {0x58, {}, 0x8600},       {0xE01C, {}, 0xE00D},     {0xE035, {}, 0xE02F},
      {0xE048, {}, 0x48E0},     {0x48, {}, 0x4800},       {0x48, {kShift}, 0x4838},
      {0x4A, {kShift}, 0x4A2D}, {0x28, {kShift}, 0x2822}, {0xE048, {0xE01D}, 0x8DE0},
  };
  for (const Case& c : cases) EXPECT_EQ(Type(c.Key, c.Held), c.Keystroke) << std::hex << c.Key;
  EXPECT_FALSE(Check()) << "modifiers and releases store nothing";
  EXPECT_EQ(Flags(), 0);
}

TEST_F(BiosKeyboard, FlagsFollowTheShiftKeysAndTheLocks) {
  pc.Interrupts().KeyDown(0x2A);
  // Bits seen here: 0x02 left Shift, 0x08 Alt, 0x20 Num Lock, 0x40 Caps Lock. Left Shift and Alt
  // together give 0x0A.
  EXPECT_EQ(Flags(), 0x02);
  pc.Interrupts().KeyDown(0xE038);  // right Alt
  EXPECT_EQ(Flags(), 0x0A);
  pc.Interrupts().KeyUp(0xE038);
  pc.Interrupts().KeyUp(0x2A);
  EXPECT_EQ(Flags(), 0);
  pc.Interrupts().KeyDown(0x3A);
  pc.Interrupts().KeyDown(0x3A);  // a repeat does not toggle again
  pc.Interrupts().KeyUp(0x3A);
  EXPECT_EQ(Flags(), 0x40);
  EXPECT_EQ(Type(0x1E), 0x1E41) << "Caps Lock";
  EXPECT_EQ(Type(0x1E, {0x2A}), 0x1E61) << "Shift undoes Caps Lock";
  EXPECT_EQ(Type(0x02), 0x0231) << "but not for digits";
  pc.Interrupts().KeyDown(0x45);
  pc.Interrupts().KeyUp(0x45);
  EXPECT_EQ(Flags(), 0x60);
  EXPECT_EQ(Type(0x48), 0x4838) << "Num Lock gives the keypad's digits";
  EXPECT_EQ(Type(0x48, {0x2A}), 0x4800) << "and Shift its cursor keys";
}

TEST_F(BiosKeyboard, StoreCheckAndReadAFunctionKeyPutBack) {
  EXPECT_FALSE(Check());
  Registers r;
  // Function 05h stores CX as a keystroke, just as given, and returns 0 in AL, or 1 when the ring
  // is full.
  r.AX = 0x0500;
  r.CX = 0x003B;  // the scan code of F1 as a character
  pc.Int(0x16, r);
  EXPECT_EQ(r.AX & 0xFF, 0);
  EXPECT_EQ(Check(), 0x003B);
  EXPECT_EQ(Check(), 0x003B) << "checking leaves it";
  EXPECT_EQ(Read(), 0x003B);
  EXPECT_FALSE(Check());
  // Fifteen keystrokes fill the sixteen-word ring.
  for (int i = 0; i < 15; ++i) {
    // AX is loaded anew each time because the call returns its status there.
    r.AX = 0x0500;
    r.CX = static_cast<uint16_t>(0x1E61 + i);
    pc.Int(0x16, r);
    ASSERT_EQ(r.AX & 0xFF, 0) << i;
  }
  r.AX = 0x0500;
  pc.Int(0x16, r);
  EXPECT_EQ(r.AX & 0xFF, 1) << "full";
  // The refused sixteenth store must not have disturbed the others: 0x1E61 to 0x1E6F come back in
  // order.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(Read(), 0x1E61 + i);
}

TEST_F(BiosKeyboard, ReadWaitsForAKeyFromAnotherThread) {
  std::thread keyboard([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Pressed only after a pause, so that Read() is most likely already waiting; it must wake with
    // key 0x30 and 'b' (0x62).
    pc.Interrupts().KeyDown(0x30);
  });
  EXPECT_EQ(Read(), 0x3062);
  keyboard.join();
}

}  // namespace
}  // namespace lifebench
