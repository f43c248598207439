// The monitors' constructors, for StartMonitor.
#pragma once

#include <memory>

#include "lifebench/host/monitor/monitor.h"
#include "lifebench/machine/video/video_adapter.h"

namespace lifebench::host::monitor {

// Whether a controlling terminal can be opened.
bool TerminalReachable();
std::unique_ptr<Monitor> StartTerminalMonitor(machine::video::VideoAdapter& adapter,
                                              TerminalColours colours, bool signal_handlers);

#ifdef LIFEBENCH_HAVE_SDL2
// Whether SDL can open a video display here.
bool DisplayReachable();
std::unique_ptr<Monitor> StartWindowMonitor(machine::video::VideoAdapter& adapter, int scale);
// DisplayHeldForGood() of the window monitor.
bool WindowDisplayHeldForGood();
#else
inline bool DisplayReachable() { return false; }
inline bool WindowDisplayHeldForGood() { return false; }
#endif

}  // namespace lifebench::host::monitor
