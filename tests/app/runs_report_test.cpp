// The measured runs as a user sees them from outside: the report's figures
// and context, the runs kept when a signal ends the others, and the rate
// mode's copies and sum. Each case takes ten seconds or more.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/process_run.h"
#include "support/temporary_folder.h"

namespace lifebench {
namespace {

using nlohmann::json;
using testing_support::ProcessCommand;
using testing_support::ProcessResult;
using testing_support::RunProcess;

class SlowMeasuredRuns : public ::testing::Test {
 protected:
  static std::string Read(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // The names left in the folder, hidden ones too, in order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  testing_support::TemporaryFolder folder_{"measured_runs"};
  const std::string& dir_ = folder_.Path();
};

// The counts printed on standard output, one a line.
std::vector<long> Counts(const std::string& out) {
  std::vector<long> counts;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    const bool count = line.size() > 1 && line.back() == '\r' &&
                       line.find_first_not_of("0123456789") == line.size() - 1;
    EXPECT_TRUE(count) << "not a count: " << line;
    counts.push_back(std::stol(line));
  }
  return counts;
}

// SIGINT once the first of three runs has printed its count: that run is
// kept in the report, marked interrupted, and its summary is written; the
// status is the signal's.
TEST_F(SlowMeasuredRuns, InterruptKeepsTheRunsFinished) {
  const std::string report = dir_ + "/run.json";
  ProcessCommand command;
  command.Argv = {LIFEBENCH_EXECUTABLE, "--display=none", "--time=12:34:56.78", "--runs=3",
                  "--report=" + report};
  // The first run is kept once the report prepared after it has replaced
  // the one prepared before any run: the second file there, the first gone.
  command.Watch = [this](pid_t pid) {
    const std::string kept = dir_ + "/.lifebench-kept." + std::to_string(pid) + ".";
    auto there = [](const std::string& path) { return access(path.c_str(), F_OK) == 0; };
    for (int i = 0; i < 3000 && (there(kept + "1") || !there(kept + "2")); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(pid, SIGINT);
  };
  ProcessResult r = RunProcess(command);
  EXPECT_EQ(r.Status, 128 + SIGINT);
  EXPECT_LT(r.Elapsed.count(), 18000) << "the second run was not cut short";
  const std::vector<long> counts = Counts(r.Out);
  ASSERT_EQ(counts.size(), 1u);
  EXPECT_NE(r.Err.find("lifebench: 1 run: median " + std::to_string(counts[0])), std::string::npos)
      << r.Err;
  const json kept = json::parse(Read(report));
  EXPECT_TRUE(kept["interrupted"].get<bool>());
  ASSERT_EQ(kept["runs"].size(), 1u);
  EXPECT_EQ(kept["runs"][0]["count"], counts[0]);
  EXPECT_EQ(kept["summary"]["runs"], 1);
  // Only the report is left: the file prepared for the signal took its name.
  EXPECT_EQ(Names(), std::vector<std::string>{"run.json"});
}

// A whole run's report: each new field there with its type.
TEST_F(SlowMeasuredRuns, ReportHoldsFiguresAndContext) {
  const std::string report = dir_ + "/run.json";
  ProcessCommand command;
  command.Argv = {LIFEBENCH_EXECUTABLE, "--display=none", "--warmup=1", "--runs=1",
                  "--report=" + report};
  command.Limit = std::chrono::seconds(90);
  ProcessResult r = RunProcess(command);
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Counts(r.Out).size(), 2u);
  const json j = json::parse(Read(report));
  EXPECT_FALSE(j["interrupted"].get<bool>());
  EXPECT_TRUE(j["dirty"].is_boolean());
  EXPECT_TRUE(j["build"]["flags"].is_string());
  EXPECT_TRUE(j["build"]["march"].is_null() || j["build"]["march"].is_string());
  for (const char* key : {"processor_level", "highest_processor_level"}) {
    const std::string level = j["build"][key];
    EXPECT_TRUE(level == "baseline" || level == "v2" || level == "v3" || level == "v4") << key;
  }
  EXPECT_TRUE(j["host"]["cores"].is_number_integer());
  const std::string cores = j["host"]["usable_cores"];
  EXPECT_TRUE(!cores.empty() && cores.find_first_not_of("0123456789,-") == std::string::npos)
      << cores;
  EXPECT_TRUE(j["host"]["kernel"].is_string());
  EXPECT_TRUE(j["host"]["caches"].is_array());
  ASSERT_EQ(j["warmup_runs"].size(), 1u);
  ASSERT_EQ(j["runs"].size(), 1u);
  const json& run = j["runs"][0];
  EXPECT_GT(run["cpu_seconds"]["main_flow"].get<double>(), 1.0);
  EXPECT_GT(run["cpu_seconds"]["interrupt_thread"].get<double>(), 0.0);
  EXPECT_TRUE(run["context_switches"]["voluntary"].is_number_integer());
  EXPECT_TRUE(run["context_switches"]["involuntary"].is_number_integer());
  EXPECT_TRUE(run["steal_share"].is_null() || run["steal_share"].is_number());
  EXPECT_TRUE(run["load_average"].is_number());
  EXPECT_GT(run["generations_per_cpu_second"].get<double>(), 0.0);
  EXPECT_TRUE(run["disturbed"].is_array());
  const json& s = j["summary"];
  EXPECT_EQ(s["runs"], 1);
  for (const char* key : {"mean", "standard_deviation", "coefficient_of_variation", "median",
                          "minimum", "maximum", "generations_per_second"})
    EXPECT_TRUE(s[key].is_number()) << key;
  EXPECT_TRUE(s["median_interval"]["low"].is_number());
  EXPECT_TRUE(s["outliers"].is_array());
}

// Two machines at once, each in its own process: two counts, then their
// sum; the CSV report has a row for each copy.
TEST_F(SlowMeasuredRuns, CopiesPrintEachCountThenTheSum) {
  const std::string report = dir_ + "/rate.csv";
  ProcessCommand command;
  command.Argv = {LIFEBENCH_EXECUTABLE, "--copies=2", "--report=" + report};
  ProcessResult r = RunProcess(command);
  ASSERT_EQ(r.Status, 0) << r.Err;
  const std::vector<long> counts = Counts(r.Out);
  ASSERT_EQ(counts.size(), 3u) << r.Out;
  EXPECT_EQ(counts[2], counts[0] + counts[1]);
  EXPECT_NE(r.Err.find("lifebench: 2 copies at once"), std::string::npos) << r.Err;
  EXPECT_NE(r.Err.find("sum " + std::to_string(counts[2]) + " generations"), std::string::npos);
  const std::string csv = Read(report);
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3) << csv;
  EXPECT_EQ(csv.rfind("run,status,count,", 0), 0u);
}

TEST(MeasuredRunOptions, CopiesRefuseWhatGoesWithOneMachine) {
  for (const char* option :
       {"--runs=2", "--warmup=1", "--screenshot=x.png", "--display=terminal"}) {
    ProcessCommand command;
    command.Argv = {LIFEBENCH_EXECUTABLE, "--copies=2", option};
    ProcessResult r = RunProcess(command);
    EXPECT_EQ(r.Status, 2) << option;
    EXPECT_EQ(r.Out, "") << option;
    EXPECT_EQ(r.Err.rfind("lifebench: --copies: ", 0), 0u) << r.Err;
  }
}

}  // namespace
}  // namespace lifebench
