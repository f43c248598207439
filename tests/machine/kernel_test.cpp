/*
 * Exercises the machine's global memory blocks and the selectors that name them. Bytes are read
 * and written through cpu accesses, so a selector's limit is met just as a program would meet it,
 * as a ProtectionFault.
 */
#include "lifebench/machine/kernel.h"

#include <gtest/gtest.h>

#include "lifebench/machine/access/cpu.h"
#include "support/machine_fixture.h"

namespace lifebench {
namespace {

using testing_support::MachineTest;

// The size 3 * 65536 + 100 takes four selectors: three full tiles of 64 KB and one of 100 bytes,
// where offset 99 is the last valid one.
TEST_F(MachineTest, LargeBlockTilesAreAHIncrApartAndBackToBack) {
  machine::Kernel& k = pc.Kernel();
  uint16_t handle = k.GlobalAlloc(0, 3 * 65536 + 100);
  ASSERT_NE(handle, 0);
  machine::FarPointer p = k.GlobalLock(handle);
  EXPECT_EQ(p.Offset, 0);
  EXPECT_EQ(k.GlobalHandle(p.Selector), handle);
  uint32_t base = k.GetSelectorBase(p.Selector);
  for (uint32_t i = 1; i < 4; ++i) {
    auto tile = static_cast<uint16_t>(p.Selector + i * machine::Kernel::kAHIncr);
    EXPECT_EQ(k.GetSelectorBase(tile), base + i * 65536);
    EXPECT_EQ(k.GlobalHandle(tile), 0) << "only the first selector names the block";
  }
  // Each tile reaches its own 64 KB; the last one its remainder.
  auto last = static_cast<uint16_t>(p.Selector + 3 * machine::Kernel::kAHIncr);
  machine::cpu::Write8(last, 99, 1);
  EXPECT_THROW(machine::cpu::Write8(last, 100, 1), machine::ProtectionFault);
  EXPECT_THROW(machine::cpu::Read8(p.Selector, 65536), machine::ProtectionFault);

  EXPECT_FALSE(k.GlobalUnlock(handle));
  // GlobalFree gives 0 on success and the handle itself on refusal, hence the two different
  // expectations here and below.
  EXPECT_EQ(k.GlobalFree(handle), 0);
  EXPECT_EQ(k.LiveBlocks(), 0);
  EXPECT_EQ(k.GetSelectorBase(p.Selector), 0u) << "its selectors went with it";
  EXPECT_EQ(k.GlobalFree(handle), handle) << "a second free is refused";
}

TEST_F(MachineTest, FreedMemoryReadsZeroWhenGivenOutAgain) {
  machine::Kernel& k = pc.Kernel();
  uint16_t first = k.GlobalAlloc(0, 8192);
  // Without a nonzero byte left behind, reading zero later would prove nothing.
  machine::cpu::Write8(first, 5000, 0xAB);
  k.GlobalFree(first);
  uint16_t again = k.GlobalAlloc(0, 8192);
  EXPECT_EQ(machine::cpu::Read8(again, 5000), 0);
  k.GlobalFree(again);
}

TEST_F(MachineTest, Selector0040HReachesTheBiosDataArea) {
  uint16_t bda = pc.BiosDataSelector();
  EXPECT_EQ(pc.Kernel().GetSelectorBase(bda), 0x400u);
  machine::cpu::Write8(bda, 0x17, 0x5A);
  // Offset 0x17 over base 0x400 is linear address 0x417.
  EXPECT_EQ(*pc.Memory().Host(0x417), 0x5A);
  EXPECT_THROW(machine::cpu::Read8(bda, 0x10000), machine::ProtectionFault);
}

TEST_F(MachineTest, ZeroSizeBlockIsRefused) { EXPECT_EQ(pc.Kernel().GlobalAlloc(0, 0), 0); }

}  // namespace
}  // namespace lifebench
