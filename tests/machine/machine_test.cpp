/*
 * Checks what library calls do while no machine is bound, and what observers hear while a program
 * runs on one. A table of calls serves both the test that catches the error and the death test
 * that lets it escape. The observer test runs a small graphics program and examines the recorded
 * events once it has ended.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "lifebench/devices/keyboard.h"
#include "lifebench/devices/timer.h"
#include "lifebench/graphics/display/graphics_module.h"
#include "lifebench/graphics/display/screen_surface.h"
#include "lifebench/machine/machine.h"
#include "lifebench/machine/video/video_adapter.h"
#include "lifebench/pmode/pmode_module.h"
#include "lifebench/rtl/runtime.h"
#include "support/machine_fixture.h"

namespace lifebench {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

// Pairs a call with the name printed on failure, so the loop tells which entry went wrong.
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
  // The table means something only with no machine bound, so one left over from elsewhere stops
  // the test here.
  ASSERT_FALSE(machine::Machine::Bound());
  for (const MachineBoundCall& c : kMachineBoundCalls)
    EXPECT_THAT(c.Call, ThrowsMessage<std::logic_error>(HasSubstr("no machine"))) << c.Name;
}

// Left uncaught, as in a user's first try, the error still ends the process
// with its message on standard error rather than a crash.
TEST(NoMachineDeathTest, UncaughtTheProgramStopsWithTheMessage) {
  // An exception leaving a noexcept function calls std::terminate, which is the death the test
  // waits for; without noexcept the exception would reach gtest instead.
  auto uncaught = []() noexcept { kMachineBoundCalls[0].Call(); };
  EXPECT_DEATH(uncaught(), "lifebench: no machine: this call needs a lifebench::machine::Machine");
}

// What a machine tells its observers, in order.
struct EventLog : machine::Observer {
  std::vector<std::string> Events;
  machine::video::Frame Last;
  void FrameShown(const machine::video::Frame& last) override {
    Events.push_back("frame");
    Last = last;
  }
  void TextComing() override { Events.push_back("text"); }
  void Stopping() override { Events.push_back("stopping"); }
};

TEST(MachineObservers, HearEachPictureEndTheTextComingAndTheMachinesEnd) {
  EventLog log, removed;
  auto result = testing_support::RunProgram(
      {pmode::Startup, graphics::Startup},
      [] {
        graphics::ScreenSurface screen;
        screen.Init();
        // A failed mode set gives status 1, so the status check below stops the test before the
        // events are compared.
        if (!screen.InitMode(0x13)) rtl::Halt(1);
        screen.PutPixel(3, 4, 7);
        screen.Done();
        rtl::WriteLine("done");
      },
      [&](machine::Machine& pc) {
        pc.Observe(log);
        pc.Observe(removed);
        // Registered and taken off again within the same callback, so this log must stay empty.
        pc.Unobserve(removed);
      });
  ASSERT_EQ(result.Status, 0);
  EXPECT_THAT(log.Events, ElementsAre("frame", "text", "stopping"));
  ASSERT_TRUE(log.Last.Valid());
  // Rows are 320 bytes wide, so pixel (3, 4) is at index 4 * 320 + 3 = 1283.
  EXPECT_EQ(log.Last.Pixels[4 * 320 + 3], 7) << "the picture as it was left";
  EXPECT_TRUE(removed.Events.empty());
}

}  // namespace
}  // namespace lifebench
