#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "lifebench/graphics/surface/processor_level.h"

// Google Benchmark's main, with the processor level the library's clones run
// at recorded in the run's context. A LIFEBENCH_PROCESSOR_LEVEL that names no
// level is refused, with the status of an unrecognized argument, rather than
// timed at the highest level.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  using namespace lifebench::graphics;
  if (std::string error = ProcessorLevelSettingError(std::getenv(kProcessorLevelVariable));
      !error.empty()) {
    std::fprintf(stderr, "lifebench_bench: %s\n", error.c_str());
    return 1;
  }
  benchmark::AddCustomContext("processor_level", ProcessorLevelName(DispatchLevel()));
  benchmark::AddCustomContext("highest_processor_level",
                              ProcessorLevelName(HighestProcessorLevel()));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
