// Standard input, output and error as the process was started with them.
#pragma once

#include <string_view>

namespace lifebench::app {

struct ClosedStreams {
  bool Output = false;
  bool Error = false;
};

// Holds each of descriptors 0, 1 and 2 that was closed on /dev/null, so
// that no file opened later (the machine's video memory, the terminal, a
// display connection) takes its number and receives what is meant for the
// stream. Says which of output and error were closed: the machine's DOS
// handles for them must stay closed. The first call does the work, before
// anything else opens a file; later ones give its answer again.
const ClosedStreams& HoldClosedStandardStreams();

// Writes `text` to standard output and returns 0, or, when the write fails,
// names the cause in one line on standard error and returns the status the
// program's own output gives for it: 101 for a full disk, 6 for a closed
// stream, 29 for any other fault (a reader gone).
int WriteStandardOutput(std::string_view text);

}  // namespace lifebench::app
