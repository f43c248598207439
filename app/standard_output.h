// The app's own writes to standard output (help, option errors).
#pragma once

#include <string_view>

namespace lifebench::app {

// Writes `text` to standard output and returns 0, or, when the write fails,
// names the cause in one line on standard error and returns the status the
// program's own output gives for it: 101 for a full disk, 6 for a closed
// stream, 29 for any other fault (a reader gone).
int WriteStandardOutput(std::string_view text);

}  // namespace lifebench::app
