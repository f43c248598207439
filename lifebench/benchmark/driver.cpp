/*
 * Runs the timed benchmark from mode selection to the printed generation count. Main sets up the
 * screen, allocates two boards of the mode's size and fills the first with random cells. Each pass
 * of its loop computes a generation from the current board into the other, swaps the two indices
 * and copies the new current board to the screen. The start-ups listed by Modules must have run
 * before Main, which relies on the keyboard, timer and random state they set up.
 */
#include "lifebench/benchmark/driver.h"

#include <string>

#include "lifebench/benchmark/life.h"
#include "lifebench/benchmark/random_cells.h"
#include "lifebench/devices/keyboard.h"
#include "lifebench/devices/timer.h"
#include "lifebench/graphics/display/graphics_module.h"
#include "lifebench/pmode/pmode_module.h"

namespace lifebench::driver {

namespace {

constexpr int32_t kTimerFrequency = 1000;
constexpr int32_t kTimedTicks = 10000;

}  // namespace

void SelectMode(uint8_t number, ModeRecord& record) {
  switch (number) {
    case 1: record = {640, 400, 0x100}; break;
    case 2: record = {640, 480, 0x101}; break;
    case 3: record = {800, 600, 0x103}; break;
    case 4: record = {1024, 768, 0x105}; break;
    case 5: record = {1280, 1024, 0x107}; break;
    default: record = {320, 200, 0x13}; break;
  }
}

void Swap(uint16_t& a, uint16_t& b) {
  uint16_t t = a;
  a = b;
  b = t;
}

std::initializer_list<rtl::RuntimeSystem::Startup> Modules() {
  // The list is static, so its backing array outlives the call; returning a braced list directly
  // would leave the caller with a dangling one.
  static constexpr std::initializer_list<rtl::RuntimeSystem::Startup> kModules = {
      pmode::Startup, graphics::Startup, devices::KeyboardStartup, life::SeedRandom,
      devices::TimerStartup};
  return kModules;
}

void Main() {
  Program->Current = 0;
  Program->Other = 1;
  SelectMode(ModeNumber, Program->ModeSpec);
  Program->Screen.Init();
  if (!Program->Screen.InitMode(Program->ModeSpec.Mode)) {
    // A display that cannot be had is a failure: it ends with status 1.
    rtl::WriteLine("Can't Init " + std::to_string(Program->ModeSpec.Mode) + ".");
    rtl::Halt(1);
  }
  Program->Screen.SetPaletteEntry(0, 0, 0, 0);
  Program->Screen.SetPaletteEntry(1, 0, 63, 63);
  Program->Screen.Clear(0);
  for (int k = 0; k < 2; ++k) {
    Program->Board[k] = rtl::New<graphics::Surface>();
    if (!Program->Board[k]->Allocate(Program->ModeSpec.Width, Program->ModeSpec.Height)) {
      // No pixel memory: back to text mode, give back what was had, and stop
      // as an exhausted heap does.
      Program->Screen.Done();
      for (int j = 0; j < k; ++j) Program->Board[j]->Done();
      rtl::RunError(rtl::runtime_error::kHeapOverflow);
    }
  }
  life::RandomFill(*Program->Board[Program->Current]);
  Program->Screen.CopySurface(*Program->Board[Program->Current]);
  devices::InstallKeyboard();
  Program->Generations = 0;
  devices::StartTimer(kTimerFrequency);
  // Zeroed just before the loop, so setting up the boards does not count against the 10,000 ticks.
  devices::ResetTickCount();
  do {
    // The count is kept to 16 bits, so 65535 is followed by 0.
    Program->Generations = static_cast<uint16_t>(Program->Generations + 1);
    life::NextGeneration(*Program->Board[Program->Current], *Program->Board[Program->Other]);
    // Exchanging the indices makes the new board current without moving a pixel.
    Swap(Program->Current, Program->Other);
    Program->Screen.CopySurface(*Program->Board[Program->Current]);
  } while (!(devices::Keyboard->KeyAvailable() ||
             devices::Timer->TickCount.load(std::memory_order_relaxed) >= kTimedTicks));
  devices::RemoveKeyboard();
  Program->Screen.Done();
  Program->Board[0]->Done();
  Program->Board[1]->Done();
  rtl::WriteLine(std::to_string(Program->Generations));
}

}  // namespace lifebench::driver
