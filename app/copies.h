// Rate mode (--copies=N): N machines at once, each in a process of its own,
// each pinned to one of the usable cores when there are enough of them. Each
// copy prints its count as the program does; then the sum is printed the
// same way, and the report holds every copy and the sum.
#pragma once

#include "app/options.h"

namespace lifebench::app {

// The exit status: 0 when every copy ended with 0, else the first failing
// copy's (kUsageError, before anything runs, for options that go with one
// machine only).
int RunCopies(const Options& options);

}  // namespace lifebench::app
