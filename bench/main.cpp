#include <benchmark/benchmark.h>

#include "lifebench/graphics/surface/processor_level.h"

// Google Benchmark's main, with the processor level the library's clones run
// at recorded in the run's context.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  using namespace lifebench::graphics;
  benchmark::AddCustomContext("processor_level", ProcessorLevelName(DispatchLevel()));
  benchmark::AddCustomContext("highest_processor_level",
                              ProcessorLevelName(HighestProcessorLevel()));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
