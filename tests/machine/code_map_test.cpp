/*
 * Checks the map from code addresses to routines: the latest placement wins, a routine already
 * found stays callable after it is replaced, and lookups hold while another thread places more.
 */
#include "lifebench/machine/code_map.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

namespace lifebench {
namespace {

using machine::CodeMap;
using machine::Registers;

// Captures the target by reference, so the variable must outlive every run of the routine; the
// value tells which placement ran.
machine::Routine Setting(int value, int& into) {
  return [value, &into](Registers&) { into = value; };
}

TEST(CodeMap, FindsWhatWasPlacedLast) {
  CodeMap map;
  int ran = 0;
  Registers r;
  EXPECT_EQ(map.Find(0x100), nullptr);
  map.Place(0x100, Setting(1, ran));
  const machine::Routine* first = map.Find(0x100);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(map.Find(0x100), first) << "found again";
  EXPECT_EQ(map.Find(0x110), nullptr);

  map.Place(0x100, Setting(2, ran));
  // The pointer in first is kept on purpose: it is called below, after the replacement, so Place()
  // may not destroy the old routine.
  const machine::Routine* second = map.Find(0x100);
  ASSERT_NE(second, nullptr);
  (*second)(r);
  EXPECT_EQ(ran, 2) << "the replaced routine is not found again";
  (*first)(r);
  EXPECT_EQ(ran, 1) << "the replaced routine can still run to its end";
}

TEST(CodeMap, ANewMapInTheSameStorageKnowsNothingOfTheOld) {
  // The optional lets a second map be built at the address of the first. A lookup remembered by
  // address alone would then wrongly find the old routine.
  std::optional<CodeMap> map(std::in_place);
  int ran = 0;
  map->Place(0x200, Setting(1, ran));
  ASSERT_NE(map->Find(0x200), nullptr);
  map.reset();
  map.emplace();
  EXPECT_EQ(map->Find(0x200), nullptr);
}

// The interrupt thread finds its routine while the main flow places others.
TEST(CodeMap, FindsWhileAnotherThreadPlaces) {
  CodeMap map;
  std::atomic<int> calls{0};
  // Placed before the thread starts, because the finder calls the result without a null check.
  map.Place(0x300, [&calls](Registers&) { calls.fetch_add(1); });
  std::thread finder([&] {
    Registers r;
    for (int i = 0; i < 20000; ++i) (*map.Find(0x300))(r);
  });
  int ran = 0;
  // Fills 0x1000 to 0x1C70 in steps of 16, clear of 0x300, so the finder's routine is never
  // replaced.
  for (uint32_t i = 0; i < 200; ++i) map.Place(0x1000 + 16 * i, Setting(int(i), ran));
  finder.join();
  EXPECT_EQ(calls.load(), 20000);
  for (uint32_t i = 0; i < 200; ++i) ASSERT_NE(map.Find(0x1000 + 16 * i), nullptr) << i;
}

}  // namespace
}  // namespace lifebench
