// What a call's own loads cost a row fill: the question behind HLine's
// distance from memset a row at the narrow mode widths. Every row of a
// surface's size is filled by a call of its own, through a pointer as a
// virtual call goes, that first makes N loads from a small object and then
// memsets the row. (A virtual call's table and slot, a surface's fields and
// a segment's limit and host base are such loads; HLine's usual span makes
// about a dozen on its way to the stores.)
//
//   BM_RowFillAfterLoads/<size>  vs/loads<N>: the time of the call that makes
//                                no loads over the time of the one that makes
//                                N (1: the loads are free), from paired rounds
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "figures.h"
#include "host_buffer.h"
#include "paired_rounds.h"

namespace lifebench {
namespace {

using figures::Size;

// Loads the first N fields, then fills the row.
template <int N>
[[gnu::noinline]] void FillAfterLoads(uint8_t* row, uint32_t width, const uint32_t* fields) {
  uint32_t sum = 0;
  for (int i = 0; i < N; ++i) sum += reinterpret_cast<const volatile uint32_t*>(fields)[i];
  benchmark::DoNotOptimize(sum);
  std::memset(row, 7, width);
}

using Fill = void (*)(uint8_t*, uint32_t, const uint32_t*);
struct Variant {
  int Loads;
  Fill Call;
};
const Variant kVariants[] = {{0, FillAfterLoads<0>},
                             {4, FillAfterLoads<4>},
                             {8, FillAfterLoads<8>},
                             {12, FillAfterLoads<12>}};
const Size kSizes[] = {{320, 200}, {640, 480}, {1280, 1024}};

void RowFillAfterLoads(benchmark::State& state, Size size) {
  peers::HostBuffer surface(std::size_t{size.Width} * size.Height);
  std::vector<uint32_t> fields(16, 1);
  std::vector<paired_rounds::Side> sides;
  for (const Variant& variant : kVariants) {
    Fill call = variant.Call;
    benchmark::DoNotOptimize(call);
    sides.push_back([&surface, &fields, size, call] {
      for (uint32_t y = 0; y < size.Height; ++y)
        call(surface.data() + std::size_t{y} * size.Width, size.Width, fields.data());
      benchmark::ClobberMemory();
    });
  }
  paired_rounds::Result result;
  for (auto _ : state) result = paired_rounds::Run(sides);
  for (std::size_t i = 0; i < std::size(kVariants); ++i) {
    const std::string loads = std::to_string(kVariants[i].Loads);
    state.counters["row_ns/loads" + loads] = result.Seconds[i] / size.Height * 1e9;
    if (i != 0) state.counters["vs/loads" + loads] = 1 / result.VsFirst[i];
  }
}

[[maybe_unused]] const bool registered = [] {
  for (Size size : kSizes)
    benchmark::RegisterBenchmark(
        ("BM_RowFillAfterLoads/" + size.Name()).c_str(),
        [size](benchmark::State& state) { RowFillAfterLoads(state, size); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
}  // namespace lifebench
