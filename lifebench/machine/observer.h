/// @file
/// What a front-end (a monitor, a capture) hears from the machine it watches.
/// The machine shows its picture only through these calls and the adapter's
/// frames (video::VideoAdapter::Snapshot()); it knows no monitor and no file.
#pragma once

namespace lifebench::machine {

namespace video {
struct Frame;
}

/// Receives a machine's events; register it with Machine::Observe(). The
/// calls come on the thread that caused them (the program's, as a rule) and
/// must return soon.
class Observer {
 public:
  /// The display is leaving a graphics mode: `last` is the last picture it
  /// showed there.
  virtual void FrameShown(const video::Frame& last) { (void)last; }
  /// The first picture the program moved into video memory since it set
  /// the graphics mode is complete: `first` is that picture.
  virtual void FirstPicture(const video::Frame& first) { (void)first; }
  /// Text is about to go to the host's standard output or error. A front-end
  /// that shares the terminal with them gives it back first.
  virtual void TextComing() {}
  /// The machine is being destroyed: stop reading its memory now. No call
  /// follows, and the observer need not unregister.
  virtual void Stopping() {}

 protected:
  Observer() = default;
  ~Observer() = default;
};

}  // namespace lifebench::machine
