#include "lifebench/machine/stopped_time.h"

#include <time.h>

#include <atomic>
#include <cstdint>

namespace lifebench::machine::stopped_time {
namespace {

// clock_gettime is safe in a signal handler; the monotonic clock is the one
// steady_clock reads.
int64_t NowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

std::atomic<int64_t> g_started{0};  // 0: not stopping
std::atomic<int64_t> g_total{0};
static_assert(std::atomic<int64_t>::is_always_lock_free);

}  // namespace

void BeginStop() { g_started = NowNs(); }

// The total grows before the mark clears, so a clock read in between never
// sees the stop as time that passed.
void EndStop() {
  int64_t started = g_started.load();
  if (started == 0) return;
  g_total += NowNs() - started;
  g_started = 0;
}

bool Stopping() { return g_started.load() != 0; }

std::chrono::nanoseconds Total() { return std::chrono::nanoseconds(g_total.load()); }

}  // namespace lifebench::machine::stopped_time
