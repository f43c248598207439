// Descriptors the machine opens on the host (its video memory, the terminal)
// never take the number of a closed standard stream, where text meant for
// that stream would land in them.
#pragma once

namespace lifebench::machine {

// `fd` itself when it is -1 or above 2; otherwise a close-on-exec copy of it
// numbered 3 or more, `fd` closed (-1 with errno set when none is free).
int AboveStandardStreams(int fd);

}  // namespace lifebench::machine
