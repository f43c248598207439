/*
 * Reduces two JSON reports to lists of generations per second, tests one list against the other
 * and prints the outcome in one of four formats. AddCompareCommand only binds the command line to
 * a CompareOptions, so the parse has to come before RunCompare reads it. RunCompare takes both
 * reports through ReadSide, then Mismatch, Compare and FormatComparison. The comparison is
 * formatted whole before it is printed, so a refused report leaves standard output empty. Warnings
 * and errors go to standard error, which keeps the CSV and JSON output readable by a program.
 */
#include "app/compare.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <map>

#include "app/report_tables.h"

namespace lifebench::app {
namespace {

using nlohmann::json;

// The bound for the p-value. The "95 %" in the verdict and the 0.95 in the CSV are written out
// separately and have to change with it.
constexpr double kLevel = 0.05;

// `format` must take exactly one double. Text beyond 47 characters is cut.
std::string Fixed(double value, const char* format = "%.2f") {
  char text[48];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Brings its own sign, so callers put only "p " before it: 0.0004 gives "p < 0.001", 0.0312 gives
// "p = 0.031".
std::string PValue(double p) { return p < 0.001 ? "< 0.001" : "= " + Fixed(p, "%.3f"); }

// The report's value at `key` in "machine", as text (null as "none").
std::string MachineValue(const json& report, const char* key) {
  // value() throws on anything but an object, so the report must have passed ReadSide first. A
  // "machine" that is no object holds no key and ends as "none".
  const json machine = report.value("machine", json::object());
  if (!machine.contains(key) || machine[key].is_null()) return "none";
  // dump() would put quotes round a string; it serves numbers and the other types.
  return machine[key].is_string() ? machine[key].get<std::string>() : machine[key].dump();
}

// "runs" counts the rates kept by ReadSide, which can be fewer than the runs in the report. The
// figures go out unrounded, unlike in the other formats.
json SideJson(const Side& s) {
  return {{"report", s.Path},
          {"runs", s.Rates.size()},
          {"disturbed_runs", s.Disturbed},
          {"median", s.Median},
          {"median_interval",
           {{"low", s.MedianInterval.Low},
            {"high", s.MedianInterval.High},
            {"confidence", s.MedianInterval.Confidence}}}};
}

// The confidence is held as a fraction: 0.95 is printed as "95 %".
std::string SideText(const char* name, const Side& s) {
  return std::string(name) + ": " + s.Path + ": median " + Fixed(s.Median, "%.1f") +
         " generations per second (" + Fixed(s.MedianInterval.Low, "%.1f") + "–" +
         Fixed(s.MedianInterval.High, "%.1f") + ", " +
         Fixed(s.MedianInterval.Confidence * 100, "%.0f") + " %), " +
         std::to_string(s.Rates.size()) + " run" + (s.Rates.size() == 1 ? "" : "s") + "\n";
}

}  // namespace

std::string Mismatch(const json& a, const json& b) {
  // time_of_day seeds the random board: two fixed times start from two boards.
  for (const char* key : {"mode", "adapter", "time_of_day"}) {
    // A key that both reports lack reads "none" on both sides and so counts as equal. The first
    // key that differs is the one reported.
    const std::string x = MachineValue(a, key), y = MachineValue(b, key);
    if (x != y)
      return std::string(key == std::string("time_of_day") ? "board (time_of_day)" : key) + ": " +
             x + " against " + y;
  }
  return {};
}

std::optional<Side> ReadSide(const std::string& path, const json& report, std::string& error) {
  // is_object() has to come first, since value() throws on any other JSON type.
  if (!report.is_object() || report.value("program", "") != "lifebench" ||
      !report.contains("runs") || !report["runs"].is_array()) {
    error = path + ": not a lifebench report";
    return std::nullopt;
  }
  Side side;
  side.Path = path;
  for (const json& run : report["runs"]) {
    // A run without a status gets -1 and is passed over like a failed one.
    if (!run.is_object() || run.value("status", -1) != 0) continue;
    const double count = run.value("count", 0.0), ticks = run.value("ticks", 0.0);
    // Missing ticks read as 0, so this also keeps such a run out of the division below.
    if (ticks <= 0) continue;
    // The factor 1000 takes ticks as milliseconds: a count of 300 in 1500 ticks is 200 generations
    // per second.
    side.Rates.push_back(count * 1000 / ticks);
    // Counted only for runs whose rate was kept, so Disturbed never exceeds the number of rates.
    const json reasons = run.value("disturbed", json::array());
    if (reasons.is_array() && !reasons.empty()) ++side.Disturbed;
  }
  // Past this point there is at least one rate for the median to work on.
  if (side.Rates.empty()) {
    error = path + ": no run that ended with its count";
    return std::nullopt;
  }
  side.Median = Median(side.Rates);
  side.MedianInterval = MedianInterval(side.Rates);
  return side;
}

// Calls a difference only when two tests agree: the p-value is below kLevel and the ratio's
// interval leaves out 1. Either alone gives "no difference".
Comparison Compare(Side a, Side b) {
  Comparison c;
  c.Ratio = MedianRatio(a.Rates, b.Rates);
  c.P = MannWhitneyP(a.Rates, b.Rates);
  // An interval of 1.02–1.10 lies apart from 1; 0.98–1.05 holds it and does not.
  const bool apart = c.Ratio.Range.Low > 1 || c.Ratio.Range.High < 1;
  c.Different = c.P < kLevel && apart;
  if (!c.Different) {
    c.Verdict = "no difference at 95 % (B/A " + Fixed(c.Ratio.Value) + ", " +
                Fixed(c.Ratio.Range.Low) + "–" + Fixed(c.Ratio.Range.High) + ", p " + PValue(c.P) +
                ")";
  } else if (c.Ratio.Value >= 1) {
    c.Verdict = "B is " + Fixed(c.Ratio.Value) + "× faster (" + Fixed(c.Ratio.Range.Low) + "–" +
                Fixed(c.Ratio.Range.High) + "), p " + PValue(c.P);
  } else {
    // Slower is told as A/B, and the reciprocal swaps the interval's ends: a ratio of 0.80
    // (0.75–0.86) becomes "1.25× slower (1.16–1.33)".
    c.Verdict = "B is " + Fixed(1 / c.Ratio.Value) + "× slower (" + Fixed(1 / c.Ratio.Range.High) +
                "–" + Fixed(1 / c.Ratio.Range.Low) + "), p " + PValue(c.P);
  }
  // Moved only now, because the ratio and the p-value above read the rates.
  c.A = std::move(a);
  c.B = std::move(b);
  return c;
}

// Three formats return from inside the switch; kText breaks out to the return at the end, which
// also serves as the function's last path.
std::string FormatComparison(const Comparison& c, CompareFormat format) {
  switch (format) {
    case CompareFormat::kJson: {
      json out = {{"a", SideJson(c.A)},
                  {"b", SideJson(c.B)},
                  {"ratio",
                   {{"value", c.Ratio.Value},
                    {"low", c.Ratio.Range.Low},
                    {"high", c.Ratio.Range.High},
                    {"confidence", c.Ratio.Range.Confidence}}},
                  {"p_value", c.P},
                  {"different", c.Different},
                  {"verdict", c.Verdict}};
      return out.dump(2) + "\n";
    }
    case CompareFormat::kCsv: {
      std::string csv = "side,report,runs,median,low,high,confidence\n";
      // Only the first pair spells out its type, the second takes it from there. Pointers spare a
      // copy of each side's rates.
      for (const auto& [name, s] : {std::pair<const char*, const Side*>{"A", &c.A}, {"B", &c.B}})
        csv += std::string(name) + "," + CsvField(s->Path) + "," + std::to_string(s->Rates.size()) +
               "," + Fixed(s->Median, "%.3f") + "," + Fixed(s->MedianInterval.Low, "%.3f") + "," +
               Fixed(s->MedianInterval.High, "%.3f") + "," +
               Fixed(s->MedianInterval.Confidence, "%.4f") + "\n";
      // Every row keeps the header's seven fields: the ratio's row leaves the report blank and
      // gives B's number of runs, while the p-value and the verdict stand in the last field after
      // six commas.
      csv += "B/A,," + std::to_string(c.B.Rates.size()) + "," + Fixed(c.Ratio.Value, "%.4f") + "," +
             Fixed(c.Ratio.Range.Low, "%.4f") + "," + Fixed(c.Ratio.Range.High, "%.4f") +
             ",0.95\np_value,,,,,," + Fixed(c.P, "%.6f") + "\nverdict,,,,,," + CsvField(c.Verdict) +
             "\n";
      return csv;
    }
    case CompareFormat::kMarkdown: {
      std::string md =
          "| | Report | Runs | Median [generations/s] | Interval (confidence) "
          "|\n|---|---|---:|---:|---|\n";
      for (const auto& [name, s] : {std::pair<const char*, const Side*>{"A", &c.A}, {"B", &c.B}})
        md += std::string("| ") + name + " | `" + s->Path + "` | " +
              std::to_string(s->Rates.size()) + " | " + Fixed(s->Median, "%.1f") + " | " +
              Fixed(s->MedianInterval.Low, "%.1f") + "–" + Fixed(s->MedianInterval.High, "%.1f") +
              " (" + Fixed(s->MedianInterval.Confidence * 100, "%.0f") + " %) |\n";
      // The blank line after this row ends the table, so that the verdict becomes a paragraph of
      // its own.
      md += "| B/A | | | " + Fixed(c.Ratio.Value, "%.3f") + " | " +
            Fixed(c.Ratio.Range.Low, "%.3f") + "–" + Fixed(c.Ratio.Range.High, "%.3f") + " |\n\n" +
            c.Verdict + "\n";
      return md;
    }
    case CompareFormat::kText: break;
  }
  return SideText("A", c.A) + SideText("B", c.B) + "B/A: " + Fixed(c.Ratio.Value, "%.3f") + " (" +
         Fixed(c.Ratio.Range.Low, "%.3f") + "–" + Fixed(c.Ratio.Range.High, "%.3f") +
         ", bootstrap 95 %), Mann-Whitney U p " + PValue(c.P) + "\n" + c.Verdict + "\n";
}

// The options are bound by reference, so `options` must outlive the parse of `cli`.
CLI::App* AddCompareCommand(CLI::App& cli, CompareOptions& options) {
  CLI::App* command = cli.add_subcommand(
      "compare",
      "compare the runs of two reports (--report): each side's median generations per second, "
      "B/A with a bootstrap 95 % interval, the Mann-Whitney U test and a verdict");
  command->add_option("A", options.A, "the first report (JSON)")->required()->type_name("A.json");
  command->add_option("B", options.B, "the second report (JSON)")->required()->type_name("B.json");
  command->add_flag("--force", options.Force,
                    "compare reports of another mode, adapter or board all the same");
  const std::map<std::string, CompareFormat> formats = {{"text", CompareFormat::kText},
                                                        {"markdown", CompareFormat::kMarkdown},
                                                        {"csv", CompareFormat::kCsv},
                                                        {"json", CompareFormat::kJson}};
  // The transformer turns the word into its enum value and refuses one that is not in the map;
  // "CSV" passes as "csv". The empty description keeps the map out of the help, where the option's
  // text already names the formats.
  command->add_option("--format", options.Format, "text (the default), markdown, csv or json")
      ->type_name("FORMAT")
      ->transform(CLI::CheckedTransformer(formats, CLI::ignore_case).description(""));
  return command;
}

int RunCompare(const CompareOptions& options) {
  json reports[2];
  std::optional<Side> sides[2];
  const std::string* paths[2] = {&options.A, &options.B};
  for (int k = 0; k < 2; ++k) {
    std::ifstream file(*paths[k]);
    if (!file) {
      std::fprintf(stderr, "lifebench compare: %s: cannot be read\n", paths[k]->c_str());
      return kBadReport;
    }
    // With false as the last argument a syntax error gives a discarded value instead of an
    // exception.
    reports[k] = json::parse(file, nullptr, false);
    std::string error;
    if (reports[k].is_discarded())
      error = *paths[k] + ": not JSON";
    else
      sides[k] = ReadSide(*paths[k], reports[k], error);
    // Empty after either failure, bad JSON or a report that ReadSide refused; `error` has the
    // reason in both cases.
    if (!sides[k]) {
      std::fprintf(stderr, "lifebench compare: %s\n", error.c_str());
      return kBadReport;
    }
  }
  // Both reports are known to be objects here, which Mismatch needs.
  const std::string mismatch = Mismatch(reports[0], reports[1]);
  if (!mismatch.empty() && !options.Force) {
    std::fprintf(stderr, "lifebench compare: the reports differ in %s (--force compares them)\n",
                 mismatch.c_str());
    return kBadReport;
  }
  // The sides are copied into Compare, as the warnings below still read them.
  const std::string text = FormatComparison(Compare(*sides[0], *sides[1]), options.Format);
  // A verdict over runs the host disturbed says more about the host.
  for (int k = 0; k < 2; ++k)
    if (sides[k]->Disturbed > 0)
      std::fprintf(stderr, "lifebench compare: warning: %s: %d of %zu runs were disturbed\n",
                   paths[k]->c_str(), sides[k]->Disturbed, sides[k]->Rates.size());
  // fputs may only fill the buffer, so a full disk or a closed pipe can show first at the flush.
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "lifebench compare: standard output: cannot be written\n");
    // The same number as kReportNotWritten in exit_status.h.
    return 74;
  }
  return 0;
}

}  // namespace lifebench::app
