/*
 * Checks flat blocks, where one selector covers a whole allocation however many 64 KB tiles it
 * spans, and the fill and copy routines that work on them. Allocation is tried at sizes around the
 * tile and limit boundaries, then with each fault that should make it refuse. The byte tests share
 * a small block with a known background, so a store outside the requested range is seen.
 */
#include "lifebench/pmode/flat_memory.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "lifebench/machine/access/cpu.h"
#include "lifebench/pmode/descriptors.h"
#include "support/machine_fixture.h"

namespace lifebench {
namespace {

using machine::FaultSwitch;
using testing_support::MachineTest;

class AllocFlatSizes : public MachineTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(AllocFlatSizes, OneSelectorReachesTheWholeBlock) {
  uint32_t size = GetParam();
  uint16_t selector = 1234;
  pmode::AllocFlat(selector, size);
  ASSERT_NE(selector, 0);
  machine::cpu::Write8(selector, size - 1, 0x77);
  EXPECT_EQ(machine::cpu::Read8(selector, size - 1), 0x77);
  pmode::DescriptorBuffer d;
  ASSERT_TRUE(pmode::GetDescriptor(selector, d));
  EXPECT_EQ(d[6] & 0x40, 0) << "D/B cleared";
  // Above 1 MB the limit counts 4096-byte pages, so the tail of the last page is reachable as
  // well. A block of 0x100001 bytes can be read up to offset 0x100FFF, and the offset just past
  // its size does not fault.
  if (size <= 0x100000) {
    EXPECT_THROW(machine::cpu::Read8(selector, size), machine::ProtectionFault);
  }
  pmode::FreeFlat(selector);
  EXPECT_EQ(selector, 0);
  EXPECT_EQ(pc.Kernel().LiveBlocks(), 0);
}

// 65535, 65536 and 65537 lie around the point where a second tile is needed; 1310720 and 0x100001
// need a page-granular limit.
INSTANTIATE_TEST_SUITE_P(Sizes, AllocFlatSizes,
                         ::testing::Values(1u, 65535u, 65536u, 65537u, 64000u, 1310720u,
                                           0x100001u));

// The size belongs to the case because some faults matter only for larger blocks: scattered tiles
// need at least two, so 65537 bytes is the smallest size that meets them.
struct RefusedBlock {
  const char* Name;
  machine::FaultSwitch machine::Faults::*Fault;
  uint32_t Size;
};
void PrintTo(const RefusedBlock& c, std::ostream* os) {
  *os << c.Name << ", " << c.Size << " bytes";
}

class AllocFlatRefuses : public MachineTest, public ::testing::WithParamInterface<RefusedBlock> {};

TEST_P(AllocFlatRefuses, StoresZeroAndLeaksNothing) {
  int descriptors = pc.Descriptors().AllocatedCount();
  pc.Faults().*GetParam().Fault = FaultSwitch::Always();
  // Starts nonzero, so the zero expected below must have been stored by AllocFlat.
  uint16_t selector = 99;
  pmode::AllocFlat(selector, GetParam().Size);
  EXPECT_EQ(selector, 0);
  EXPECT_EQ(pc.Kernel().LiveBlocks(), 0);
  EXPECT_EQ(pc.Descriptors().AllocatedCount(), descriptors);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, AllocFlatRefuses,
    ::testing::Values(
        RefusedBlock{"NoMemory", &machine::Faults::GlobalAlloc, 4096},
        RefusedBlock{"NoDescriptors", &machine::Faults::DescriptorAlloc, 200000},
        RefusedBlock{"ScatteredTiles", &machine::Faults::ScatteredTiles, 65537},
        RefusedBlock{"ScatteredLargeBlock", &machine::Faults::ScatteredTiles, 1310720},
        RefusedBlock{"NonzeroOffset", &machine::Faults::BlockOffset, 4096},
        RefusedBlock{"DescriptorUnreadable", &machine::Faults::DescriptorRead, 200000},
        RefusedBlock{"DescriptorNotWritten", &machine::Faults::DescriptorWrite, 200000}),
    [](const auto& param_info) { return std::string(param_info.param.Name); });

// 65536 bytes fill exactly one tile, which has no neighbour to be apart from, so the armed fault
// must make no difference.
TEST_F(MachineTest, OnePieceNeedsNoContiguityCheck) {
  pc.Faults().ScatteredTiles = FaultSwitch::Always();
  uint16_t selector = 0;
  pmode::AllocFlat(selector, 65536);
  EXPECT_NE(selector, 0);
  pmode::FreeFlat(selector);
  pmode::FreeFlat(selector);  // a zero selector is left alone
  EXPECT_EQ(pc.Kernel().LiveBlocks(), 0);
}

// A block with a known pattern and guard bytes around the area under test.
class FlatBytes : public MachineTest {
 protected:
  void SetUp() override {
    pmode::AllocFlat(selector, 64);
    ASSERT_NE(selector, 0);
    // 0xEE differs from the values the tests store, so a byte that still holds it was not touched.
    pmode::FillFlat(selector, 0, 64, 0xEE);
  }
  // Reads through the selector, so a range running past the 64 bytes faults instead of returning
  // foreign memory.
  std::vector<uint8_t> Bytes(uint32_t from, uint32_t count) {
    std::vector<uint8_t> out;
    for (uint32_t i = 0; i < count; ++i) out.push_back(machine::cpu::Read8(selector, from + i));
    return out;
  }
  uint16_t selector = 0;
};

TEST_F(FlatBytes, CopyFlatMovesExactlyCount) {
  for (uint32_t i = 0; i < 8; ++i) machine::cpu::Write8(selector, i, static_cast<uint8_t>(i + 1));
  // 7 is a double word and three odd bytes, 3 has no whole double word, and 0 must copy nothing.
  // The target, 17, is one byte into the refreshed area, leaving guards on both sides.
  for (uint32_t count : {7u, 3u, 0u}) {
    pmode::FillFlat(selector, 16, 16, 0xEE);
    pmode::CopyFlat(selector, 0, selector, 17, count);
    std::vector<uint8_t> expected(16, 0xEE);
    for (uint32_t i = 0; i < count; ++i) expected[1 + i] = static_cast<uint8_t>(i + 1);
    EXPECT_EQ(Bytes(16, 16), expected) << "count " << count;
  }
}

TEST_F(FlatBytes, CopyFlatIntoItsOwnSourceRepeatsDoubleWords) {
  for (uint32_t i = 0; i < 4; ++i) machine::cpu::Write8(selector, i, static_cast<uint8_t>(i + 1));
  // Ascending double-word moves with the target 4 bytes up copy the first
  // double word over and over.
  pmode::CopyFlat(selector, 0, selector, 4, 10);
  // Offsets 4 to 7 receive 1 2 3 4, 8 to 11 receive that copy again, and the last two bytes are 1
  // 2. A copy that protected its source from overlap would leave 0xEE from offset 8 on.
  EXPECT_EQ(Bytes(0, 15), (std::vector<uint8_t>{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 0xEE}));
}

TEST_F(FlatBytes, FillsStoreTheirPatternByCount) {
  pmode::FillFlat(selector, 1, 6, 0x5A);
  EXPECT_EQ(Bytes(0, 8), (std::vector<uint8_t>{0xEE, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0xEE}));
  // Counts are in elements, not bytes: 5 words cover offsets 10 to 19, low byte first, with guards
  // read at 9 and 20.
  pmode::FillFlatWords(selector, 10, 5, 0x1234);
  EXPECT_EQ(Bytes(9, 12), (std::vector<uint8_t>{0xEE, 0x34, 0x12, 0x34, 0x12, 0x34, 0x12, 0x34,
                                                0x12, 0x34, 0x12, 0xEE}));
  pmode::FillFlatDwords(selector, 30, 2, 0xA1B2C3D4);
  EXPECT_EQ(Bytes(29, 10),
            (std::vector<uint8_t>{0xEE, 0xD4, 0xC3, 0xB2, 0xA1, 0xD4, 0xC3, 0xB2, 0xA1, 0xEE}));
  pmode::FillFlat(selector, 50, 0, 0);
  pmode::FillFlatWords(selector, 50, 0, 0);
  pmode::FillFlatDwords(selector, 50, 0, 0);
  EXPECT_EQ(Bytes(50, 1), std::vector<uint8_t>{0xEE});
}

TEST_F(FlatBytes, AccessPastTheBlockFaultsBeforeTouchingMemory) {
  uint32_t base = pc.Kernel().GetSelectorBase(selector);
  // Offsets 60 to 63 are valid and 64 is not. The valid ones must keep 0xEE too, so the whole
  // range has to be checked before the first store.
  EXPECT_THROW(pmode::FillFlat(selector, 60, 8, 0), machine::ProtectionFault);
  EXPECT_EQ(Bytes(60, 4), std::vector<uint8_t>(4, 0xEE)) << "nothing written before the fault";
  EXPECT_THROW(pmode::CopyFlat(selector, 0, selector, 62, 4), machine::ProtectionFault);
  EXPECT_EQ(*pc.Memory().Host(base + 64), 0) << "host memory past the limit untouched";
}

}  // namespace
}  // namespace lifebench
