// The monitors' constructors, for StartMonitor.
#pragma once

#include <memory>

#include "lifebench/machine/monitor/monitor.h"

namespace lifebench::machine::monitor {

// Whether a controlling terminal can be opened.
bool TerminalReachable();
std::unique_ptr<Monitor> StartTerminalMonitor(video::VideoAdapter& adapter,
                                              TerminalColours colours);

#ifdef LIFEBENCH_HAVE_SDL2
// Whether SDL can open a video display here.
bool DisplayReachable();
std::unique_ptr<Monitor> StartWindowMonitor(video::VideoAdapter& adapter, int scale);
#else
inline bool DisplayReachable() { return false; }
#endif

}  // namespace lifebench::machine::monitor
