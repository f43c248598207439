// The runs finished when SIGINT or SIGTERM ends the others: their summary
// on standard error and their report (marked interrupted) are kept.
//
// Writing a report is no work for a signal handler, so it is done ahead:
// after each run the report of the runs so far goes to a hidden file beside
// the report's name, and the handler only renames it into place, writes the
// summary prepared with it and ends the process by the signal as before.
#pragma once

#include <string>

namespace lifebench::app {

class KeptRuns {
 public:
  // Handles SIGINT and SIGTERM from now on; `report_path` empty: no report.
  explicit KeptRuns(std::string report_path);
  // Gives the signals back their earlier handling and removes the prepared file.
  ~KeptRuns();
  KeptRuns(const KeptRuns&) = delete;
  KeptRuns& operator=(const KeptRuns&) = delete;

  // What a signal leaves from now on: `message` on standard error and
  // `report` at the report's name. False with the reason when the report
  // could not be prepared (the message is kept all the same).
  bool Keep(const std::string& message, const std::string& report, std::string& error);

 private:
  std::string report_path_;
  int serial_ = 0;
};

}  // namespace lifebench::app
