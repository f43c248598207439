// The window monitor: a window of its own, on its own thread, that shows the
// picture while a graphics mode is set, at a whole scale with a 4:3 shape
// (the largest that fits the desktop, or the one asked for), nearest
// neighbour, presented at the display's refresh rate; its title names the
// mode. F11 and Alt+Enter switch between the window and the full screen,
// where the picture keeps its 4:3 shape. Other keys are taken by position
// (SDL scancodes, so any keyboard layout works) and passed on as set-1 make
// and break codes with E0h prefixes. Closing the window presses Escape.
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "lifebench/host/capture/screenshot.h"
#include "lifebench/host/monitor/monitors.h"
#include "lifebench/host/monitor/terminal_picture.h"
#include "lifebench/host/whole_frames.h"
#include "lifebench/machine/devices/key_codes.h"
#include "lifebench/machine/startup_error.h"
#include "lifebench/machine/video/video_adapter.h"

namespace lifebench::host::monitor {
namespace {

using machine::EncodeKey;
using machine::KeyForUsage;
using machine::StartupCause;
using machine::StartupError;

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// SIGINT and SIGTERM keep their usual effect (the process ends with the
// signal's status); SDL would otherwise turn them into a quit event. Only
// the displays the environment names are tried (SDL_VIDEODRIVER, when set,
// overrides this), so SDL never settles for one nobody sees.
bool InitVideo() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  std::string drivers;
  if (Set("WAYLAND_DISPLAY")) drivers = "wayland";
  if (Set("DISPLAY")) drivers += drivers.empty() ? "x11" : ",x11";
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// Set once a display has not answered: SDL is then left alone for good, its
// first start still waiting on a thread of its own.
std::atomic<bool> g_display_silent{false};

// Empty when SDL opens a display a user can see; otherwise why not. SDL is
// started on a thread that is abandoned if the display does not answer in
// time (an X server that accepts the connection but never replies), and a
// start that found only SDL's invisible offscreen or dummy display counts
// as none.
std::string ProbeDisplay() {
  constexpr auto kAnswerTime = std::chrono::seconds(3);
  if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY"))
    return "no display for the window monitor (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  if (g_display_silent) return "the display does not answer";
  // Named in the reasons below: " at DISPLAY=:0".
  std::string where;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (Set(name))
      where += std::string(where.empty() ? " at " : " or ") + name + "=" + std::getenv(name);
  auto answer = std::make_shared<std::promise<std::string>>();
  std::future<std::string> result = answer->get_future();
  std::thread([answer, where] {
    // A display refused: SDL is shut down whole (SDL_Quit also frees what
    // its start took of the session bus), since no window will follow.
    if (!InitVideo()) {
      answer->set_value("no display for the window monitor" + where + ": " + SDL_GetError());
      SDL_Quit();
      return;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver != nullptr ? driver : "";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (name.empty() || name == "offscreen" || name == "dummy") {
      answer->set_value("no display for the window monitor" + where +
                        ": none that shows a window (SDL found " +
                        (name.empty() ? std::string("none") : name) + ")");
      SDL_Quit();
    } else {
      answer->set_value({});
    }
  }).detach();
  if (result.wait_for(kAnswerTime) == std::future_status::ready) return result.get();
  g_display_silent = true;
  return "the display" + where + " does not answer (no reply in 3 s)";
}

class WindowMonitor;

// The window shows the picture at Up:Down, one of them 1.
struct WindowScale {
  int Up = 1;
  int Down = 1;
};

// How long Escape is held when the window is closed, as a hand would hold
// it: the program looks for a key down once per generation.
constexpr std::chrono::milliseconds kEscapeHeld{200};
// How often a lost display's Escape, held until the monitor stops, sends its
// make code again, as a held key repeats.
constexpr std::chrono::milliseconds kEscapeRepeat{100};

// The running window monitor, for the X I/O error handler; one at a time.
std::atomic<WindowMonitor*> g_window{nullptr};

// Xlib calls this when the connection to the X server is gone, on the thread
// that met it (the monitor's), and ends the process with exit() when it
// returns: destructors would then run while the program is still running.
// So it never returns. It marks the display lost, fails the monitor's start
// if the window was still opening, or else holds Escape down to end the run
// until the monitor stops, and keeps this thread waiting until the process
// ends (by _Exit: DisplayHeldForGood()); the monitor leaves the thread
// behind. Xlib's library is the one SDL loaded, found by name rather than
// linked.
int OnDisplayLost(void* display);

// Xlib calls this for a failed request, on the thread that made it; its own
// handler ends the process. While the monitor runs, the failure its requests
// meet is a window destroyed from outside (xdotool windowclose, a killed
// window): that ends the run as closing the window does, and later failures
// of the dead window are let pass.
int OnRequestFailed(void* display, void* error);
using RequestFailedHandler = int (*)(void*, void*);
RequestFailedHandler g_previous_request_handler = nullptr;
// Set once the window is gone: the failures of its teardown are let pass too.
std::atomic<bool> g_window_gone{false};
// Set as a thread enters OnDisplayLost, which it never leaves.
std::atomic<bool> g_display_held{false};

// Xlib as SDL loaded it, for dlsym; null when SDL is not on X (Wayland).
void* LoadedXlib() { return dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD); }

void WatchForLostDisplay() {
  using Handler = int (*)(void*);
  void* xlib = LoadedXlib();
  if (xlib == nullptr) return;
  auto set = reinterpret_cast<Handler (*)(Handler)>(dlsym(xlib, "XSetIOErrorHandler"));
  if (set != nullptr) set(OnDisplayLost);
  dlclose(xlib);
}

void WatchForFailedRequests() {
  void* xlib = LoadedXlib();
  if (xlib == nullptr) return;
  auto set = reinterpret_cast<RequestFailedHandler (*)(RequestFailedHandler)>(
      dlsym(xlib, "XSetErrorHandler"));
  if (set != nullptr) {
    RequestFailedHandler previous = set(OnRequestFailed);
    if (previous != OnRequestFailed) g_previous_request_handler = previous;
  }
  dlclose(xlib);
}

class WindowMonitor : public Monitor {
 public:
  WindowMonitor(machine::video::VideoAdapter& adapter, int scale)
      : adapter_(adapter), scale_(scale) {
    std::promise<std::string> started;
    std::future<std::string> result = started.get_future();
    thread_ = std::thread([this, &started] { Run(started); });
    std::string error = result.get();
    if (!error.empty()) {
      // A display lost during the start leaves the thread in OnDisplayLost
      // for good; the process's end takes it.
      g_window = nullptr;
      if (parked_.load(std::memory_order_acquire))
        thread_.detach();
      else
        thread_.join();
      throw StartupError(StartupCause::kDisplay, error);
    }
  }
  ~WindowMonitor() override {
    Detach();
    Stop();
  }

  bool DisplayLost() const override { return lost_; }

  // On the monitor's thread, from OnDisplayLost; never returns. While the
  // monitor starts, the start fails with the reason. Once it has started,
  // Escape is held down until the monitor stops, its make code sent again
  // every kEscapeRepeat as a held key repeats: a program that only begins to
  // listen to its keyboard after the display went still sees it.
  [[noreturn]] void LoseDisplay() {
    lost_ = true;
    if (std::promise<std::string>* start = std::exchange(starting_, nullptr)) {
      parked_.store(true, std::memory_order_release);
      start->set_value("the display went away as the window monitor started");
      for (;;) pause();
    }
    while (!stop_) {
      Key(SDL_SCANCODE_ESCAPE, false);
      std::this_thread::sleep_for(kEscapeRepeat);
    }
    Key(SDL_SCANCODE_ESCAPE, true);
    parked_.store(true, std::memory_order_release);  // the monitor may go from here on
    for (;;) pause();
  }
  // On the monitor's thread, from OnRequestFailed: Escape held once.
  void WindowGone() {
    g_window_gone = true;
    if (gone_.exchange(true)) return;
    Key(SDL_SCANCODE_ESCAPE, false);
    std::this_thread::sleep_for(kEscapeHeld);
    Key(SDL_SCANCODE_ESCAPE, true);
  }
  MonitorKind Kind() const override { return MonitorKind::kWindow; }
  void SetKeySink(KeySink sink) override {
    std::lock_guard lock(sink_mutex_);
    sink_ = std::move(sink);
  }
  uint64_t FramesShown() const override { return frames_; }

 private:
  void Stop() override {
    if (!thread_.joinable()) return;
    stop_ = true;
    // The thread ends; or, its display lost (before or during its last
    // steps), it lets Escape go and stays in OnDisplayLost for good, which
    // the process's end takes. This monitor must outlive its last key.
    while (!finished_.load(std::memory_order_acquire) && !parked_.load(std::memory_order_acquire))
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    g_window = nullptr;
    if (parked_.load(std::memory_order_acquire))
      thread_.detach();
    else
      thread_.join();
  }

  void Run(std::promise<std::string>& started) {
    if (!InitVideo()) {
      started.set_value(std::string("no display for the window monitor: ") + SDL_GetError());
      return;
    }
    // From here a lost X connection comes to OnDisplayLost, even while the
    // window opens: Xlib's own handler would end the process from this thread.
    starting_ = &started;
    g_window = this;
    WatchForLostDisplay();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_Window* window = SDL_CreateWindow("lifebench", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, 640, 480, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (renderer == nullptr) {
      std::string error = std::string("cannot open the monitor's window: ") + SDL_GetError();
      if (window) SDL_DestroyWindow(window);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      g_window = nullptr;
      starting_ = nullptr;
      started.set_value(error);
      return;
    }
    // Ours again in case SDL set handlers of its own as the window opened.
    WatchForLostDisplay();
    WatchForFailedRequests();
    starting_ = nullptr;
    started.set_value({});
    SDL_Texture* texture = nullptr;
    uint64_t serial = 0;
    WindowScale scale;
    bool shown = false;
    std::vector<uint32_t> pixels;
    machine::video::Frame frame;
    // When Escape, pressed as the window was closed, goes up; never while not.
    auto escape_up = std::chrono::steady_clock::time_point::max();
    auto next = std::chrono::steady_clock::now();
    while (!stop_) {
      SDL_Event event;
      while (SDL_PollEvent(&event)) {
        if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && IsFullScreenKey(event.key)) {
          if (event.type == SDL_KEYDOWN && !event.key.repeat) ToggleFullScreen(window);
        } else if (event.type == SDL_KEYDOWN && !event.key.repeat) {
          Key(event.key.keysym.scancode, false);
        } else if (event.type == SDL_KEYUP) {
          Key(event.key.keysym.scancode, true);
        } else if (event.type == SDL_QUIT && escape_up == decltype(escape_up)::max()) {
          Key(SDL_SCANCODE_ESCAPE, false);
          escape_up = std::chrono::steady_clock::now() + kEscapeHeld;
        }
      }
      if (std::chrono::steady_clock::now() >= escape_up) {
        Key(SDL_SCANCODE_ESCAPE, true);
        escape_up = decltype(escape_up)::max();
      }
      // A frame torn by every take leaves the last whole one on.
      if (std::optional<machine::video::Frame> whole = TakeWholeFrame(adapter_)) frame = *whole;
      double hz = frame.Mode.RefreshHz > 0 ? frame.Mode.RefreshHz : 60;
      if (!frame.Valid()) {
        if (shown) SDL_HideWindow(window);
        shown = false;
      } else {
        int w = frame.Mode.Width, h = frame.Mode.Height;
        if (!shown || frame.ModeSerial != serial) {
          serial = frame.ModeSerial;
          scale = scale_ > 0 ? WindowScale{scale_, 1} : ScaleFor(w);
          const int shown_w = (w + scale.Down - 1) / scale.Down;
          const int shown_h = (h + scale.Down - 1) / scale.Down;
          if (texture) SDL_DestroyTexture(texture);
          texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, shown_w, shown_h);
          // The picture fills a 4:3 area, letterboxed in the full screen.
          SDL_RenderSetLogicalSize(renderer, shown_w, shown_w * 3 / 4);
          SDL_SetWindowTitle(window, Title(frame.Mode, scale).c_str());
          if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
            SDL_SetWindowSize(window, shown_w * scale.Up, shown_w * 3 / 4 * scale.Up);
            SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
          }
          SDL_ShowWindow(window);
          shown = true;
        }
        if (scale.Down > 1) {
          // Larger than the desktop: shrunk as the terminal shrinks a picture.
          std::vector<uint32_t> rgb = ShrinkPicture(frame, scale.Down, w, h);
          pixels.resize(rgb.size());
          for (size_t i = 0; i < rgb.size(); ++i) pixels[i] = 0xFF000000u | rgb[i];
        } else {
          pixels.resize(size_t(w) * h);
          uint32_t colours[256];
          for (unsigned i = 0; i < 256; ++i) colours[i] = 0xFF000000u | capture::RgbOf(frame, i);
          for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = colours[frame.Pixels[i]];
        }
        SDL_UpdateTexture(texture, nullptr, pixels.data(), w * 4);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        ++frames_;
      }
      next += std::chrono::microseconds(static_cast<int64_t>(1e6 / hz));
      auto now = std::chrono::steady_clock::now();
      if (next < now) next = now;
      std::this_thread::sleep_until(next);
    }
    // A window destroyed from outside is not destroyed again: its requests
    // would fail. The process's end takes what is left.
    if (!gone_) {
      if (texture) SDL_DestroyTexture(texture);
      SDL_DestroyRenderer(renderer);
      SDL_DestroyWindow(window);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    finished_.store(true, std::memory_order_release);
  }

  // "lifebench: mode 13h, 320×200 at 2:1"; 1:2 for a picture shown at half size.
  static std::string Title(const machine::video::DisplayMode& mode, WindowScale scale) {
    char title[80];
    std::snprintf(title, sizeof title, "lifebench: mode %Xh, %u\u00d7%u at %d:%d", mode.Number,
                  mode.Width, mode.Height, scale.Up, scale.Down);
    return title;
  }

  // F11, and Enter (either one) with Alt held.
  static bool IsFullScreenKey(const SDL_KeyboardEvent& key) {
    SDL_Scancode code = key.keysym.scancode;
    return code == SDL_SCANCODE_F11 ||
           ((code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) &&
            (key.keysym.mod & KMOD_ALT) != 0);
  }

  static void ToggleFullScreen(SDL_Window* window) {
    bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }

  // The largest whole scale at which a 4:3 picture `width` pixels wide fits
  // the usable desktop, or, when it does not fit at 1:1, the smallest whole
  // fraction at which it does.
  static WindowScale ScaleFor(int width) {
    SDL_Rect bounds{0, 0, 1280, 1024};
    SDL_GetDisplayUsableBounds(0, &bounds);
    auto fits = [&](int w) { return w <= bounds.w && w * 3 / 4 <= bounds.h; };
    WindowScale scale;
    while (!fits((width + scale.Down - 1) / scale.Down) && scale.Down < width) ++scale.Down;
    if (scale.Down > 1) return scale;
    while (fits(width * (scale.Up + 1))) ++scale.Up;
    return scale;
  }

  // SDL's scancodes are the keyboard's USB usages: the physical key counts.
  void Key(SDL_Scancode scancode, bool released) {
    uint16_t code = KeyForUsage(static_cast<uint32_t>(scancode));
    if (code == 0) return;
    std::lock_guard lock(sink_mutex_);
    if (!sink_) return;
    for (uint8_t b : EncodeKey(code, released)) sink_(b);
  }

  machine::video::VideoAdapter& adapter_;
  const int scale_;  // 0: the largest that fits
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> frames_{0};
  std::atomic<bool> lost_{false};
  std::atomic<bool> gone_{false};      ///< the window was destroyed from outside
  std::atomic<bool> parked_{false};    ///< a lost display's keys all pressed
  std::atomic<bool> finished_{false};  ///< Run() has returned or is about to
  /// The start's promise while the window opens (the monitor's thread only).
  std::promise<std::string>* starting_ = nullptr;
  std::mutex sink_mutex_;
  KeySink sink_;
};

int OnDisplayLost(void*) {
  g_display_held = true;
  if (WindowMonitor* window = g_window.load()) window->LoseDisplay();
  for (;;) pause();
}

int OnRequestFailed(void* display, void* error) {
  if (WindowMonitor* window = g_window.load()) {
    window->WindowGone();
    return 0;
  }
  if (g_window_gone) return 0;
  return g_previous_request_handler != nullptr ? g_previous_request_handler(display, error) : 0;
}

}  // namespace

bool DisplayReachable() { return ProbeDisplay().empty(); }

bool WindowDisplayHeldForGood() { return g_display_held; }

std::unique_ptr<Monitor> StartWindowMonitor(machine::video::VideoAdapter& adapter, int scale) {
  if (std::string reason = ProbeDisplay(); !reason.empty())
    throw StartupError(StartupCause::kDisplay, reason);
  return std::make_unique<WindowMonitor>(adapter, scale);
}

}  // namespace lifebench::host::monitor
