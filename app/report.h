// The JSON report --report writes: every run, the machine it ran on, the
// host, the build and the date, as one object.
#pragma once

#include <string>
#include <vector>

#include "app/options.h"
#include "app/run.h"

namespace lifebench::app {

// The report as text.
std::string ReportJson(const Options& options, const std::vector<RunResult>& runs);
// Writes it to `path` whole or not at all; false with the reason.
bool WriteReport(const std::string& path, const Options& options,
                 const std::vector<RunResult>& runs, std::string& error);

}  // namespace lifebench::app
