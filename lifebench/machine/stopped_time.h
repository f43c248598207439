/// @file
/// Time the process spends stopped by job control (Ctrl-Z until fg), which
/// the machine's clock leaves out: its ticks pause for the stop and are not
/// caught up afterwards, so a run's count stays comparable with an unstopped
/// one. Process-wide, since a stop stops every machine in the process; the
/// marks and StopProcess are safe to call from a signal handler.
#pragma once

#include <chrono>

namespace lifebench::machine::stopped_time {

/// Marks the start of a stop, before the process stops.
void BeginStop();
/// Marks its end, once the process continues: the time in between is added.
void EndStop();
/// True between the two marks: the clock must not be read as running.
bool Stopping();
/// All the stopped time so far.
std::chrono::nanoseconds Total();

/// For a SIGTSTP handler: stops the process as SIGTSTP's default action
/// would, between the two marks, and returns once it continues with the
/// handler in place again.
void StopProcess();
/// Makes SIGTSTP (Ctrl-Z) stop the process through StopProcess, so that no
/// run counts the time it was stopped. The terminal monitor puts its own
/// handler in place while it has the terminal.
void PauseClockOnStop();

}  // namespace lifebench::machine::stopped_time
