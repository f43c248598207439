// monitor_check: shows a known picture on a monitor for a while, so that a
// capture of the window or the terminal can be compared with it.
//
//   monitor_check --display=window|terminal|none [--hold-ms=N] [--screenshot=FILE]
//                 [--picture=bars|dots|sparse|life] [--colours=C] [--scale=N]
//
// The pictures, in mode 13h (scripts/compare_capture.py knows them too):
//   bars    eight bars of 40 columns, colours 1 to 8 in the upper half and 8
//           to 1 in the lower half
//   dots    black and cyan: (x, y) is cyan when (13x + 7y + xy) mod 11 is 0
//   sparse  black with the cyan pixels of kSparse, no two within 3 of each other
//   life    the benchmark's own: a random board after 50 generations
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

#include "lifebench/benchmark/life.h"
#include "lifebench/benchmark/random_cells.h"
#include "lifebench/graphics/display/graphics_module.h"
#include "lifebench/graphics/display/screen_surface.h"
#include "lifebench/host/capture/screenshot.h"
#include "lifebench/host/monitor/monitor.h"
#include "lifebench/machine/machine.h"
#include "lifebench/pmode/pmode_module.h"
#include "lifebench/rtl/runtime.h"

namespace {

constexpr uint8_t kColours[8][3] = {{63, 0, 0},  {0, 63, 0},  {0, 0, 63},   {63, 63, 0},
                                    {0, 63, 63}, {63, 0, 63}, {63, 63, 63}, {32, 16, 0}};
// Lone pixels, at the corners and edges among them.
constexpr int16_t kSparse[][2] = {{0, 0},   {319, 0},   {0, 199},   {319, 199}, {160, 100},
                                  {1, 97},  {77, 13},   {250, 181}, {303, 45},  {31, 150},
                                  {200, 2}, {118, 198}, {317, 120}, {44, 66},   {139, 141}};
int g_hold_ms = 3000;

// Sets mode 13h with black at 0, cyan at 1 and the bars' colours from 2 on,
// draws the picture, holds it and goes back to text mode.
template <class Draw>
void Show(Draw draw) {
  static lifebench::graphics::ScreenSurface screen;
  screen.Init();
  if (!screen.InitMode(0x13)) {
    lifebench::rtl::WriteLine("Can't Init 19.");
    lifebench::rtl::Halt(1);
  }
  screen.SetPaletteEntry(0, 0, 0, 0);
  screen.SetPaletteEntry(1, 0, 63, 63);
  for (int i = 0; i < 8; ++i)
    screen.SetPaletteEntry(static_cast<uint8_t>(i + 2), kColours[i][0], kColours[i][1],
                           kColours[i][2]);
  screen.Clear(0);
  draw(screen);
  std::this_thread::sleep_for(std::chrono::milliseconds(g_hold_ms));
  screen.Done();
}

void ShowBars() {
  Show([](lifebench::graphics::Surface& screen) {
    for (int bar = 0; bar < 8; ++bar)
      for (int y = 0; y < 200; ++y)
        screen.HLine(static_cast<int16_t>(bar * 40), static_cast<int16_t>(bar * 40 + 39),
                     static_cast<int16_t>(y), static_cast<uint8_t>(y < 100 ? bar + 2 : 9 - bar));
  });
}

void ShowDots() {
  Show([](lifebench::graphics::Surface& screen) {
    for (int16_t y = 0; y < 200; ++y)
      for (int16_t x = 0; x < 320; ++x)
        if ((13 * x + 7 * y + x * y) % 11 == 0) screen.PutPixel(x, y, 1);
  });
}

// The benchmark's own picture: a random board after 50 generations.
void ShowLife() {
  Show([](lifebench::graphics::Surface& screen) {
    lifebench::graphics::Surface board[2];
    for (auto& b : board)
      if (!b.Allocate(320, 200)) lifebench::rtl::Halt(1);
    lifebench::life::RandomFill(board[0]);
    for (int g = 0; g < 50; ++g) lifebench::life::NextGeneration(board[g & 1], board[1 - (g & 1)]);
    screen.CopySurface(board[0]);
    for (auto& b : board) b.Done();
  });
}

void ShowSparse() {
  Show([](lifebench::graphics::Surface& screen) {
    for (const auto& p : kSparse) screen.PutPixel(p[0], p[1], 1);
  });
}

int Usage() {
  std::fprintf(
      stderr,
      "usage: monitor_check --display=KIND [--hold-ms=N] [--screenshot=FILE]\n"
      "                     [--picture=bars|dots|sparse|life] [--colours=C] [--scale=N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  lifebench::host::monitor::MonitorKind display = lifebench::host::monitor::MonitorKind::kNone;
  lifebench::host::monitor::MonitorSettings settings;
  settings.SignalHandlers = true;  // the terminal goes back however the check ends
  std::string screenshot;
  void (*show)() = ShowBars;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--display=", 0) == 0) {
      if (!lifebench::host::monitor::ParseMonitorKind(arg.substr(10), display)) {
        std::fprintf(stderr, "monitor_check: unknown display %s\n", arg.c_str() + 10);
        return 2;
      }
    } else if (arg.rfind("--hold-ms=", 0) == 0) {
      g_hold_ms = std::atoi(arg.c_str() + 10);
    } else if (arg.rfind("--picture=", 0) == 0) {
      std::string name = arg.substr(10);
      if (name == "bars")
        show = ShowBars;
      else if (name == "dots")
        show = ShowDots;
      else if (name == "sparse")
        show = ShowSparse;
      else if (name == "life")
        show = ShowLife;
      else
        return Usage();
    } else if (arg.rfind("--colours=", 0) == 0) {
      if (!lifebench::host::monitor::ParseTerminalColours(arg.substr(10), settings.Colours))
        return Usage();
    } else if (arg.rfind("--scale=", 0) == 0) {
      settings.WindowScale = std::atoi(arg.c_str() + 8);
    } else if (arg.rfind("--screenshot=", 0) == 0) {
      screenshot = arg.substr(13);
    } else {
      return Usage();
    }
  }
  try {
    lifebench::machine::Machine pc;
    auto monitor = lifebench::host::monitor::StartMonitor(display, pc, settings);
    lifebench::host::capture::LastPicture picture(pc);
    lifebench::rtl::RuntimeSystem runtime(pc);
    int status = runtime.Run(
        {lifebench::pmode::Startup, lifebench::graphics::Startup, lifebench::life::SeedRandom},
        show);
    std::string error;
    if (!screenshot.empty() &&
        !lifebench::host::capture::WriteScreenshot(picture, screenshot, error)) {
      std::fprintf(stderr, "monitor_check: %s\n", error.c_str());
      return 1;
    }
    std::fprintf(stderr, "monitor_check: %llu frames shown\n",
                 static_cast<unsigned long long>(monitor->FramesShown()));
    return status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "monitor_check: %s\n", e.what());
    return 1;
  }
}
