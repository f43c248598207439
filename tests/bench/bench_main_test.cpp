// lifebench_bench run as a user runs it, with LIFEBENCH_PROCESSOR_LEVEL set:
// a value that names no level is refused before anything is timed, and a
// level named is the one the run's context records.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

#include "support/process_run.h"

namespace lifebench {
namespace {

using testing_support::ProcessCommand;
using testing_support::ProcessResult;
using testing_support::RunProcess;

#ifdef LIFEBENCH_BENCH_EXECUTABLE
ProcessResult RunBench(const char* level) {
  ProcessCommand command;
  command.Argv = {LIFEBENCH_BENCH_EXECUTABLE, "--benchmark_format=json",
                  "--benchmark_filter=^BM_RowFillAfterLoads/320x200/iterations:1$"};
  command.InChild = [level] { setenv("LIFEBENCH_PROCESSOR_LEVEL", level, 1); };
  return RunProcess(command);
}
#endif

TEST(BenchMain, RefusesALevelThatNamesNone) {
#ifndef LIFEBENCH_BENCH_EXECUTABLE
  GTEST_SKIP() << "lifebench_bench is not built here";
#else
  ProcessResult r = RunBench("x86-64-v2");
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Out, "");
  EXPECT_EQ(r.Err,
            "lifebench_bench: LIFEBENCH_PROCESSOR_LEVEL=\"x86-64-v2\" is not a processor level; it "
            "is baseline, v2, v3 or v4\n");
#endif
}

TEST(BenchMain, RunsAtTheLevelNamed) {
#ifndef LIFEBENCH_BENCH_EXECUTABLE
  GTEST_SKIP() << "lifebench_bench is not built here";
#else
  ProcessResult r = RunBench("baseline");
  ASSERT_EQ(r.Status, 0) << r.Err;
  const nlohmann::json out = nlohmann::json::parse(r.Out, nullptr, false);
  EXPECT_EQ(out["context"]["processor_level"], "baseline") << r.Out;
  EXPECT_EQ(out["benchmarks"].size(), 1u) << r.Out;
#endif
}

}  // namespace
}  // namespace lifebench
