// lifebench compare A.json B.json: the runs of two reports against each
// other, each side's median generations per second with its interval, the
// ratio B/A with a bootstrap interval, the Mann-Whitney U test's p-value and
// a verdict.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/statistics.h"
#include "app/two_sample.h"

namespace CLI {
class App;
}

namespace lifebench::app {

enum class CompareFormat { kText, kMarkdown, kCsv, kJson };

struct CompareOptions {
  std::string A, B;    // the two reports' paths
  bool Force = false;  // compare reports of another mode, adapter or board too
  CompareFormat Format = CompareFormat::kText;
};

struct Side {
  std::string Path;
  std::vector<double> Rates;  // generations per second of each run that ended with its count
  int Disturbed = 0;          // of those runs, the ones their report flags as disturbed
  double Median = 0;
  Interval MedianInterval;
};

struct Comparison {
  Side A, B;
  app::Ratio Ratio;  // median(B) / median(A)
  double P = 1;      // Mann-Whitney U, two-sided
  bool Different = false;
  std::string Verdict;  // "B is 1.08× faster (1.05–1.11), p = 0.002" or "no difference at 95 %"
};

// Empty when the two reports may be compared; else what differs
// ("mode: 320x200 mode 13h against 640x480 mode 101h").
std::string Mismatch(const nlohmann::json& a, const nlohmann::json& b);
// One side from a report; none (with the reason) when it is no lifebench
// report or holds no run that ended with its count.
std::optional<Side> ReadSide(const std::string& path, const nlohmann::json& report,
                             std::string& error);
Comparison Compare(Side a, Side b);
std::string FormatComparison(const Comparison& c, CompareFormat format);
struct CompareOptions;
// Adds the compare subcommand to `cli`, its values going to `options`.
CLI::App* AddCompareCommand(CLI::App& cli, CompareOptions& options);
// Reads both reports, compares and prints; the exit status (0, or
// kBadReport with one line on standard error).
int RunCompare(const CompareOptions& options);

inline constexpr int kBadReport = 65;  // a report unreadable, malformed, or unlike the other

}  // namespace lifebench::app
