/*
 * Checks how segment descriptors are encoded and how selectors are made from them. The first tests
 * work on a bare eight-byte buffer and need no machine; the others go through the descriptor calls
 * of a MachineTest fixture and confirm the result by reading and writing memory. Injected faults
 * show that a call which fails part way reports it and keeps no descriptor.
 */
#include "lifebench/pmode/descriptors.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "lifebench/machine/descriptor_table.h"
#include "support/machine_fixture.h"

namespace lifebench {
namespace {

using pmode::DescriptorBuffer;
using testing_support::MachineTest;

// A size and the fields expected for it. The limit is the last valid unit, not the count: size - 1
// in bytes up to 1 MB, and above that the number of the last 4096-byte page.
struct LimitCase {
  int32_t Size;
  uint32_t Limit;  // the 20-bit limit field
  bool PageGranular;
};
void PrintTo(const LimitCase& c, std::ostream* os) {
  *os << c.Size << " bytes: limit " << c.Limit << (c.PageGranular ? " pages" : " bytes");
}

class SetDescriptorLimitTest : public ::testing::TestWithParam<LimitCase> {};

// The limit is split: its low 16 bits are in bytes 0 and 1, its top four in the low half of byte
// 6, whose bit 0x80 selects pages.
TEST_P(SetDescriptorLimitTest, EncodesLimitAndGranularity) {
  DescriptorBuffer buffer{};
  pmode::SetDescriptorLimit(buffer, GetParam().Size);
  uint32_t limit = buffer[0] | buffer[1] << 8 | (buffer[6] & 0x0Fu) << 16;
  EXPECT_EQ(limit, GetParam().Limit);
  EXPECT_EQ((buffer[6] & 0x80) != 0, GetParam().PageGranular);
  EXPECT_EQ(buffer[2] | buffer[3] | buffer[4] | buffer[5] | buffer[7], 0) << "only limit bytes";
}

// 0x100000 is the largest size that still fits a byte limit. For 0x100001 the last offset 0x100000
// lies in page 0x100, and 1310720 ends at 0x13FFFF, in page 0x13F. Size 0 encodes like size 1, so
// even that descriptor covers one byte.
INSTANTIATE_TEST_SUITE_P(Sizes, SetDescriptorLimitTest,
                         ::testing::Values(LimitCase{0x100000, 0xFFFFF, false},
                                           LimitCase{0x100001, 0x100, true},
                                           LimitCase{64000, 0xF9FF, false}, LimitCase{0, 0, false},
                                           LimitCase{1, 0, false}, LimitCase{65536, 0xFFFF, false},
                                           LimitCase{1310720, 0x13F, true}),
                         [](const auto& param_info) {
                           return "Size" + std::to_string(param_info.param.Size);
                         });

// Bits are added to byte 6 and not cleared, so callers must begin with its limit bits at zero:
// here the field as a whole would read 0xF000F, not 15.
TEST(SetDescriptorLimit, OnlySetsBitsOfByteSix) {
  DescriptorBuffer buffer{};
  buffer[6] = 0x4F;  // D/B and stale limit bits stay
  pmode::SetDescriptorLimit(buffer, 16);
  EXPECT_EQ(buffer[6], 0x4F);
  EXPECT_EQ(buffer[0], 15);
}

TEST(SetDescriptorBase, WritesOnlyBaseBytes) {
  // The low three bytes of the base go to bytes 2 to 4, lowest first, and the top byte to byte 7.
  // The other four start nonzero so that a stray write shows.
  DescriptorBuffer buffer{0x11, 0x22, 0, 0, 0, 0x55, 0x66, 0};
  pmode::SetDescriptorBase(buffer, 0x12345678);
  EXPECT_EQ(buffer, (DescriptorBuffer{0x11, 0x22, 0x78, 0x56, 0x34, 0x55, 0x66, 0x12}));
}

TEST_F(MachineTest, MakeSelectorOverFirstMegabyte) {
  uint16_t selector = pmode::MakeSelector(0, 0x100000);
  ASSERT_NE(selector, 0);
  DescriptorBuffer d;
  ASSERT_TRUE(pmode::GetDescriptor(selector, d));
  machine::DecodedDescriptor decoded = machine::Decode(d);
  EXPECT_EQ(decoded.Base, 0u);
  EXPECT_EQ(decoded.Limit, 0xFFFFFu);
  EXPECT_EQ(d[6] & 0xC0, 0) << "byte granular, D/B clear";
  EXPECT_EQ(d[5], machine::DescriptorTable::kDataAccess) << "the host's access byte";
  // Offsets equal linear addresses: the BIOS data area is reachable.
  machine::cpu::Write8(selector, 0x46C, 0x5A);
  EXPECT_EQ(*pc.Memory().Host(0x46C), 0x5A);
  EXPECT_THROW(machine::cpu::Read8(selector, 0x100000), machine::ProtectionFault);
}

TEST_F(MachineTest, ZeroCountsAndSelectorsNeverReachTheHost) {
  // A one-shot fault stays armed when the host is not called.
  pc.Faults().DescriptorAlloc = machine::FaultSwitch::Once();
  EXPECT_EQ(pmode::AllocDescriptors(0), 0);
  EXPECT_EQ(pmode::AllocDescriptors(1), 0) << "the armed fault was still there";
  int before = pc.Descriptors().AllocatedCount();
  pmode::FreeDescriptor(0);
  EXPECT_EQ(pc.Descriptors().AllocatedCount(), before);
  EXPECT_FALSE(pmode::SetDescriptor(0, DescriptorBuffer{}));
  EXPECT_FALSE(pmode::SetAccessRights(0, 0x40F2));
}

TEST_F(MachineTest, AccessRightsRoundTripKeepsLimitAndGranularity) {
  uint16_t selector = pmode::MakeSelector(0x200000, 0x200000);
  uint16_t rights = pmode::GetAccessRights(selector);
  EXPECT_EQ(rights, 0x80F2) << "G set, D/B clear, limit bits 16-19 of 1FFh pages are 0";
  // Bit 0x02 of a data segment's access byte allows writing; clearing it turns 0x80F2 into 0x80F0.
  ASSERT_TRUE(pmode::SetAccessRights(selector, static_cast<uint16_t>(rights & ~0x02)));
  EXPECT_EQ(pmode::GetAccessRights(selector), 0x80F0);
  EXPECT_THROW(machine::cpu::Write8(selector, 0, 1), machine::ProtectionFault) << "now read-only";
  // The last byte of the 2 MB. Had the page bit been lost, the limit 0x1FF would count bytes and
  // this read would fault.
  EXPECT_EQ(machine::cpu::Read8(selector, 0x1FFFFF), 0);
}

TEST_F(MachineTest, UnreadableDescriptorGivesNoRights) {
  uint16_t selector = pmode::MakeSelector(0, 16);
  // Armed only after the selector exists, because MakeSelector reads a descriptor too and would
  // fail.
  pc.Faults().DescriptorRead = machine::FaultSwitch::Always();
  EXPECT_EQ(pmode::GetAccessRights(selector), 0);
  EXPECT_FALSE(pmode::SetAccessRights(selector, 0x00F2));
}

// Fault is a pointer to a member of Faults, which lets one test body arm a different switch for
// each case.
struct MakeSelectorFailure {
  const char* Name;
  machine::FaultSwitch machine::Faults::*Fault;
};
void PrintTo(const MakeSelectorFailure& c, std::ostream* os) { *os << c.Name; }

class MakeSelectorFails : public MachineTest,
                          public ::testing::WithParamInterface<MakeSelectorFailure> {};

TEST_P(MakeSelectorFails, ReturnsZeroAndKeepsNoDescriptor) {
  int before = pc.Descriptors().AllocatedCount();
  pc.Faults().*GetParam().Fault = machine::FaultSwitch::Always();
  EXPECT_EQ(pmode::MakeSelector(0x1000, 0x1000), 0);
  // In the read and write cases a descriptor has already been allocated when the step fails, so an
  // equal count shows it was given back.
  EXPECT_EQ(pc.Descriptors().AllocatedCount(), before);
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, MakeSelectorFails,
    ::testing::Values(MakeSelectorFailure{"Allocate", &machine::Faults::DescriptorAlloc},
                      MakeSelectorFailure{"Read", &machine::Faults::DescriptorRead},
                      MakeSelectorFailure{"Write", &machine::Faults::DescriptorWrite}),
    [](const auto& param_info) { return std::string(param_info.param.Name); });

TEST_F(MachineTest, MapPhysicalShowsDeviceMemoryOrFails) {
  EXPECT_EQ(pmode::MapPhysical(0xD0000000, 4096), 0u) << "nothing at that address";
}

}  // namespace
}  // namespace lifebench
