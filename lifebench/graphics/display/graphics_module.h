// The graphics module's start-up and exit procedure: the polygon fill's edge
// table, VideoSelector and the real-mode call structure.
#pragma once

namespace graphics {

// Hooks the exit-procedure chain, takes EdgeTable from the heap (an exhausted
// heap stops the program with run-time error 203) and makes VideoSelector.
void Startup();

}  // namespace graphics
