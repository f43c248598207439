// The report --report writes: every run, the machine it ran on, the host,
// the build and the date, and the statistics over the runs; as one JSON
// object, or as a CSV or Markdown table when the name ends in .csv or .md.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "app/run.h"

namespace lifebench::app {

// What a command line ran: the warm-up runs (not counted), the counted
// runs, and whether a signal cut them short.
struct RunSet {
  std::vector<RunResult> Warmups;
  std::vector<RunResult> Runs;
  bool Interrupted = false;
};

nlohmann::json ReportObject(const Options& options, const RunSet& runs);
// The report as the name asks: JSON, or the tables for .csv and .md.
std::string ReportText(const std::string& path, const Options& options, const RunSet& runs);
std::string ReportText(const std::string& path, const nlohmann::json& report);
// Writes it to `path` whole or not at all; false with the reason.
bool WriteReport(const std::string& path, const Options& options, const RunSet& runs,
                 std::string& error);

}  // namespace lifebench::app
