// The exit statuses lifebench gives of its own, beside the program's (0 after
// a run, 1 when the display mode cannot be set, the run-time error number
// after a run-time error). They avoid the run-time error numbers and 128 and
// above, which a shell uses for a process ended by a signal.
#pragma once

namespace app {

constexpr int kUsageError = 2;             // a bad command line; nothing has run
constexpr int kScreenshotNotWritten = 74;  // the run ended, its screenshot or recording could not be saved
constexpr int kReportNotWritten = 74;      // the runs ended, their report could not be saved

}  // namespace app
