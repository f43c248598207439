// The millisecond timer on the wall clock with every core busy: ten thousand
// ticks take 10,000 x 1193 / 1,193,180 s = 9.9985 s, and the count the main
// flow reads never runs backwards, never gets ahead of the ticks due (a
// doubled tick would) and never falls far behind them (a lost tick would
// stay lost; a late one is caught up).
//
// Ten seconds of wall time: the suite "Slow..." is left out of the quick
// runs and run once by CI.
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "lifebench/devices/timer.h"
#include "support/machine_fixture.h"

namespace lifebench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kTickSeconds = 1193.0 / 1193180.0;
constexpr int32_t kTicks = 10000;
// A late tick is delivered at the latest this many ticks after it fell due.
constexpr double kMostTicksBehind = 100;

// Keeps every core busy until stopped, and for no longer than `limit`.
class Load {
 public:
  explicit Load(std::chrono::seconds limit) {
    // The cores this process may run on, which may be fewer than the machine has.
    cpu_set_t allowed;
    unsigned cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0
                         ? static_cast<unsigned>(CPU_COUNT(&allowed))
                         : std::thread::hardware_concurrency();
    cores = std::max(1u, cores);
    auto until = Clock::now() + limit;
    for (unsigned i = 0; i < cores; ++i)
      threads_.emplace_back([this, until] {
        uint64_t x = 1;
        while (!stop_.load(std::memory_order_relaxed) && Clock::now() < until)
          for (int k = 0; k < 10000; ++k) x = x * 6364136223846793005u + 1442695040888963407u;
        sink_.fetch_add(x, std::memory_order_relaxed);
      });
  }
  ~Load() {
    stop_.store(true);
    for (auto& t : threads_) t.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> sink_{0};
  std::vector<std::thread> threads_;
};

struct TickRun {
  double Seconds = 0;
  int32_t Backwards = 0;     // reads lower than the one before
  int32_t LargestStep = 0;   // between two reads in a row
  double MostAhead = -1e9;   // count minus ticks due, largest seen
  double MostBehind = -1e9;  // ticks due minus count, largest seen
  int64_t Reads = 0;
};
TickRun g_run;

// The driver's loop without the work: start the timer, reset the count, and
// read it until it reaches 10,000.
void CountTenThousandTicks() {
  devices::StartTimer(1000);
  devices::ResetTickCount();
  const Clock::time_point start = Clock::now();
  TickRun run;
  int32_t previous = 0;
  for (;;) {
    int32_t count = devices::Timer->TickCount.load();
    double due = std::chrono::duration<double>(Clock::now() - start).count() / kTickSeconds;
    ++run.Reads;
    if (count < previous) ++run.Backwards;
    run.LargestStep = std::max(run.LargestStep, count - previous);
    run.MostAhead = std::max(run.MostAhead, count - due);
    run.MostBehind = std::max(run.MostBehind, due - count);
    previous = count;
    if (count >= kTicks) break;
  }
  run.Seconds = std::chrono::duration<double>(Clock::now() - start).count();
  g_run = run;
}

TEST(SlowTimer, TenThousandTicksUnderFullLoadLastTheirTime) {
  Load load(std::chrono::seconds(30));
  auto result = testing_support::RunProgram({devices::TimerStartup}, CountTenThousandTicks);
  ASSERT_EQ(result.Status, 0) << result.Stdout << result.Stderr;
  const TickRun& run = g_run;
  const double expected = kTicks * kTickSeconds;  // 9.9985 s
  EXPECT_NEAR(run.Seconds, expected, expected / 100) << "wall time of 10,000 ticks";
  EXPECT_EQ(run.Backwards, 0) << "reads lower than the one before";
  // One tick of slack for the moment between reading the count and the clock.
  EXPECT_LE(run.MostAhead, 1.0) << "the count ran ahead of the ticks due";
  EXPECT_LE(run.MostBehind, kMostTicksBehind) << "the count fell behind the ticks due";
  RecordProperty("seconds", std::to_string(run.Seconds));
  RecordProperty("most_ticks_behind", std::to_string(run.MostBehind));
  std::printf(
      "10,000 ticks in %.4f s (expected %.4f); %lld reads, the largest step between two %d; at "
      "most %.1f ticks behind, %.2f ahead\n",
      run.Seconds, expected, static_cast<long long>(run.Reads), run.LargestStep, run.MostBehind,
      run.MostAhead);
}

}  // namespace
}  // namespace lifebench
