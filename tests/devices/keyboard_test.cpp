/*
 * Presses and releases keys on a simulated machine and reads them back through the pointers
 * KeyAvailable and WaitKey. These lead to the BIOS versions until InstallKeyboard swaps in the
 * direct ones, and RemoveKeyboard swaps them back. With the handler installed, the tests also
 * follow its own state: LastScanCode holds the latest byte, and KeyDown says which keys are held.
 */
#include "lifebench/devices/keyboard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "lifebench/machine/machine.h"
#include "support/machine_fixture.h"

namespace lifebench {
namespace {

using machine::Registers;

constexpr uint16_t kLeftShift = 42, kRightShift = 54;

class Keyboard : public testing_support::ManualClockTest {
 protected:
  void SetUp() override { devices::KeyboardStartup(); }
  void Down(uint16_t key) { pc.Interrupts().KeyDown(key); }
  void Up(uint16_t key) { pc.Interrupts().KeyUp(key); }
  bool BiosBufferEmpty() {
    Registers r;
    // Function 11h of interrupt 16h only peeks: it sets the zero flag when no keystroke waits and
    // leaves a waiting one in the buffer.
    r.AX = 0x1100;
    pc.Int(0x16, r);
    return r.Zero();
  }
  // The BIOS shift flags byte, by reference so that a test can plant a value as well as read it.
  uint8_t& Flags() { return *pc.Memory().Host(0x417); }
};

TEST_F(Keyboard, InstallAndRemoveSwitchBetweenTheBiosAndTheDirectVersions) {
  EXPECT_EQ(devices::Keyboard->KeyAvailable, &devices::BiosKeyAvailable);
  EXPECT_EQ(devices::Keyboard->WaitKey, &devices::BiosWaitKey);
  EXPECT_FALSE(devices::Keyboard->KeyAvailable());
  Down(0x1E);
  Up(0x1E);
  EXPECT_TRUE(devices::Keyboard->KeyAvailable()) << "from the BIOS buffer, after the release too";
  EXPECT_EQ(devices::Keyboard->WaitKey(), 'a');
  EXPECT_FALSE(devices::Keyboard->KeyAvailable());

  devices::InstallKeyboard();
  EXPECT_EQ(devices::Keyboard->KeyAvailable, &devices::DirectKeyAvailable);
  EXPECT_EQ(devices::Keyboard->WaitKey, &devices::DirectWaitKey);
  Down(0x30);
  EXPECT_TRUE(devices::Keyboard->KeyAvailable());
  EXPECT_TRUE(BiosBufferEmpty()) << "the BIOS sees nothing while the handler is installed";
  EXPECT_EQ(devices::Keyboard->WaitKey(), 'b');
  EXPECT_EQ(pc.Interrupts().InService(), 0) << "the handler acknowledges";
  Up(0x30);

  devices::RemoveKeyboard();
  EXPECT_EQ(devices::Keyboard->KeyAvailable, &devices::BiosKeyAvailable);
  EXPECT_EQ(devices::Keyboard->WaitKey, &devices::BiosWaitKey);
  Down(0x2E);
  EXPECT_EQ(devices::Keyboard->WaitKey(), 'c');
}

TEST_F(Keyboard, TheFlagsByteAndTheVectorComeBackOnceEach) {
  machine::FarPointer bios = pc.Vector(0x09);
  Flags() = 0x20;
  devices::InstallKeyboard();
  Down(kLeftShift);  // the BIOS would see this; the own handler leaves the flags alone
  // A different value from the 0x20 of the first install. If the second install saved again,
  // removal would bring back 0x03, and the saved vector would be the module's own handler instead
  // of the BIOS one.
  Flags() = 0x03;
  devices::InstallKeyboard();
  EXPECT_EQ(devices::Keyboard->SavedShiftFlags, 0x20) << "a second install saves nothing";
  EXPECT_EQ(devices::Keyboard->OldKeyboardVector, bios);
  devices::RemoveKeyboard();
  EXPECT_EQ(Flags(), 0x20);
  EXPECT_EQ(pc.Vector(0x09), bios);
  // A removal that restored a second time would turn this back into 0x20.
  Flags() = 0x55;
  devices::RemoveKeyboard();
  EXPECT_EQ(Flags(), 0x55) << "removing twice changes nothing";
  EXPECT_EQ(pc.Vector(0x09), bios);
}

TEST_F(Keyboard, AKeyIsAvailableWhileDownAndReadsWithItsShift) {
  devices::InstallKeyboard();
  Down(0x1E);
  EXPECT_TRUE(devices::Keyboard->KeyAvailable());
  EXPECT_TRUE(devices::Keyboard->KeyAvailable()) << "asking does not take it";
  EXPECT_EQ(devices::Keyboard->WaitKey(), 'a');
  EXPECT_FALSE(devices::Keyboard->KeyAvailable()) << "taken";
  // The repeat makes the key pending again, and the release code then takes its place in
  // LastScanCode. A key nobody read before its release is therefore lost, and KeyAvailable sets
  // the rejected code to 0.
  Down(0x1E);  // the keyboard repeats it
  Up(0x1E);
  EXPECT_FALSE(devices::Keyboard->KeyAvailable()) << "a release code is dropped";
  EXPECT_EQ(devices::Keyboard->LastScanCode.load(), 0);
  for (uint16_t shift : {kLeftShift, kRightShift}) {
    Down(shift);
    EXPECT_FALSE(devices::Keyboard->KeyAvailable()) << "Shift alone is not a key";
    // Dropping the scan code of Shift does not touch its KeyDown entry, which stays set until the
    // release, so the next key can still read as 'A'.
    EXPECT_EQ(devices::Keyboard->KeyDown[shift].load(), 1);
    Down(0x1E);
    EXPECT_EQ(devices::Keyboard->WaitKey(), 'A');
    Up(0x1E);
    Up(shift);
    EXPECT_EQ(devices::Keyboard->KeyDown[shift].load(), 0);
  }
  // A WaitKey after the release waits for the next key.
  std::thread typist([&] {
    // The pause makes it likely that WaitKey is already waiting. If the key came first it would
    // stay pending, and the test would still pass.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Down(0x30);
  });
  EXPECT_EQ(devices::Keyboard->WaitKey(), 'b');
  typist.join();
}

TEST_F(Keyboard, CharactersWithAndWithoutShift) {
  struct Case {
    uint8_t Scan, Plain, Shifted;
  };
  const Case cases[] = {
      {12, '-', '_'},   {74, '-', '-'},  {13, '=', '+'},   {2, '1', '!'},    {11, '0', ')'},
      {40, '\'', '"'},  {41, '`', '~'},  {43, '\\', '|'},  {53, '/', '?'},   {26, '[', '{'},
      {28, 0x0D, 0x0D}, {1, 0x1B, 0x1B}, {14, 0x08, 0x08}, {15, 0x09, 0x09}, {57, 0x20, 0x20},
      {55, '*', '*'},   {78, '+', '+'},  {44, 'z', 'Z'},
  };
  devices::InstallKeyboard();
  for (const Case& c : cases) {
    Down(c.Scan);
    EXPECT_EQ(devices::Keyboard->WaitKey(), c.Plain) << int{c.Scan};
    Up(c.Scan);
    Down(kLeftShift);
    Down(c.Scan);
    EXPECT_EQ(devices::Keyboard->WaitKey(), c.Shifted) << int{c.Scan};
    Up(c.Scan);
    Up(kLeftShift);
  }
}

TEST_F(Keyboard, OnlyTheCodesOfTheSetAreKeys) {
  // The gaps below 58 are 29 (Ctrl), 42 and 54 (the Shifts) and 56 (Alt). Codes from 128 up, which
  // are releases and prefixes, are refused too.
  auto member = [](int s) {
    return (s >= 1 && s <= 28) || (s >= 30 && s <= 41) || (s >= 43 && s <= 53) || s == 55 ||
           s == 57 || s == 74 || s == 78;
  };
  devices::InstallKeyboard();
  for (int s = 0; s < 256; ++s) {
    // Raw bytes reach values that no key press sends. An accepted code stays pending after the
    // question, so each push has to replace the one before.
    pc.Interrupts().PushScanCodes({static_cast<uint8_t>(s)});
    EXPECT_EQ(devices::Keyboard->KeyAvailable(), member(s)) << s;
    EXPECT_EQ(devices::IsKeyScanCode(static_cast<uint8_t>(s)), member(s)) << s;
  }
  EXPECT_EQ(devices::ScanChars[0], 88);
}

TEST_F(Keyboard, ThePrefixByteIsDroppedAndTheGreyKeysReadAsTheirTwins) {
  devices::InstallKeyboard();
  // 0xE0 without its top bit is 0x60, so a handler that took the prefix for a key event could
  // change this entry. It starts at 0 to make a wrong press visible.
  devices::Keyboard->KeyDown[0x60] = 0;
  pc.Interrupts().PushScanCodes({0xE0});
  EXPECT_EQ(devices::Keyboard->LastScanCode.load(), 0xE0);
  EXPECT_EQ(devices::Keyboard->KeyDown[0x60].load(), 0);
  EXPECT_FALSE(devices::Keyboard->KeyAvailable());
  EXPECT_EQ(devices::Keyboard->LastScanCode.load(), 0);
  Down(0xE01C);  // grey Enter
  EXPECT_EQ(devices::Keyboard->WaitKey(), 0x0D);
  Down(0xE035);  // grey /
  EXPECT_EQ(devices::Keyboard->WaitKey(), '/');
}

TEST_F(Keyboard, BiosWaitKeyGivesAnExtendedKeyAsZeroThenItsScanCode) {
  Down(0x3B);  // F1
  // One key press gives two reads: the 0 announces an extended key, and its scan code is held for
  // the next call. KeyAvailable has to report that second half although no other key was pressed.
  EXPECT_EQ(devices::Keyboard->WaitKey(), 0);
  EXPECT_TRUE(devices::Keyboard->KeyAvailable());
  EXPECT_EQ(devices::Keyboard->WaitKey(), 0x3B);
  EXPECT_FALSE(devices::Keyboard->KeyAvailable());
  Down(0xE048);  // grey Up reports E0h
  EXPECT_EQ(devices::Keyboard->WaitKey(), 0xE0);
}

}  // namespace
}  // namespace lifebench
