// The report's runs as tables: CSV with one row a run, and Markdown with the
// summary and one row a run. Both read the JSON report object, so they hold
// the same figures.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace lifebench::app {

std::string RunsCsv(const nlohmann::json& report);
std::string RunsMarkdown(const nlohmann::json& report);
// A CSV field, quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text);

}  // namespace lifebench::app
