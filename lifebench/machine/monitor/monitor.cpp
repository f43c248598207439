/*
 * Maps monitor names to kinds and starts the monitor asked for on a video adapter. The automatic
 * choice is settled by probing the host before dispatch, so the switch that starts monitors meets
 * concrete kinds only.
 */
#include "lifebench/machine/monitor/monitor.h"

#include "lifebench/machine/monitor/monitors.h"
#include "lifebench/machine/startup_error.h"

namespace lifebench::machine::monitor {
namespace {

class NoneMonitor : public Monitor {
 public:
  MonitorKind Kind() const override { return MonitorKind::kNone; }
};

}  // namespace

bool ParseMonitorKind(std::string_view name, MonitorKind& kind) {
  for (MonitorKind k :
       {MonitorKind::kNone, MonitorKind::kTerminal, MonitorKind::kWindow, MonitorKind::kAuto}) {
    // Compares against MonitorKindName(), so both directions share one spelling. On no match
    // `kind` keeps its old value.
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

MonitorKind ResolveAuto() {
  // Without SDL2 the first test is false, so the automatic choice cannot reach the throw in
  // StartMonitor(); only an explicit request for a window can.
  if (WindowMonitorBuilt() && DisplayReachable()) return MonitorKind::kWindow;
  if (TerminalReachable()) return MonitorKind::kTerminal;
  return MonitorKind::kNone;
}

std::unique_ptr<Monitor> StartMonitor(MonitorKind kind, video::VideoAdapter& adapter,
                                      const MonitorSettings& settings) {
  if (kind == MonitorKind::kAuto) kind = ResolveAuto();
  switch (kind) {
    case MonitorKind::kTerminal: return StartTerminalMonitor(adapter, settings.Colours);
    case MonitorKind::kWindow:
#ifdef LIFEBENCH_HAVE_SDL2
      return StartWindowMonitor(adapter, settings.WindowScale);
#else
      throw StartupError(StartupCause::kDisplay,
                         "the window monitor is not built in (SDL2 was not found)");
#endif
    // Only kNone is left here, since ResolveAuto() never returns kAuto.
    default: return std::make_unique<NoneMonitor>();
  }
}

}  // namespace lifebench::machine::monitor
