// The stack lifebench needs. A tiny stack limit (ulimit -s 16) would end
// the process with SIGSEGV at the first deep call, even for an option error.
#pragma once

namespace lifebench::app {

inline constexpr unsigned long kStackNeededKiB = 256;

// Raises the stack limit to what the process needs where the hard limit
// allows, for the main flow and for the threads started later. False, with
// one line on standard error naming the limit, when it cannot.
bool EnsureStack();

}  // namespace lifebench::app
