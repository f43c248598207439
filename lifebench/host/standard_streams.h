/// @file
/// Standard input, output and error as the process was started with them.
#pragma once

namespace lifebench::host {

/// Which of the standard streams the process was started with closed.
struct ClosedStreams {
  bool Output = false;  ///< descriptor 1
  bool Error = false;   ///< descriptor 2
};

/// Holds each of descriptors 0, 1 and 2 that was closed on /dev/null, so
/// that no file opened later (the machine's video memory, the terminal, a
/// display connection) takes its number and receives what is meant for the
/// stream. Says which of output and error were closed: the machine's DOS
/// handles for them must stay closed. The first call does the work, before
/// anything else opens a file; later ones give its answer again.
const ClosedStreams& HoldClosedStandardStreams();

}  // namespace lifebench::host
