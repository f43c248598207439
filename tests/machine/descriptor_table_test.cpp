/*
 * Checks protected-mode segments from selector to access: descriptors are allocated, encoded and
 * written, and then bytes are read, written or called through the selector. Whatever the
 * descriptor does not permit must end in a ProtectionFault, while a descriptor the host does not
 * accept is refused at Write(). In a selector, bits 0 and 1 hold the requested privilege level,
 * bit 2 picks the LDT and the rest is the index, so neighbouring entries lie 8 apart.
 */
#include "lifebench/machine/descriptor_table.h"

#include <gtest/gtest.h>

#include "lifebench/machine/access/cpu.h"
#include "support/machine_fixture.h"

namespace lifebench {
namespace {

using machine::DescriptorBytes;
using machine::ProtectionFault;
using testing_support::MachineTest;
namespace cpu = machine::cpu;

TEST_F(MachineTest, SelectorsAreLdtSelectorsWithPrivilegeThree) {
  uint16_t first = pc.Descriptors().Allocate(3);
  ASSERT_NE(first, 0);
  EXPECT_EQ(first & 7, 7);
  // The third of three consecutive entries: two steps of 8 above the first.
  EXPECT_TRUE(pc.Descriptors().IsAllocated(static_cast<uint16_t>(first + 16)));
  EXPECT_FALSE(pc.Descriptors().IsAllocated(static_cast<uint16_t>(first & ~4)))
      << "the same index in the GDT is not ours";
}

TEST_F(MachineTest, PageGranularLimitCoversWholePages) {
  uint16_t s = pc.Descriptors().Allocate(1);
  // A limit of 0x1FFFFF does not fit the 20-bit field, so it is stored in 4 KiB pages: 0x1FF pages
  // give (0x1FF << 12) | 0xFFF = 0x1FFFFF again.
  DescriptorBytes d = machine::Encode(0x300000, 0x1FFFFF, machine::DescriptorTable::kDataAccess);
  ASSERT_TRUE(pc.Descriptors().Write(s, d));
  // The last dword that fits: its bytes end at 0x1FFFFF. One byte further on, it would need
  // 0x200000.
  cpu::Write32(s, 0x1FFFFC, 0xDEADBEEF);
  EXPECT_EQ(cpu::Read32(s, 0x1FFFFC), 0xDEADBEEFu);
  EXPECT_THROW(cpu::Read32(s, 0x1FFFFD), ProtectionFault) << "a dword straddling the limit";
  EXPECT_THROW(cpu::Read8(s, 0x200000), ProtectionFault);
}

TEST_F(MachineTest, UnusableSelectorsFault) {
  uint16_t s = pc.Descriptors().Allocate(1);
  // The access byte decides each case. 0x72 has the present bit (0x80) clear, 0xF0 is present data
  // without the write bit, and 0xF8 is code without the read bit.
  ASSERT_TRUE(pc.Descriptors().Write(s, machine::Encode(0x300000, 0xFF, 0x72)));  // not present
  EXPECT_THROW(cpu::Read8(s, 0), ProtectionFault);
  ASSERT_TRUE(pc.Descriptors().Write(s, machine::Encode(0x300000, 0xFF, 0xF0)));  // read-only
  EXPECT_EQ(cpu::Read8(s, 0), 0);
  EXPECT_THROW(cpu::Write8(s, 0, 1), ProtectionFault);
  ASSERT_TRUE(pc.Descriptors().Write(s, machine::Encode(0x300000, 0xFF, 0xF8)));  // execute-only
  EXPECT_THROW(cpu::Read8(s, 0), ProtectionFault);
  pc.Descriptors().Free(s);
  EXPECT_THROW(cpu::Read8(s, 0), ProtectionFault);
  EXPECT_THROW(cpu::Read8(0, 0), ProtectionFault) << "the null selector";
}

TEST_F(MachineTest, EveryPrivilegeLevelOfASelectorReachesItsSegment) {
  uint16_t s = pc.Descriptors().Allocate(2);
  ASSERT_TRUE(pc.Descriptors().Write(
      s, machine::Encode(0x300000, 0xFF, machine::DescriptorTable::kDataAccess)));
  cpu::Write8(s, 0x10, 0x5A);
  for (uint16_t rpl = 0; rpl < 4; ++rpl) {
    // Only the two privilege bits change; index and table stay, so all four values must reach the
    // same byte.
    auto level = static_cast<uint16_t>((s & ~3) | rpl);
    EXPECT_EQ(cpu::Read8(level, 0x10), 0x5A) << "RPL " << rpl;
    EXPECT_THROW(cpu::Read8(level, 0x100), ProtectionFault) << "RPL " << rpl << ": same limit";
    EXPECT_THROW(cpu::Read8(static_cast<uint16_t>(level & ~4), 0x10), ProtectionFault)
        << "RPL " << rpl << ": its GDT twin";
    EXPECT_THROW(cpu::Read8(static_cast<uint16_t>(level + 8), 0x10), ProtectionFault)
        << "RPL " << rpl << ": the next entry, never written";
  }
  pc.Descriptors().Free(s);
  for (uint16_t rpl = 0; rpl < 4; ++rpl)
    EXPECT_THROW(cpu::Read8(static_cast<uint16_t>((s & ~3) | rpl), 0x10), ProtectionFault)
        << "RPL " << rpl << " after Free";
}

TEST_F(MachineTest, HostRefusesSystemAndPrivilegedDescriptors) {
  uint16_t s = pc.Descriptors().Allocate(1);
  // 0x82 has the code/data bit (0x10) clear, which makes it a system descriptor. 0x92 is ordinary
  // writable data, but with privilege level 0 instead of 3.
  EXPECT_FALSE(pc.Descriptors().Write(s, machine::Encode(0, 0xFF, 0x82)));  // an LDT descriptor
  EXPECT_FALSE(pc.Descriptors().Write(s, machine::Encode(0, 0xFF, 0x92)));  // ring 0
}

TEST_F(MachineTest, SegmentsEndAtTheTopOfLinearMemory) {
  uint16_t s = pc.Descriptors().Allocate(1);
  ASSERT_TRUE(pc.Descriptors().Write(
      s, machine::Encode(0xFFFFF000, 0xFFFFF, machine::DescriptorTable::kDataAccess)));
  // 0xFFFFF000 + 0xFFF is 0xFFFFFFFF, the last linear address. Offset 0x1000 is still within the
  // limit of 0xFFFFF, so only the end of linear memory can stop it.
  cpu::Write8(s, 0xFFF, 1);
  EXPECT_THROW(cpu::Write8(s, 0x1000, 1), ProtectionFault) << "no wrap past 4 GiB";
}

TEST_F(MachineTest, FarCallsResolveThroughCodeSegments) {
  // Static so that the lambdas reach it without a capture; it is reset because it keeps its value
  // if the test is repeated in one process.
  static int calls = 0;
  calls = 0;
  machine::FarPointer p = pc.ProgramCode([](machine::Registers&) { ++calls; });
  // Each registered routine gets its own offset, 16 above the one before, which leaves p.Offset +
  // 1 without code.
  EXPECT_EQ(pc.ProgramCode([](machine::Registers&) { ++calls; }).Offset, p.Offset + 0x10);
  machine::Registers r;
  pc.CallFar(p, r);
  EXPECT_EQ(calls, 1);
  EXPECT_THROW(pc.CallFar({static_cast<uint16_t>(p.Offset + 1), p.Selector}, r), ProtectionFault)
      << "no code there";
  EXPECT_THROW(pc.CallFar({p.Offset, pc.ProgramDataSelector()}, r), ProtectionFault)
      << "a data selector is not code";
}

}  // namespace
}  // namespace lifebench
