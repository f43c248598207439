/// @file
/// Time the process spends stopped by job control (Ctrl-Z until fg), which
/// the machine's clock leaves out: its ticks pause for the stop and are not
/// caught up afterwards, so a run's count stays comparable with an unstopped
/// one. Process-wide, since a stop stops every machine in the process; the
/// marks are safe to call from a signal handler. Job control on the host
/// sets them (host/job_control.h).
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

}  // namespace lifebench::machine::stopped_time
