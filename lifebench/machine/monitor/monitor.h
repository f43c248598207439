/// @file
/// A monitor watches the video adapter like a CRT: video memory, the DAC and
/// the mode. Monitors run beside the program and never change what it sees.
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

#include "lifebench/machine/monitor/terminal_colours.h"

namespace lifebench::machine::video {
class VideoAdapter;
}

namespace lifebench::machine::monitor {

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
};

/// Receives the set-1 scan codes of the keys pressed and released in the
/// monitor (make codes, break codes with bit 7 set, E0h prefixes).
using KeySink = std::function<void(uint8_t scan_code)>;

/// What watches one adapter; machine::Machine::Monitor() is the running one.
class Monitor {
 public:
  virtual ~Monitor() = default;
  /// Which monitor this is.
  virtual MonitorKind Kind() const = 0;
  /// Keys typed into the monitor go to `sink` from now on (on its own thread).
  virtual void SetKeySink(KeySink sink) { (void)sink; }
  /// Frames presented so far.
  virtual uint64_t FramesShown() const { return 0; }
  /// Text is about to go to the host's standard output or error. A monitor
  /// that shares the terminal with them gives it back first, at once, so that
  /// the text does not vanish with the picture; the picture comes back with
  /// the next mode set.
  virtual void TextComing() {}
};

/// Whether this build has the window monitor.
bool WindowMonitorBuilt();
/// The monitor the automatic choice takes: a window when it is built and a
/// display is reachable, else the terminal when there is one, else none.
MonitorKind ResolveAuto();

/// Starts a monitor on the adapter, showing the picture as `settings` say.
/// Throws std::runtime_error with a reason a user can act on when the kind
/// cannot be had (no terminal, no display).
std::unique_ptr<Monitor> StartMonitor(MonitorKind kind, video::VideoAdapter& adapter,
                                      const MonitorSettings& settings = {});

}  // namespace lifebench::machine::monitor
