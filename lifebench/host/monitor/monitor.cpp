/*
 * Chooses, creates and attaches the monitor that displays a machine's video. StartMonitor has
 * MakeMonitor build the requested kind, resolving automatic choice first, then registers the
 * result as an observer of the machine. The link ends either through Detach, which unregisters the
 * monitor, or through Stopping, when the machine goes first; both clear machine_, so a later
 * Detach does nothing.
 */
#include "lifebench/host/monitor/monitor.h"

#include "lifebench/host/monitor/monitors.h"
#include "lifebench/machine/machine.h"
#include "lifebench/machine/startup_error.h"

namespace lifebench::host::monitor {
namespace {

class NoneMonitor : public Monitor {
 public:
  MonitorKind Kind() const override { return MonitorKind::kNone; }
};

}  // namespace

Monitor::~Monitor() { Detach(); }

void Monitor::Detach() {
  if (machine_ != nullptr) machine_->Unobserve(*this);
  machine_ = nullptr;
}

// The machine has already let go of its observers when it says it stops.
void Monitor::Stopping() {
  Stop();
  machine_ = nullptr;
}

bool ParseMonitorKind(std::string_view name, MonitorKind& kind) {
  for (MonitorKind k :
       {MonitorKind::kNone, MonitorKind::kTerminal, MonitorKind::kWindow, MonitorKind::kAuto}) {
    // The match is exact and case-sensitive; for an unknown name `kind` keeps its old value.
    if (name == MonitorKindName(k)) {
      kind = k;
      return true;
    }
  }
  return false;
}

const char* MonitorKindName(MonitorKind kind) {
  switch (kind) {
    case MonitorKind::kNone: return "none";
    case MonitorKind::kTerminal: return "terminal";
    case MonitorKind::kWindow: return "window";
    case MonitorKind::kAuto: return "auto";
  }
  return "?";
}

bool WindowMonitorBuilt() {
#ifdef LIFEBENCH_HAVE_SDL2
  return true;
#else
  return false;
#endif
}

bool DisplayHeldForGood() { return WindowDisplayHeldForGood(); }

MonitorKind ResolveAuto() {
  // A window is preferred to the terminal, and the display is probed only in builds that have the
  // window monitor.
  if (WindowMonitorBuilt() && DisplayReachable()) return MonitorKind::kWindow;
  if (TerminalReachable()) return MonitorKind::kTerminal;
  return MonitorKind::kNone;
}

namespace {

std::unique_ptr<Monitor> MakeMonitor(MonitorKind kind, machine::video::VideoAdapter& adapter,
                                     const MonitorSettings& settings) {
  // Resolved before the switch, since kAuto would otherwise fall to the default and give a monitor
  // that shows nothing.
  if (kind == MonitorKind::kAuto) kind = ResolveAuto();
  switch (kind) {
    case MonitorKind::kTerminal:
      return StartTerminalMonitor(adapter, settings.Colours, settings.SignalHandlers);
    case MonitorKind::kWindow:
#ifdef LIFEBENCH_HAVE_SDL2
      return StartWindowMonitor(adapter, settings.WindowScale);
#else
      throw machine::StartupError(machine::StartupCause::kDisplay,
                                  "the window monitor is not built in (SDL2 was not found)");
#endif
    default: return std::make_unique<NoneMonitor>();
  }
}

}  // namespace

std::unique_ptr<Monitor> StartMonitor(MonitorKind kind, machine::Machine& machine,
                                      const MonitorSettings& settings) {
  std::unique_ptr<Monitor> monitor = MakeMonitor(kind, machine.Video(), settings);
  // The pointer is set before Observe, so a monitor is never registered without the machine it
  // must unregister from. If MakeMonitor throws, neither step has happened.
  monitor->machine_ = &machine;
  machine.Observe(*monitor);
  return monitor;
}

}  // namespace lifebench::host::monitor
