// monitor_check: shows a known picture on a monitor for a while, so that a
// capture of the window or the terminal can be compared with it.
//
//   monitor_check --display=window|terminal|none [--hold-ms=N] [--screenshot=FILE] [--life]
//
// The picture, in mode 13h: eight bars of 40 columns, colours 1 to 8 in the
// upper half and 8 to 1 in the lower half (the colours are listed by
// scripts/compare_capture.py).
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
#include "lifebench/machine/machine.h"
#include "lifebench/machine/monitor/monitor.h"
#include "lifebench/machine/runtime.h"
#include "lifebench/machine/video/video_adapter.h"
#include "lifebench/pmode/pmode_module.h"

namespace {

constexpr uint8_t kColours[8][3] = {{63, 0, 0},  {0, 63, 0},  {0, 0, 63},   {63, 63, 0},
                                    {0, 63, 63}, {63, 0, 63}, {63, 63, 63}, {32, 16, 0}};
int g_hold_ms = 3000;
bool g_life = false;

// The benchmark's own picture: a random board after 50 generations, black and cyan.
void ShowLife() {
  static graphics::ScreenSurface screen;
  screen.Init();
  if (!screen.InitMode(0x13)) rtl::Halt(1);
  screen.SetPaletteEntry(0, 0, 0, 0);
  screen.SetPaletteEntry(1, 0, 63, 63);
  screen.Clear(0);
  graphics::Surface board[2];
  for (auto& b : board)
    if (!b.Allocate(320, 200)) rtl::Halt(1);
  life::RandomFill(board[0]);
  for (int g = 0; g < 50; ++g) life::NextGeneration(board[g & 1], board[1 - (g & 1)]);
  screen.CopySurface(board[0]);
  std::this_thread::sleep_for(std::chrono::milliseconds(g_hold_ms));
  for (auto& b : board) b.Done();
  screen.Done();
}

void ShowPicture() {
  static graphics::ScreenSurface screen;
  screen.Init();
  if (!screen.InitMode(0x13)) {
    rtl::WriteLine("Can't Init 19.");
    rtl::Halt(1);
  }
  for (int i = 0; i < 8; ++i)
    screen.SetPaletteEntry(static_cast<uint8_t>(i + 1), kColours[i][0], kColours[i][1],
                           kColours[i][2]);
  for (int bar = 0; bar < 8; ++bar)
    for (int y = 0; y < 200; ++y)
      screen.HLine(static_cast<int16_t>(bar * 40), static_cast<int16_t>(bar * 40 + 39),
                   static_cast<int16_t>(y), static_cast<uint8_t>(y < 100 ? bar + 1 : 8 - bar));
  std::this_thread::sleep_for(std::chrono::milliseconds(g_hold_ms));
  screen.Done();
}

}  // namespace

int main(int argc, char** argv) {
  machine::MachineConfig config;
  std::string screenshot;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--display=", 0) == 0) {
      if (!machine::monitor::ParseMonitorKind(arg.substr(10), config.Video.Monitor)) {
        std::fprintf(stderr, "monitor_check: unknown display %s\n", arg.c_str() + 10);
        return 2;
      }
    } else if (arg.rfind("--hold-ms=", 0) == 0) {
      g_hold_ms = std::atoi(arg.c_str() + 10);
    } else if (arg == "--life") {
      g_life = true;
    } else if (arg.rfind("--screenshot=", 0) == 0) {
      screenshot = arg.substr(13);
    } else {
      std::fprintf(stderr,
                   "usage: monitor_check --display=KIND [--hold-ms=N] [--screenshot=FILE]\n");
      return 2;
    }
  }
  try {
    machine::Machine pc(config);
    int status = pc.Runtime().Run({pmode::Startup, graphics::Startup, life::SeedRandom},
                                  g_life ? ShowLife : ShowPicture);
    std::string error;
    if (!screenshot.empty() && !pc.Video().WriteScreenshot(screenshot, error)) {
      std::fprintf(stderr, "monitor_check: %s\n", error.c_str());
      return 1;
    }
    std::fprintf(stderr, "monitor_check: %llu frames shown\n",
                 static_cast<unsigned long long>(pc.Monitor().FramesShown()));
    return status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "monitor_check: %s\n", e.what());
    return 1;
  }
}
