/// @file
/// A monitor watches a machine's video adapter like a CRT: video memory, the
/// DAC and the mode. Monitors run beside the program and never change what it
/// sees; each observes its machine (machine/observer.h) for the text that
/// comes and for the machine's end.
///
///   none      shows nothing (tests, headless runs)
///   terminal  braille or half-block cells on the controlling terminal
///   window    a window of its own (built when SDL2 is found)
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "lifebench/host/monitor/terminal_colours.h"
#include "lifebench/machine/observer.h"

namespace lifebench::machine {
class Machine;
}

namespace lifebench::host::monitor {

/// The monitors; kAuto picks one when the machine is built (ResolveAuto()).
enum class MonitorKind { kNone, kTerminal, kWindow, kAuto };

/// "none", "terminal", "window", "auto"; false for any other name.
bool ParseMonitorKind(std::string_view name, MonitorKind& kind);
/// The name ParseMonitorKind() takes for `kind`.
const char* MonitorKindName(MonitorKind kind);

/// How the monitors show the picture.
struct MonitorSettings {
  TerminalColours Colours = TerminalColours::kAuto;  ///< terminal: kAuto asks the environment
  int WindowScale = 0;  ///< window: 0 for the largest whole scale that fits the desktop
  /// terminal: while the monitor runs, a fatal signal (SIGINT, SIGTERM,
  /// SIGSEGV...), Ctrl-Z and the process's exit put the terminal back as it
  /// was found, through handlers the monitor installs. Off unless the
  /// program asks: a library installs no handler by itself.
  bool SignalHandlers = false;
};

/// Receives the set-1 scan codes of the keys pressed and released in the
/// monitor (make codes, break codes with bit 7 set, E0h prefixes).
using KeySink = std::function<void(uint8_t scan_code)>;

/// What watches one machine's display, from StartMonitor() until it is
/// destroyed or the machine is.
class Monitor : public machine::Observer {
 public:
  virtual ~Monitor();
  /// Not copyable: the display has one watcher.
  /// @{
  Monitor(const Monitor&) = delete;
  Monitor& operator=(const Monitor&) = delete;
  /// @}
  /// Which monitor this is.
  virtual MonitorKind Kind() const = 0;
  /// Keys typed into the monitor go to `sink` from now on (on its own thread).
  virtual void SetKeySink(KeySink sink) { (void)sink; }
  /// Frames presented so far.
  virtual uint64_t FramesShown() const { return 0; }
  /// True once the monitor's display has gone away during the run (the X
  /// server ended): the monitor then pressed Escape to end the run early.
  virtual bool DisplayLost() const { return false; }
  /// Stops showing when the machine goes.
  void Stopping() final;

 protected:
  Monitor() = default;
  /// Stops the monitor's own thread; called again is harmless.
  virtual void Stop() {}
  /// Stops observing the machine: the first thing a monitor's destructor does.
  void Detach();

 private:
  friend std::unique_ptr<Monitor> StartMonitor(MonitorKind, machine::Machine&,
                                               const MonitorSettings&);
  machine::Machine* machine_ = nullptr;  // null once detached or stopped
};

/// Whether this build has the window monitor.
bool WindowMonitorBuilt();
/// True once a lost X display has left a window monitor's thread inside
/// Xlib, holding its lock, for good: the process must then end by _Exit(),
/// since the graphics libraries' finalizers that exit() runs would wait for
/// that lock.
bool DisplayHeldForGood();
/// The monitor the automatic choice takes: a window when it is built and a
/// display is reachable, else the terminal when there is one, else none.
MonitorKind ResolveAuto();

/// Starts a monitor on the machine's display, showing the picture as
/// `settings` say, and has it observe the machine. Throws std::runtime_error
/// with a reason a user can act on when the kind cannot be had (no terminal,
/// no display).
std::unique_ptr<Monitor> StartMonitor(MonitorKind kind, machine::Machine& machine,
                                      const MonitorSettings& settings = {});

}  // namespace lifebench::host::monitor
