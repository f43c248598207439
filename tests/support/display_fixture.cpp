/*
 * Builds and ends the machine behind the display tests, and puts a logging routine in front of a
 * screen's window routine. The log's state is global because that routine is a plain function, so
 * only one WindowCallLog may live at a time: a second would save the logger itself as the routine
 * to forward to.
 */
#include "support/display_fixture.h"

#include <vector>

#include "lifebench/graphics/display/graphics_module.h"
#include "lifebench/pmode/pmode_module.h"

namespace lifebench::testing_support {
namespace {

machine::FarPointer g_forward;
std::vector<WindowCallLog::Call> g_calls;
graphics::ScreenSurface* g_screen = nullptr;

void LoggingWindow(machine::Registers& r) {
  // Recorded before the call is passed on, because the routine gets the same registers by
  // reference and may change them.
  g_calls.push_back({static_cast<uint16_t>(r.BX & 0xFF), r.DX, r.AX});
  machine::Machine::Current().CallFar(g_forward, r);
}

}  // namespace

machine::MachineConfig ConfigWithProfile(const std::string& profile_name) {
  machine::MachineConfig config;
  const machine::video::AdapterProfile* profile = machine::video::FindAdapterProfile(profile_name);
  if (profile == nullptr) throw std::invalid_argument("no adapter profile " + profile_name);
  config.Video.Profile = *profile;
  return config;
}

void DisplayTest::Build(const machine::MachineConfig& config) {
  if (pc_) Finish();
  pc_.emplace(config);
  runtime_.emplace(*pc_);
  pmode::Startup();
  graphics::Startup();
}

// The exit procedures need both objects alive, and the runtime was built on the machine, so it
// goes first.
void DisplayTest::Finish() {
  runtime_->RunExitProcedures();
  runtime_.reset();
  pc_.reset();
}

void DisplayTest::TearDown() { Finish(); }

WindowCallLog::WindowCallLog(graphics::ScreenSurface& screen) {
  g_screen = &screen;
  g_forward = screen.WindowFunction;
  g_calls.clear();
  screen.WindowFunction = machine::Machine::Current().ProgramCode(&LoggingWindow);
}

WindowCallLog::~WindowCallLog() {
  if (g_screen != nullptr) g_screen->WindowFunction = g_forward;
  g_screen = nullptr;
}

const std::vector<WindowCallLog::Call>& WindowCallLog::Calls() const { return g_calls; }
void WindowCallLog::Clear() { g_calls.clear(); }

}  // namespace lifebench::testing_support
