/*
 * Sets display modes through a screen surface on an emulated machine and checks what the surface
 * recorded against what the adapter, the descriptor table and the DOS allocator really hold. A
 * test builds a machine from an adapter profile, calls Init to take buffers, InitMode to choose
 * linear or banked access, and Done to give everything back. Tests that go through several
 * adapters call Done before the next Build, since the surface holds resources of the current
 * machine. Injected faults and edited profiles force the fallbacks and refusals.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "lifebench/graphics/display/graphics_module.h"
#include "lifebench/graphics/display/screen_surface.h"
#include "lifebench/graphics/display/vbe.h"
#include "lifebench/machine/access/cpu.h"
#include "lifebench/machine/video/vbe_bios.h"
#include "lifebench/pmode/descriptors.h"
#include "support/display_fixture.h"

namespace lifebench {
namespace {

using graphics::ScreenSurface;
using testing_support::DisplayTest;
namespace video = machine::video;

class ScreenMode : public DisplayTest {
 protected:
  // Done works on the machine, so it has to run before the base class tears down. Calling it again
  // after a test has already done so changes nothing.
  void TearDown() override {
    screen.Done();
    DisplayTest::TearDown();
  }
  // Replaces the adapter with one built from `profile`.
  void Use(const video::AdapterProfile& profile) {
    // Everything but the profile keeps its default, so a test that edits one profile field sees
    // the effect of that field alone.
    machine::MachineConfig config;
    config.Video.Profile = profile;
    Build(config);
  }
  uint16_t VbeModeSet() { return Pc().Video().Mode().Number; }
  ScreenSurface screen;
};

TEST_F(ScreenMode, Mode13hNeedsVbeAndSetsTheVgaFields) {
  screen.Init();
  ASSERT_TRUE(screen.InitMode(0x13));
  EXPECT_EQ(screen.BytesPerRow, 320);
  EXPECT_EQ(screen.Height, 200);
  EXPECT_EQ(screen.MaxX, 319);
  EXPECT_EQ(screen.MaxY, 199);
  // The row table reaches beyond the 200 visible rows: entry 1199 is 1199 * 320 = 383680.
  EXPECT_EQ(screen.RowOffset[1199], 383680u);
  EXPECT_EQ(screen.WindowFunction, Pc().ProgramCode(&graphics::NullWindow));
  EXPECT_EQ(screen.MemoryKind, graphics::kBorrowedMemory);
  EXPECT_EQ(screen.Selector, graphics::Graphics->VideoSelector);
  EXPECT_EQ(screen.WriteBank, 0xFFFF);
  EXPECT_EQ(screen.ReadBank, 0xFFFF);
  EXPECT_FALSE(screen.LinearBuffer);
  EXPECT_EQ(Pc().Video().Ports().MiscOutput(), 0xE3);
  EXPECT_TRUE(Pc().Video().Mode().Graphics);
  EXPECT_EQ(VbeModeSet(), 0x13);
}

TEST_F(ScreenMode, InitModeRefusals) {
  // Without VBE even mode 0x13 is refused, although a plain VGA has it.
  Build("no-vbe");
  screen.Init();
  EXPECT_FALSE(screen.InitMode(0x13)) << "no VBE, no display";
  EXPECT_FALSE(Pc().Video().Mode().Graphics);
  screen.Done();
  Build("vbe2");
  screen.Init();
  for (uint16_t mode : std::initializer_list<uint16_t>{0x12, 0x03, 0x00, 0xFF})
    EXPECT_FALSE(screen.InitMode(mode)) << mode;
  EXPECT_FALSE(screen.InitMode(0x102)) << "a mode the adapter does not have";
  // Refused modes must leave this flag clear, or Done would set text mode without need.
  EXPECT_FALSE(screen.ModeSet);
}

TEST_F(ScreenMode, RefusesAModeWhoseSupportedBitIsClear) {
  machine::MachineConfig config = testing_support::ConfigWithProfile("vbe2");
  // 1 MB is 1048576 bytes. 1280 * 1024 needs 1310720 and does not fit, while 640 * 480 needs
  // 307200 and does.
  config.Video.MemoryBytes = 1u << 20;  // too small for 1280 × 1024
  Build(config);
  screen.Init();
  EXPECT_FALSE(screen.InitMode(0x107));
  EXPECT_TRUE(screen.InitMode(0x101));
}

TEST_F(ScreenMode, LinearFrameBufferFor640x480) {
  screen.Init();
  ASSERT_TRUE(screen.InitMode(0x101));
  EXPECT_TRUE(screen.LinearBuffer);
  EXPECT_EQ(VbeModeSet(), 0x101);
  EXPECT_TRUE(Pc().Video().Mode().Linear) << "4101h reached 4F02h";
  machine::DescriptorBytes d;
  ASSERT_TRUE(Pc().Descriptors().Read(screen.Selector, d));
  machine::DecodedDescriptor decoded = machine::Decode(d);
  // The limit is the last valid offset, 640 * 480 - 1, so the selector covers the visible picture
  // and no byte more.
  EXPECT_EQ(decoded.Limit, 307199u);
  // The mask drops the two privilege bits, which depend on the ring the program runs in. 0x93 is a
  // present, writable data segment that has been accessed.
  EXPECT_EQ(decoded.Access & 0x9F, 0x93);
  EXPECT_EQ(screen.BytesPerRow, 640);
  EXPECT_EQ(screen.Height, 480);
  EXPECT_EQ(screen.MaxX, 639);
  EXPECT_EQ(screen.WriteBank, 0);
  EXPECT_EQ(screen.ReadBank, 0);
  // The frame buffer is video memory itself.
  machine::cpu::Write8(screen.Selector, 640 * 479 + 639, 0x5A);
  EXPECT_EQ(Vram(640 * 479 + 639), 0x5A);
}

// Whatever stops the linear buffer, InitMode still succeeds with the same mode in banked form,
// using the shared video selector.
TEST_F(ScreenMode, BankedWhenTheFrameBufferCannotBeHad) {
  struct Case {
    const char* Name;
    void (*Arrange)(machine::Machine&);
  };
  const Case cases[] = {
      {"NoLinearBuffer", [](machine::Machine&) { graphics::Graphics->NoLinearBuffer = true; }},
      {"MapPhysicalFails",
       [](machine::Machine& pc) { pc.Faults().MapPhysical = machine::FaultSwitch::Always(); }},
      {"MakeSelectorFails",
       [](machine::Machine& pc) { pc.Faults().DescriptorWrite = machine::FaultSwitch::Always(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Build("vbe2");
    screen.Init();
    // The obstacle is put in place after Init, so that it strikes InitMode and not the buffers and
    // selector that Init takes.
    c.Arrange(Pc());
    ASSERT_TRUE(screen.InitMode(0x101));
    EXPECT_FALSE(screen.LinearBuffer);
    EXPECT_EQ(screen.Selector, graphics::Graphics->VideoSelector);
    EXPECT_EQ(VbeModeSet(), 0x101);
    EXPECT_FALSE(Pc().Video().Mode().Linear);
    // 102 * 640 + 256 = 65536, so the pixel lands correctly only if the bank was really switched.
    screen.PutPixel(256, 102, 7);  // offset 0 of bank 1
    EXPECT_EQ(Vram(65536), 7);
    screen.Done();
  }
}

TEST_F(ScreenMode, PhysBasePtrZeroClearsBits14And15) {
  // An adapter that reports VBE 2.0 but no frame buffer.
  video::AdapterProfile profile = *video::FindAdapterProfile("vbe2");
  // The profile is a copy, so the change does not reach the adapter table that other tests look
  // up.
  profile.LinearFrameBuffer = false;
  Use(profile);
  screen.Init();
  ASSERT_TRUE(screen.InitMode(0x101));
  EXPECT_FALSE(screen.LinearBuffer);
  EXPECT_EQ(VbeModeSet(), 0x101);
  EXPECT_TRUE(Pc().Video().Mode().Graphics) << "the BIOS refuses bit 14 here";
}

TEST_F(ScreenMode, Vbe12ReachesSetModeUnchanged) {
  Build("vbe1.2");
  screen.Init();
  ASSERT_TRUE(screen.InitMode(0x103));
  EXPECT_FALSE(screen.LinearBuffer);
  EXPECT_EQ(VbeModeSet(), 0x103);
  EXPECT_EQ(screen.MaxX, 799);
  // The routine lies in the adapter's ROM, so a protected-mode program can call it only through a
  // code descriptor made for that segment.
  EXPECT_EQ(screen.WindowFunction.Selector, screen.CodeAlias) << "the adapter's own routine";
  EXPECT_EQ(screen.WindowFunction.Offset, video::VbeBios::kWindowFunctionOffset);
}

// Entry n is n times the number of granularity units in 64 KB. At 4 KB that is 16, so entry 479 is
// 7664. A granularity of 0 counts as 64 KB, and at 128 KB the whole-number quotient is 0, which
// makes every checked entry 0 instead of 479 / 2.
TEST_F(ScreenMode, BankTableFollowsTheGranularity) {
  struct Case {
    uint16_t GranularityKb;
    uint16_t Bank1, Bank479;
  };
  for (Case c : {Case{64, 1, 479}, Case{4, 16, 16 * 479}, Case{0, 1, 479}, Case{128, 0, 0}}) {
    SCOPED_TRACE(c.GranularityKb);
    video::AdapterProfile profile = *video::FindAdapterProfile("vbe1.2");
    profile.GranularityKb = c.GranularityKb;
    Use(profile);
    screen.Init();
    ASSERT_TRUE(screen.InitMode(0x101));
    EXPECT_EQ(screen.BankTable[0], 0);
    EXPECT_EQ(screen.BankTable[1], c.Bank1);
    EXPECT_EQ(screen.BankTable[479], c.Bank479);
    screen.Done();
  }
}

// The match ignores case and needs the whole word within 32 characters: 25 digits and 9 letters
// end at 34 and fail, 23 and 9 end at 32 and match. The vbe1.2 profile has a window routine of its
// own, so the BIOS can be chosen here only because of the string.
TEST_F(ScreenMode, UniversalInTheFirst32CharactersSelectsTheBios) {
  struct Case {
    const char* Oem;
    bool Bios;
  };
  const Case cases[] = {
      {"Universal VESA VBE", true},
      {"my uNiVeRsAl driver", true},
      {"Acme Graphics", false},
      {"0123456789012345678901234Universal", false},  // begins at character 26, ends past 32
      {"01234567890123456789012UNIVERSAL", true},     // ends exactly at 32
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Oem);
    video::AdapterProfile profile = *video::FindAdapterProfile("vbe1.2");
    profile.OemString = c.Oem;
    Use(profile);
    screen.Init();
    ASSERT_TRUE(screen.InitMode(0x101));
    EXPECT_EQ(screen.WindowFunction == Pc().ProgramCode(&graphics::BiosWindow), c.Bios);
    screen.Done();
  }
}

TEST_F(ScreenMode, BiosWindowWithoutAFunctionOrWhenAsked) {
  Build("no-window-function");
  screen.Init();
  ASSERT_TRUE(screen.InitMode(0x101));
  EXPECT_EQ(screen.WindowFunction, Pc().ProgramCode(&graphics::BiosWindow));
  // With no adapter routine to call, no code alias is made and there is none to free.
  EXPECT_EQ(screen.CodeAlias, 0);
  screen.Done();
  Build("vbe1.2");
  graphics::Graphics->BiosWindowCall = true;
  screen.Init();
  ASSERT_TRUE(screen.InitMode(0x101));
  EXPECT_EQ(screen.WindowFunction, Pc().ProgramCode(&graphics::BiosWindow));
}

// InitMode runs twice with no Done between, so it has to free the old alias itself. A leak would
// raise the descriptor count by one for each mode change.
TEST_F(ScreenMode, SecondDirectSetModeFreesTheFirstAlias) {
  Build("vbe1.2");
  screen.Init();
  ASSERT_TRUE(screen.InitMode(0x101));
  uint16_t first = screen.CodeAlias;
  ASSERT_NE(first, 0);
  int allocated = Pc().Descriptors().AllocatedCount();
  ASSERT_TRUE(screen.InitMode(0x103));
  EXPECT_EQ(Pc().Descriptors().AllocatedCount(), allocated) << "one alias at a time";
  EXPECT_EQ(screen.CodeAlias, first) << "the freed descriptor is the first one found again";
  machine::DescriptorBytes d;
  ASSERT_TRUE(Pc().Descriptors().Read(screen.CodeAlias, d));
  EXPECT_TRUE(machine::Decode(d).IsCode());
  // The base is the real-mode segment C000h times 16.
  EXPECT_EQ(machine::Decode(d).Base, 0xC0000u);
}

TEST_F(ScreenMode, ReadWindowFromTheWindowAttributes) {
  Build("split-windows");
  screen.Init();
  ASSERT_TRUE(screen.InitMode(0x101));
  EXPECT_EQ(screen.ReadWindow, 1) << "A not readable, B readable";
  screen.Done();
  Build("vbe1.2");
  screen.Init();
  // A stale value is planted to show that InitMode sets the read window anew even when the answer
  // is 0.
  screen.ReadWindow = 1;
  ASSERT_TRUE(screen.InitMode(0x101));
  EXPECT_EQ(screen.ReadWindow, 0) << "A readable";
}

TEST_F(ScreenMode, ControllerPointersAreConverted) {
  screen.Init();
  // 4Fh in the low byte means the VBE function is supported, and 0 in the high byte that it
  // succeeded.
  ASSERT_EQ(screen.GetControllerInfo(), 0x004F);
  uint16_t block = screen.ControllerInfo.Selector;
  // A far pointer in the block is stored offset first, with the segment or selector two bytes
  // later.
  auto far_at = [&](uint16_t offset) {
    return machine::FarPointer{machine::cpu::Read16(block, offset),
                               machine::cpu::Read16(block, offset + 2u)};
  };
  // The BIOS fills these fields with real-mode segments. After conversion each holds a selector
  // whose base is the same ROM, so protected-mode code can follow the pointer directly.
  for (uint16_t offset : std::initializer_list<uint16_t>{0x06, 0x0E, 0x16, 0x1E}) {
    machine::FarPointer p = far_at(offset);
    EXPECT_EQ(Pc().Descriptors().Base(p.Selector), 0xC0000u) << offset;
  }
  EXPECT_EQ(far_at(0x1A).Selector, 0xC000) << "OemProductNamePtr stays real-mode";
  machine::FarPointer oem = far_at(0x06);
  std::string text;
  // The loop reads through the converted pointer and stops at the terminating zero, which the
  // condition also tests.
  for (uint16_t i = 0;
       char c = static_cast<char>(machine::cpu::Read8(oem.Selector, oem.Offset + i)); ++i)
    text += c;
  EXPECT_EQ(text, Pc().Video().Profile().OemString);
  EXPECT_EQ(machine::cpu::Read16(block, 4), 0x0200);
}

TEST_F(ScreenMode, DoneSetsTextModeOnlyAfterAModeWasSet) {
  screen.Init();
  ASSERT_FALSE(screen.InitMode(0x12));
  screen.Done();
  EXPECT_EQ(VbeModeSet(), 3);
  EXPECT_EQ(Pc().Video().Mode().Number, 3);
  // Setting mode 3 again would leave the mode number as it was, so the serial is compared to show
  // that Done did not touch the adapter.
  uint64_t sets_before = Pc().Video().Snapshot().ModeSerial;
  screen.Done();
  EXPECT_EQ(Pc().Video().Snapshot().ModeSerial, sets_before) << "no mode set at all";
  screen.Init();
  ASSERT_TRUE(screen.InitMode(0x13));
  screen.Done();
  EXPECT_FALSE(Pc().Video().Mode().Graphics);
  EXPECT_GT(Pc().Video().Snapshot().ModeSerial, sets_before);
}

TEST_F(ScreenMode, InitAndDoneReleaseWhatTheyTook) {
  int descriptors = Pc().Descriptors().AllocatedCount();
  screen.Init();
  // The two blocks are the mode information and the controller information.
  EXPECT_EQ(Pc().Kernel().LiveDosBlocks(), 2);
  screen.Done();
  EXPECT_EQ(Pc().Kernel().LiveDosBlocks(), 0);
  EXPECT_EQ(Pc().Descriptors().AllocatedCount(), descriptors);
}

// Init does not stop the test when an allocation fails; the failure shows when InitMode returns
// false before any mode is set. Done then has to free whichever block was obtained.
TEST_F(ScreenMode, InitModeIsFalseWithoutBuffersOrSelector) {
  struct Case {
    const char* Name;
    machine::FaultSwitch machine::Faults::*Fault;
    machine::FaultSwitch Switch;
  };
  const Case cases[] = {
      {"ModeInfo", &machine::Faults::GlobalDOSAlloc, machine::FaultSwitch::Once(0)},
      {"ControllerInfo", &machine::Faults::GlobalDOSAlloc, machine::FaultSwitch::Once(1)},
      {"CodeSelector", &machine::Faults::AllocSelector, machine::FaultSwitch::Once(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Build("vbe2");
    // The fault is set before Init, because the allocations it should hit happen there. Once(0)
    // hits the first call and Once(1) the second.
    Pc().Faults().*c.Fault = c.Switch;
    screen.Init();
    EXPECT_FALSE(screen.InitMode(0x13));
    EXPECT_FALSE(Pc().Video().Mode().Graphics);
    screen.Done();
    EXPECT_EQ(Pc().Kernel().LiveDosBlocks(), 0);
  }
}

TEST_F(ScreenMode, NoAliasFallsBackToTheBios) {
  Build("vbe1.2");
  Pc().Faults().CodeAlias = machine::FaultSwitch::Always();
  screen.Init();
  ASSERT_TRUE(screen.InitMode(0x101));
  EXPECT_EQ(screen.CodeAlias, 0);
  EXPECT_EQ(screen.WindowFunction, Pc().ProgramCode(&graphics::BiosWindow));
  // Drawing past the first 64 KB shows that the BIOS fallback really moves the window.
  screen.PutPixel(256, 102, 9);
  EXPECT_EQ(Vram(65536), 9);
}

TEST_F(ScreenMode, PaletteIsTheDacAfterSetMode) {
  screen.Init();
  ASSERT_TRUE(screen.InitMode(0x13));
  video::DacTable dac = Pc().Video().Ports().Dac();
  // 768 bytes are 256 entries of three components.
  EXPECT_EQ(std::memcmp(screen.Palette, dac.data(), 768), 0);
}

TEST_F(ScreenMode, SetPaletteEntryMasksAndWritesIndexThenComponents) {
  screen.Init();
  ASSERT_TRUE(screen.InitMode(0x13));
  // The taps go in after InitMode, so port writes made while setting the mode are not recorded.
  // The list is declared before the handles and therefore outlives them.
  std::vector<std::pair<uint16_t, uint8_t>> writes;
  std::vector<machine::PortBus::Handle> taps;
  for (uint16_t port : std::initializer_list<uint16_t>{0x3C8, 0x3C9})
    taps.push_back(Pc().Ports().Attach(port, nullptr, [&writes, port](uint8_t v) {
      writes.push_back({port, v});
    }));
  screen.SetPaletteEntry(1, 0, 63, 63);
  // The DAC takes six bits per component, so values are masked with 63, not clamped: 64 becomes 0,
  // while 255 and 127 become 63.
  screen.SetPaletteEntry(5, 64, 255, 127);
  using W = std::pair<uint16_t, uint8_t>;
  // The index goes out first because the DAC takes the next three data writes as red, green and
  // blue of that entry.
  EXPECT_EQ(writes, (std::vector<W>{{0x3C8, 1},
                                    {0x3C9, 0},
                                    {0x3C9, 63},
                                    {0x3C9, 63},
                                    {0x3C8, 5},
                                    {0x3C9, 0},
                                    {0x3C9, 63},
                                    {0x3C9, 63}}));
  EXPECT_EQ(screen.Palette[1][0], 0);
  EXPECT_EQ(screen.Palette[1][1], 63);
  EXPECT_EQ(screen.Palette[1][2], 63);
  EXPECT_EQ(screen.Palette[5][0], 0);
  EXPECT_EQ(screen.Palette[5][1], 63);
  EXPECT_EQ(screen.Palette[5][2], 63);
}

TEST_F(ScreenMode, SetPaletteEntryReachesTheDac) {
  screen.Init();
  ASSERT_TRUE(screen.InitMode(0x13));
  screen.SetPaletteEntry(255, 1, 2, 3);
  video::DacTable dac = Pc().Video().Ports().Dac();
  // Entry 255 starts at byte 255 * 3 = 765.
  EXPECT_EQ(dac[765], 1);
  EXPECT_EQ(dac[766], 2);
  EXPECT_EQ(dac[767], 3);
  // Reading the palette back from the DAC must give the value that was written, not a scaled one.
  screen.LoadPalette();
  EXPECT_EQ(screen.Palette[255][2], 3);
}

}  // namespace
}  // namespace lifebench
