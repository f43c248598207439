#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "lifebench/devices/keyboard.h"
#include "lifebench/devices/timer.h"
#include "lifebench/graphics/display/graphics_module.h"
#include "lifebench/graphics/display/screen_surface.h"
#include "lifebench/machine/machine.h"
#include "lifebench/pmode/pmode_module.h"
#include "lifebench/rtl/runtime.h"

namespace lifebench {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

struct MachineBoundCall {
  const char* Name;
  std::function<void()> Call;
};

// Library calls a user may well try first, each of which needs the machine.
const MachineBoundCall kMachineBoundCalls[] = {
    {"Surface::Allocate",
     [] {
       graphics::Surface s;
       s.Allocate(320, 200);
     }},
    {"ScreenSurface::InitMode",
     [] {
       graphics::ScreenSurface screen;
       screen.Init();
       screen.InitMode(0x13);
     }},
    {"rtl::New", [] { rtl::New<graphics::Surface>(); }},
    {"pmode::Startup", [] { pmode::Startup(); }},
    {"graphics::Startup", [] { graphics::Startup(); }},
    {"devices::StartTimer", [] { devices::StartTimer(1000); }},
    {"devices::InstallKeyboard", [] { devices::InstallKeyboard(); }},
};

TEST(NoMachine, EveryMachineBoundCallThrowsAnErrorNamingTheMissingMachine) {
  ASSERT_FALSE(machine::Machine::Bound());
  for (const MachineBoundCall& c : kMachineBoundCalls)
    EXPECT_THAT(c.Call, ThrowsMessage<std::logic_error>(HasSubstr("no machine"))) << c.Name;
}

// Left uncaught, as in a user's first try, the error still ends the process
// with its message on standard error rather than a crash.
TEST(NoMachineDeathTest, UncaughtTheProgramStopsWithTheMessage) {
  auto uncaught = []() noexcept { kMachineBoundCalls[0].Call(); };
  EXPECT_DEATH(uncaught(), "lifebench: no machine: this call needs a lifebench::machine::Machine");
}

}  // namespace
}  // namespace lifebench
