// What the process does when a signal ends it (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT): the temporary files of outputs being written are removed, then
// the signal ends the process as it would have.
#pragma once

namespace lifebench::app {

// Installs the handlers. A monitor that handles the same signals later runs
// its own first and then passes the signal on to these.
void RemoveTemporaryFilesOnEndingSignals();

}  // namespace lifebench::app
