/// @file
/// Job control on the host: a stop by Ctrl-Z (SIGTSTP) is marked as stopped
/// time, which the machine's clock leaves out (machine/stopped_time.h).
#pragma once

namespace lifebench::host::job_control {

/// For a SIGTSTP handler: stops the process as SIGTSTP's default action
/// would, between the stopped-time marks, and returns once it continues with
/// the handler in place again.
void StopProcess();
/// Makes SIGTSTP (Ctrl-Z) stop the process through StopProcess, so that no
/// run counts the time it was stopped. The terminal monitor puts its own
/// handler in place while it has the terminal.
void PauseClockOnStop();

}  // namespace lifebench::host::job_control
