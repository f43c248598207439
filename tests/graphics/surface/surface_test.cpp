/*
 * Tests how a Surface obtains, keeps and gives up its pixel memory, and how pixel access is
 * clipped at its edges. Allocate takes a block from the fixture machine's kernel and stores its
 * selector, the tests read the bytes back through machine::cpu, and Done returns the block. The
 * kernel's count of live blocks serves as the leak check, so a surface that owns memory must have
 * had Done called before the count is expected to be zero.
 */
#include "lifebench/graphics/surface/surface.h"
#include "lifebench/graphics/display/graphics_module.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "lifebench/machine/access/cpu.h"
#include "support/machine_fixture.h"

namespace lifebench {
namespace {

using graphics::Surface;
using testing_support::MachineTest;

bool AllRowOffsetsZero(const Surface& s) {
  return std::all_of(std::begin(s.RowOffset), std::end(s.RowOffset),
                     [](uint32_t v) { return v == 0; });
}

TEST_F(MachineTest, InitLeavesNoMemory) {
  Surface s;
  EXPECT_EQ(s.Selector, 0);
  EXPECT_EQ(s.BaseOffset, 0u);
  EXPECT_EQ(s.MemoryKind, graphics::kNoMemory);
  EXPECT_TRUE(AllRowOffsetsZero(s));
}

TEST_F(MachineTest, AllocateGivesAZeroFilledBoard) {
  Surface s;
  ASSERT_TRUE(s.Allocate(320, 200));
  EXPECT_EQ(s.MemoryKind, graphics::kOwnedMemory);
  EXPECT_EQ(s.BytesPerRow, 320);
  EXPECT_EQ(s.Height, 200);
  EXPECT_EQ(s.MaxX, 319);
  EXPECT_EQ(s.MaxY, 199);
  // The offset table is filled past the surface's height: row 1199 starts at 1199 * 320 = 383680
  // although this board has 200 rows.
  EXPECT_EQ(s.RowOffset[1199], 383680u);
  const uint8_t* bytes = machine::cpu::ReadRange(s.Selector, 0, 64000);
  EXPECT_TRUE(std::all_of(bytes, bytes + 64000, [](uint8_t b) { return b == 0; }));
  // 320 * 200 = 64000 bytes give offsets 0 to 63999, so this read is the first one past the block
  // and must fault.
  EXPECT_THROW(machine::cpu::Read8(s.Selector, 64000), machine::ProtectionFault);
  s.Done();
  EXPECT_EQ(s.Selector, 0);
  EXPECT_EQ(pc.Kernel().LiveBlocks(), 0);
}

TEST_F(MachineTest, AllocateAcceptsTwelveHundredRows) {
  Surface s;
  EXPECT_TRUE(s.Allocate(4, 1200));
  s.Done();
}

// Each refusal leaves every field as it was.
TEST_F(MachineTest, AllocateRefusalsChangeNothing) {
  struct Case {
    const char* Name;
    void (*Prepare)(Surface&);
    uint16_t Width, Height;
  };
  // Width and height are acceptable in all cases but the first, so there it is the state set by
  // Prepare that causes the refusal.
  const Case cases[] = {
      {"TooTall", [](Surface&) {}, 10, 1201},
      {"AlreadyOwned", [](Surface& s) { ASSERT_TRUE(s.Allocate(8, 8)); }, 16, 16},
      {"OnVideoSelector", [](Surface& s) { s.Selector = graphics::Graphics->VideoSelector; }, 8, 8},
      {"View",
       [](Surface& s) {
         s.MemoryKind = graphics::kBorrowedMemory;
         s.Selector = machine::Machine::Current().ProgramDataSelector();
         s.BaseOffset = 100;
       },
       8, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Surface s;
    c.Prepare(s);
    auto before = std::make_unique<Surface>();
    // A byte copy carries padding along with the fields, so the memcmp below can differ only if
    // Allocate wrote something.
    std::memcpy(static_cast<void*>(before.get()), static_cast<const void*>(&s), sizeof s);
    EXPECT_FALSE(s.Allocate(c.Width, c.Height));
    EXPECT_EQ(
        std::memcmp(static_cast<const void*>(before.get()), static_cast<const void*>(&s), sizeof s),
        0);
    // The AlreadyOwned case still holds its 8 by 8 block here; without this the count below would
    // not return to zero.
    if (s.MemoryKind == graphics::kOwnedMemory) s.Done();
  }
  EXPECT_EQ(pc.Kernel().LiveBlocks(), 0);
}

TEST_F(MachineTest, AllocateWithoutMemoryLeavesSelectorZero) {
  pc.Faults().GlobalAlloc = machine::FaultSwitch::Always();
  Surface s;
  EXPECT_FALSE(s.Allocate(320, 200));
  EXPECT_EQ(s.Selector, 0);
  EXPECT_EQ(s.MemoryKind, graphics::kNoMemory);
}

TEST_F(MachineTest, DoneReleasesOnlyOwnedMemory) {
  Surface owner;
  ASSERT_TRUE(owner.Allocate(16, 16));
  Surface borrower;
  borrower.MemoryKind = graphics::kBorrowedMemory;
  borrower.Selector = owner.Selector;
  borrower.Done();
  // Done leaves a borrowed selector in place, whereas an owner's selector becomes 0.
  EXPECT_EQ(borrower.Selector, owner.Selector);
  EXPECT_EQ(pc.Kernel().LiveBlocks(), 1);
  owner.Done();
  EXPECT_EQ(pc.Kernel().LiveBlocks(), 0);
}

TEST_F(MachineTest, PixelsOutsideTheSurfaceAreSkipped) {
  Surface s;
  ASSERT_TRUE(s.Allocate(10, 5));
  struct Case {
    int16_t X, Y;
    bool Inside;
  };
  const Case cases[] = {{0, 0, true},   {9, 4, true},  {-1, 0, false},     {0, -1, false},
                        {10, 0, false}, {0, 5, false}, {-32768, 2, false}, {3, 32767, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.X << "," << c.Y);
    s.PutPixel(c.X, c.Y, 7);
    // Reading outside gives 0, which alone would not show that the write was dropped; the count
    // after the loop does.
    EXPECT_EQ(s.GetPixel(c.X, c.Y), c.Inside ? 7 : 0);
  }
  const uint8_t* bytes = machine::cpu::ReadRange(s.Selector, 0, 50);
  // Without clipping, (10, 0) would land at offset 0 * 10 + 10, the first pixel of row 1, and add
  // a third 7.
  EXPECT_EQ(std::count(bytes, bytes + 50, 7), 2) << "only the two inside pixels were set";
  // Offset 4 * 10 + 9 = 49.
  EXPECT_EQ(bytes[49], 7) << "the last pixel of the last row";
  s.Done();
}

}  // namespace
}  // namespace lifebench
