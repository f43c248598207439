// The terminal monitor: while a graphics mode is set, the picture is drawn on
// the controlling terminal in the alternate screen (braille cells for two
// colours, half-blocks for more; terminal_picture.h), shrunk to fit, about 30
// times a second. Keys typed there become set-1 make codes, each followed a
// little later by its break code, since a terminal reports no key releases. Text mode, the end of
// the process, a run-time error or a signal put the terminal back as it was,
// the last two when the program asked for the monitor's signal handlers.
// Ctrl-Z (SIGTSTP) then gives the terminal back and stops the process with
// the machine's clock paused; once continued in the foreground the monitor
// takes the terminal again and paints the whole picture afresh.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "lifebench/host/job_control.h"
#include "lifebench/host/monitor/monitors.h"
#include "lifebench/host/monitor/terminal_painter.h"
#include "lifebench/host/monitor/terminal_picture.h"
#include "lifebench/host/whole_frames.h"
#include "lifebench/machine/devices/key_codes.h"
#include "lifebench/machine/host_fd.h"
#include "lifebench/machine/startup_error.h"
#include "lifebench/machine/video/video_adapter.h"

namespace lifebench::host::monitor {
namespace {

using machine::AboveStandardStreams;
using machine::EncodeKey;
using machine::KeysFromTerminal;
using machine::kLeftCtrlKey;
using machine::kLeftShiftKey;
using machine::StartupCause;
using machine::StartupError;
using machine::ThrowHostFailure;
using machine::TypedKey;

constexpr auto kFramePeriod = std::chrono::milliseconds(33);
constexpr auto kReleaseDelay = std::chrono::milliseconds(120);

// What restores the terminal must be reachable from a signal handler.
int g_tty = -1;
termios g_saved{};
// The terminal as found (0), changed by the monitor (1), being put back (2).
enum TerminalState { kAsFound, kChanged, kRestoring };
std::atomic<int> g_state{kAsFound};
// Set when the process ends by a signal: the monitor leaves the terminal alone.
std::atomic<bool> g_ending{false};
// Set while job control stops the process: the monitor draws nothing.
std::atomic<bool> g_stopping{false};
// Set when the process continues (SIGCONT): after a stop the monitor could
// not see (SIGSTOP), the shell may have changed the terminal meanwhile.
std::atomic<bool> g_continued{false};
// True while the monitor's thread writes to the terminal or changes its settings.
std::atomic<bool> g_busy{false};
constexpr char kRestore[] = "\x1b[0m\x1b[?2026l\x1b[?25h\x1b[?1049l";
const int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE};
struct sigaction g_previous[sizeof kSignals / sizeof kSignals[0]];

// Waits up to `limit_ms` for `done`; nanosleep is safe in a signal handler.
template <class Done>
void WaitBriefly(int limit_ms, Done done) {
  timespec millisecond{0, 1000000};
  for (int i = 0; i < limit_ms && !done(); ++i) nanosleep(&millisecond, nullptr);
}

// Writes all of `text` to the terminal, which the monitor opens non-blocking:
// a terminal that has stopped reading (its output queue full) gets up to
// `limit_ms` to take more, then the rest is dropped. So neither a signal
// handler nor the monitor's thread can hang on it. write, poll and nanosleep
// are safe in a signal handler. False when not all of it went.
bool WriteBounded(int fd, const char* text, size_t size, int limit_ms) {
  timespec millisecond{0, 1000000};
  for (int waited = 0; size > 0;) {
    ssize_t n = write(fd, text, size);
    if (n > 0) {
      text += n;
      size -= static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN && waited < limit_ms) {
      nanosleep(&millisecond, nullptr);
      ++waited;
    } else {
      return false;
    }
  }
  return true;
}

void RestoreTerminal() {
  int changed = kChanged;
  if (!g_state.compare_exchange_strong(changed, kRestoring)) {
    // Another thread is putting it back: the process must not end before it has.
    WaitBriefly(500, [] { return g_state.load() != kRestoring; });
    return;
  }
  // A process outside the terminal's foreground group would be stopped here.
  sigset_t stop_signals, previous;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTTOU);
  pthread_sigmask(SIG_BLOCK, &stop_signals, &previous);
  const int saved_errno = errno;
  WriteBounded(g_tty, kRestore, sizeof kRestore - 1, 1500);
  // TCSANOW, not TCSAFLUSH, which would wait for the output queue to drain:
  // forever on a terminal that has stopped reading. Only the input modes
  // were changed, so the queued bytes go out the same either way.
  tcflush(g_tty, TCIFLUSH);
  tcsetattr(g_tty, TCSANOW, &g_saved);
  errno = saved_errno;
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  g_state = kAsFound;
}

// How long a handler lets the frame being laid out or written finish before
// it takes the terminal: more than a frame takes on a loaded machine, less
// than the second a terminal that has stopped reading gets to take a frame.
constexpr int kFrameFinishMs = 1000;

// The handled signals are blocked while this runs (a second one waits until
// the terminal is back); one arriving on another thread waits in
// RestoreTerminal. A frame being written is let finish first, so the
// restoring sequence never lands inside one, and none follows it.
void TakeTerminalBack() {
  g_ending = true;
  WaitBriefly(kFrameFinishMs, [] { return !g_busy.load(); });
  RestoreTerminal();
}

void OnSignal(int signal) {
  TakeTerminalBack();
  for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
    if (kSignals[i] == signal) sigaction(signal, &g_previous[i], nullptr);
  raise(signal);
}

// Ctrl-Z: the terminal goes back as it was found, the machine's clock
// pauses, and the process stops as SIGTSTP's default would stop it. When it
// continues, the clock runs on from where it paused and the monitor's next
// frame takes the terminal again (in the foreground only).
void OnStop(int) {
  const int saved_errno = errno;
  g_stopping = true;
  WaitBriefly(kFrameFinishMs, [] { return !g_busy.load(); });
  RestoreTerminal();
  job_control::StopProcess();
  g_stopping = false;
  errno = saved_errno;
}

void OnContinue(int) { g_continued = true; }

// Every signal the monitor handles, for blocking them all at once.
sigset_t HandledSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kSignals) sigaddset(&set, signal);
  sigaddset(&set, SIGTSTP);
  return set;
}

class TerminalMonitor : public Monitor {
 public:
  TerminalMonitor(machine::video::VideoAdapter& adapter, int tty, TerminalColours colours,
                  bool signal_handlers)
      : adapter_(adapter), tty_(tty), colours_(colours), signal_handlers_(signal_handlers) {
    g_tty = tty;
    g_ending = false;
    g_stopping = false;
    tcgetattr(tty_, &g_saved);
    if (signal_handlers_) InstallHandlers();
    thread_ = std::thread([this] { Run(); });
  }

  ~TerminalMonitor() override {
    Detach();
    Stop();
    RestoreTerminal();
    if (signal_handlers_) RestoreHandlers();
    close(tty_);
    g_tty = -1;
  }

  MonitorKind Kind() const override { return MonitorKind::kTerminal; }
  void SetKeySink(KeySink sink) override {
    std::lock_guard lock(sink_mutex_);
    sink_ = std::move(sink);
  }
  uint64_t FramesShown() const override { return frames_; }

  // The graphics mode is ending: its last picture is painted, so that the
  // terminal's last frame is the one the count belongs to (the frames taken
  // 30 times a second would leave it some generations behind).
  void FrameShown(const machine::video::Frame& last) override {
    std::lock_guard lock(terminal_mutex_);
    if (g_state != kChanged || g_ending || g_stopping || !InForeground()) return;
    sigset_t handled = HandledSignals(), previous;
    pthread_sigmask(SIG_BLOCK, &handled, &previous);
    Draw(last);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  }

  // The picture of the mode now set is not shown again; the terminal is
  // back before the text is written. The handled signals wait meanwhile, so
  // that a handler on this thread never waits for this very restore.
  void TextComing() override {
    std::lock_guard lock(terminal_mutex_);
    released_serial_ = adapter_.ModeSerial();
    if (g_state != kChanged) return;
    sigset_t handled = HandledSignals(), previous;
    pthread_sigmask(SIG_BLOCK, &handled, &previous);
    RestoreTerminal();
    painter_.Forget();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  }

 private:
  void Stop() override {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

  // The handled signals put the terminal back before they take their
  // course, and so does the process's exit (atexit, registered once).
  void InstallHandlers() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    action.sa_mask = HandledSignals();
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
      sigaction(kSignals[i], &action, &g_previous[i]);
    // SA_RESTART: a stop in the middle of a host call resumes the call.
    struct sigaction stop {};
    stop.sa_handler = OnStop;
    stop.sa_mask = HandledSignals();
    stop.sa_flags = SA_RESTART;
    sigaction(SIGTSTP, &stop, &previous_stop_);
    struct sigaction resume {};
    resume.sa_handler = OnContinue;
    sigemptyset(&resume.sa_mask);
    resume.sa_flags = SA_RESTART;
    sigaction(SIGCONT, &resume, &previous_continue_);
    static bool registered = false;
    if (!registered) {
      std::atexit(TakeTerminalBack);
      registered = true;
    }
  }

  void RestoreHandlers() {
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
      sigaction(kSignals[i], &g_previous[i], nullptr);
    sigaction(SIGTSTP, &previous_stop_, nullptr);
    sigaction(SIGCONT, &previous_continue_, nullptr);
  }

  void Run() {
    // Signals go to the program's own threads, never to one halfway through a frame.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    machine::video::Frame frame;
    while (!stop_) {
      auto next = std::chrono::steady_clock::now() + kFramePeriod;
      {
        std::lock_guard lock(terminal_mutex_);
        // A frame torn by every take leaves the last whole one on.
        if (std::optional<machine::video::Frame> whole = TakeWholeFrame(adapter_)) frame = *whole;
        g_busy = true;
        if (g_ending || g_stopping) {
          // A signal handler has the terminal: the process is ending or stopping.
        } else if (frame.Valid() && frame.ModeSerial != released_serial_) {
          const bool continued = g_continued.exchange(false);
          if (!InForeground()) {
            // Continued in the background: the terminal is the shell's until fg.
          } else if (g_state == kAsFound) {
            Enter();
          } else if (continued) {
            TakeTerminal();
          }
          if (g_state == kChanged && InForeground()) Draw(frame);
        } else if (g_state == kChanged) {
          RestoreTerminal();
          painter_.Forget();
        }
        g_busy = false;
      }
      ReadKeys(next);
    }
  }

  bool InForeground() const { return tcgetpgrp(tty_) == getpgrp(); }

  // Takes the terminal as it is now (the settings are read afresh: the shell
  // may have changed them while the process was stopped) and draws the
  // whole picture at the next frame.
  void Enter() {
    tcgetattr(tty_, &g_saved);
    g_state = kChanged;
    TakeTerminal();
  }

  // Raw keys, the alternate screen cleared, the cursor hidden, the picture
  // to be painted whole: on entering, and again after a stop the monitor
  // could not see, from which the shell may have given the terminal back
  // cooked and drawn over the picture.
  void TakeTerminal() {
    termios raw = g_saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    tcflush(tty_, TCIFLUSH);
    tcsetattr(tty_, TCSANOW, &raw);
    Write("\x1b[?1049h\x1b[?25l\x1b[2J");
    painter_.Forget();
  }

  // A frame the terminal would not take whole within a second is cut off;
  // the next one is then painted whole. None is begun once a signal handler
  // has the terminal (the process ends or stops): a frame that took longer
  // to lay out than the handler waits would land after the restoring bytes.
  void Write(const std::string& text) {
    if (g_ending || g_stopping) return;
    if (!WriteBounded(tty_, text.data(), text.size(), 1000)) painter_.Forget();
  }

  void Draw(const machine::video::Frame& frame) {
    winsize size{};
    if (ioctl(tty_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
      size.ws_col = 80;
      size.ws_row = 24;
    }
    CellPicture picture = LayOutPicture(frame, size.ws_col, size.ws_row, colours_);
    Write(painter_.Paint(picture, size.ws_col, size.ws_row));
    ++frames_;
  }

  // Takes the keys typed until `until`. What is waiting is taken even when a
  // slow frame has already used the time up, so keys are never starved.
  void ReadKeys(std::chrono::steady_clock::time_point until) {
    for (bool first = true;; first = false) {
      auto now = std::chrono::steady_clock::now();
      ReleaseDue(now);
      if ((now >= until && !first) || stop_) return;
      auto wait = now >= until
                      ? -1
                      : std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
      pollfd p{tty_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(wait) + 1) <= 0 || g_state != kChanged) continue;
      char bytes[64];
      ssize_t n = read(tty_, bytes, sizeof bytes);
      if (n > 0) Keys(std::string_view(bytes, static_cast<size_t>(n)));
    }
  }

  // The keys in what the terminal sent: characters and the escape sequences
  // of the cursor, editing and function keys, each with its Shift or Ctrl.
  void Keys(std::string_view input) {
    for (const TypedKey& key : KeysFromTerminal(input)) {
      std::vector<uint16_t> keys;
      if (key.Ctrl) keys.push_back(kLeftCtrlKey);
      if (key.Shift) keys.push_back(kLeftShiftKey);
      keys.push_back(key.Key);
      Press(std::move(keys));
    }
  }

  // Terminals send no key-up: a key goes down now and up a little later. The
  // same key again while it is down is the terminal repeating a held key; the
  // keyboard then repeats its make code and the key stays down until the
  // repeats stop, so a held key reads as held however long a pass takes.
  void Press(std::vector<uint16_t> keys) {
    auto release = std::chrono::steady_clock::now() + kReleaseDelay;
    for (Release& held : pending_) {
      if (held.Keys != keys) continue;
      Send(keys.back(), false);
      held.When = release;
      return;
    }
    for (uint16_t key : keys) Send(key, false);
    pending_.push_back({release, std::move(keys)});
  }

  void ReleaseDue(std::chrono::steady_clock::time_point now) {
    for (size_t i = 0; i < pending_.size();) {
      if (pending_[i].When > now) {
        ++i;
        continue;
      }
      std::vector<uint16_t> keys = std::move(pending_[i].Keys);
      pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
      // Break codes in reverse: the key, then its modifiers.
      for (size_t k = keys.size(); k-- > 0;) Send(keys[k], true);
    }
  }

  void Send(uint16_t key, bool up) {
    std::lock_guard lock(sink_mutex_);
    if (sink_)
      for (uint8_t b : EncodeKey(key, up)) sink_(b);
  }

  struct Release {
    std::chrono::steady_clock::time_point When;
    std::vector<uint16_t> Keys;  // modifiers first
  };

  machine::video::VideoAdapter& adapter_;
  int tty_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> frames_{0};
  std::mutex sink_mutex_;
  KeySink sink_;
  // Held while a frame is taken and drawn, and while TextComing gives the
  // terminal back.
  std::mutex terminal_mutex_;
  uint64_t released_serial_ = ~uint64_t{0};  // the mode whose picture TextComing ended
  std::vector<Release> pending_;
  TerminalColours colours_;
  const bool signal_handlers_;
  TerminalPainter painter_;
  struct sigaction previous_stop_ {
  }, previous_continue_{};
};

// Non-blocking: see WriteBounded. The flag belongs to this open of the
// terminal only, not to the shell's.
int OpenTerminal() {
  return AboveStandardStreams(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
}

// A terminal that says it cannot move its cursor or change colours: the
// picture would come out as a stream of escape codes.
bool DumbTerminal() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::string_view(term) == "dumb";
}

}  // namespace

bool TerminalReachable() {
  if (DumbTerminal()) return false;
  int fd = OpenTerminal();
  if (fd < 0) return false;
  close(fd);
  return true;
}

std::unique_ptr<Monitor> StartTerminalMonitor(machine::video::VideoAdapter& adapter,
                                              TerminalColours colours, bool signal_handlers) {
  int fd = OpenTerminal();
  if (fd < 0 && (errno == EMFILE || errno == ENFILE))
    ThrowHostFailure("the terminal monitor: /dev/tty");
  if (fd < 0)
    throw StartupError(StartupCause::kDisplay, "no controlling terminal for the terminal monitor");
  if (DumbTerminal()) {
    close(fd);
    throw StartupError(StartupCause::kDisplay,
                       "the terminal is a dumb one (TERM=dumb): it cannot show a picture");
  }
  if (g_tty >= 0) {
    close(fd);
    throw std::runtime_error("the terminal already has a monitor");
  }
  if (colours == TerminalColours::kAuto)
    colours = ColoursFromEnvironment(std::getenv("COLORTERM"), std::getenv("TERM"));
  return std::make_unique<TerminalMonitor>(adapter, fd, colours, signal_handlers);
}

}  // namespace lifebench::host::monitor
