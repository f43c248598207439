#include "paired_rounds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace lifebench::paired_rounds {
namespace {

// A clock that moves only when a side spends time, so that every figure the
// rounds compute is exact.
struct FakeClock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<FakeClock>;
  [[maybe_unused]] static constexpr bool is_steady = true;
  static inline rep Now = 0;
  static time_point now() { return time_point(duration(Now)); }
};

// A side whose bodies get cheaper as it runs, as a Life board settles: the
// first `unsettled` bodies cost 3 units each, the rest 2; `scale` makes one
// side slower than another by a fixed factor.
Side Settling(int scale, int unsettled) {
  auto calls = std::make_shared<int>(0);
  return [=] { FakeClock::Now += scale * (++*calls <= unsettled ? 3 : 2); };
}

constexpr auto kSlice = std::chrono::nanoseconds(90);

TEST(PairedRounds, SidesAtDifferentSpeedsAreTimedAtTheSameBody) {
  // Timed by slices of equal time, the faster side would settle rounds
  // before the slower and the ratio would read 15; timed at the same body,
  // it is the sides' cost at the same point of their work, exactly 10.
  Result r = paired_rounds::Run<FakeClock>({Settling(1, 100), Settling(10, 100)}, 15, kSlice);
  ASSERT_EQ(r.VsFirst.size(), 2u);
  EXPECT_DOUBLE_EQ(r.VsFirst[1], 10.0);
}

TEST(PairedRounds, ASideUsedBeforeThePairingGetsNoWarmUpTheOthersLack) {
  // Ours has been timed on its own first (thousands of bodies, settled); the
  // pairing makes every side afresh, so the two equal sides come out equal.
  auto make = [] { return Settling(1, 1000); };
  Side timed_alone = make();
  for (int n = 0; n < 5000; ++n) timed_alone();
  std::vector<bool> made;
  Result r = RunFresh<FakeClock>({make, make}, made, 15, kSlice);
  EXPECT_EQ(made, (std::vector<bool>{true, true}));
  EXPECT_DOUBLE_EQ(r.VsFirst[1], 1.0);
  // Handed the used side instead, the same rounds read the other side 1.5
  // times as slow: the bias the fresh start removes.
  Result biased = paired_rounds::Run<FakeClock>({timed_alone, make()}, 15, kSlice);
  EXPECT_DOUBLE_EQ(biased.VsFirst[1], 1.5);
}

TEST(PairedRounds, SidesThatCannotBeMadeAreLeftOut) {
  std::vector<bool> made;
  Result r = RunFresh<FakeClock>(
      {[] { return Settling(1, 0); }, [] { return Side(); }, [] { return Settling(3, 0); }}, made,
      5, kSlice);
  EXPECT_EQ(made, (std::vector<bool>{true, false, true}));
  ASSERT_EQ(r.VsFirst.size(), 2u);
  EXPECT_DOUBLE_EQ(r.VsFirst[1], 3.0);
}

}  // namespace
}  // namespace lifebench::paired_rounds
