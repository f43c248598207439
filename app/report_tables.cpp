/*
 * Renders an already built JSON report as CSV or Markdown text. Both tables walk the report's runs
 * in order and number the rows from 1, look each number up in the summary's outlier list and join
 * the run's disturbance reasons into the last column. The report is only read, so the keys named
 * here must be present in it: indexing a const json does not add a missing one.
 */
#include "app/report_tables.h"

#include <algorithm>
#include <cstdio>

namespace lifebench::app {
namespace {

using nlohmann::json;

// The buffer bounds the text to 39 characters. With the default %g a whole value carries no
// decimals: 412 prints as 412, and 412.5 as 412.5.
std::string Number(double value, const char* format = "%g") {
  char text[40];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Joined(const json& phrases, const char* separator) {
  std::string text;
  for (const json& p : phrases) text += (text.empty() ? "" : separator) + p.get<std::string>();
  return text;
}

// `number` counts from 1, as the callers' rows do. json compares numbers by value, so a signed and
// an unsigned 3 match.
bool IsOutlier(const json& report, int number) {
  const json& outliers = report["summary"]["outliers"];
  return std::find(outliers.begin(), outliers.end(), json(number)) != outliers.end();
}

}  // namespace

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  // A quote inside the field is doubled: say "hi" becomes "say ""hi""".
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string RunsCsv(const json& report) {
  std::string csv =
      "run,status,count,ticks,wall_seconds,generations_per_second,main_flow_cpu_seconds,"
      "interrupt_thread_cpu_seconds,voluntary_switches,involuntary_switches,steal_share,"
      "load_average,outlier,disturbed\n";
  int number = 0;
  for (const json& r : report["runs"]) {
    ++number;
    // Null when the share was not measured: the field then stays empty, which a reader can tell
    // from a measured 0.0000. Converting null to a double would throw, hence the test before
    // Number.
    const json& steal = r["steal_share"];
    csv += std::to_string(number) + "," + std::to_string(r["status"].get<int>()) + "," +
           std::to_string(r["count"].get<int>()) + "," + std::to_string(r["ticks"].get<int>()) +
           "," + Number(r["wall_seconds"], "%.6f") + "," +
           Number(r["generations_per_second"], "%.3f") + "," +
           Number(r["cpu_seconds"]["main_flow"], "%.6f") + "," +
           Number(r["cpu_seconds"]["interrupt_thread"], "%.6f") + "," +
           std::to_string(r["context_switches"]["voluntary"].get<int64_t>()) + "," +
           std::to_string(r["context_switches"]["involuntary"].get<int64_t>()) + "," +
           (steal.is_null() ? "" : Number(steal, "%.4f")) + "," +
           Number(r["load_average"], "%.2f") + "," + (IsOutlier(report, number) ? "1" : "0") + "," +
           CsvField(Joined(r["disturbed"], "; ")) + "\n";
  }
  return csv;
}

std::string RunsMarkdown(const json& report) {
  const json& s = report["summary"];
  std::string md =
      "| Runs | Mean [generations] | Median (interval) | Min | Max | Generations per second |\n"
      "|---:|---:|---:|---:|---:|---:|\n";
  // With no runs summarized the table keeps its heading and gets no row.
  if (s["runs"].get<int>() > 0) {
    // The confidence is a fraction in the report, so it is scaled for print: 0.979 shows as 98 %.
    md += "| " + std::to_string(s["runs"].get<int>()) + " | " + Number(s["mean"], "%.1f") + " ± " +
          Number(s["standard_deviation"], "%.1f") + " | " + Number(s["median"]) + " (" +
          Number(s["median_interval"]["low"]) + "–" + Number(s["median_interval"]["high"]) + ", " +
          Number(s["median_interval"]["confidence"].get<double>() * 100, "%.0f") + " %) | " +
          Number(s["minimum"]) + " | " + Number(s["maximum"]) + " | " +
          Number(s["generations_per_second"], "%.1f") + " |\n";
  }
  md +=
      "\n| Run | Status | Count | Generations per second | CPU s (main flow) | Involuntary "
      "switches | Note |\n|---:|---:|---:|---:|---:|---:|---|\n";
  int number = 0;
  for (const json& r : report["runs"]) {
    ++number;
    std::string note = Joined(r["disturbed"], "; ");
    // The outlier mark goes before the disturbance reasons, and stands alone when there are none.
    if (IsOutlier(report, number)) note = note.empty() ? "outlier" : "outlier; " + note;
    md += "| " + std::to_string(number) + " | " + std::to_string(r["status"].get<int>()) + " | " +
          std::to_string(r["count"].get<int>()) + " | " +
          Number(r["generations_per_second"], "%.1f") + " | " +
          Number(r["cpu_seconds"]["main_flow"], "%.3f") + " | " +
          std::to_string(r["context_switches"]["involuntary"].get<int64_t>()) + " | " + note +
          " |\n";
  }
  // An absent key counts as false.
  if (report.value("interrupted", false))
    md += "\nInterrupted: the runs above are those that finished.\n";
  return md;
}

}  // namespace lifebench::app
