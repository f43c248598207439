// The exit statuses lifebench gives of its own, beside the program's (0 after
// a run, 1 when the display mode cannot be set, the run-time error number
// after a run-time error). They avoid the run-time error numbers and 128 and
// above, which a shell uses for a process ended by a signal.
#pragma once

#include "lifebench/machine/startup_error.h"

namespace lifebench::app {

constexpr int kUsageError = 2;         // a bad command line or processor level; nothing has run
constexpr int kNoDisplay = 69;         // no display or terminal for the monitor asked for
constexpr int kHostRefused = 70;       // the host refused the machine something else
constexpr int kNoAddressSpace = 71;    // the address space is too small (ulimit -v)
constexpr int kNoFileDescriptor = 72;  // no file descriptor free (ulimit -n)
constexpr int kScreenshotNotWritten =
    74;  // the run ended, its screenshot or recording could not be saved
constexpr int kReportNotWritten = 74;  // the runs ended, their report could not be saved
constexpr int kDisplayLost = 75;       // the window's display went away; the run ended early

constexpr int StartupStatus(machine::StartupCause cause) {
  switch (cause) {
    case machine::StartupCause::kAddressSpace: return kNoAddressSpace;
    case machine::StartupCause::kFileDescriptors: return kNoFileDescriptor;
    case machine::StartupCause::kDisplay: return kNoDisplay;
    case machine::StartupCause::kHost: break;
  }
  return kHostRefused;
}

}  // namespace lifebench::app
