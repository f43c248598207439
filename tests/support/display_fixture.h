// A machine with a chosen adapter profile, the protected-mode services and the
// graphics module started, and helpers to look at video memory.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "lifebench/graphics/display/screen_surface.h"
#include "lifebench/machine/machine.h"
#include "lifebench/machine/video/video_adapter.h"
#include "lifebench/rtl/runtime.h"

namespace lifebench::testing_support {

machine::MachineConfig ConfigWithProfile(const std::string& profile_name);

class DisplayTest : public ::testing::Test {
 protected:
  // Builds the machine; tests that want another profile call it again first thing.
  void Build(const machine::MachineConfig& config);
  void Build(const std::string& profile_name) { Build(ConfigWithProfile(profile_name)); }
  void SetUp() override { Build("vbe2"); }
  void TearDown() override;

  machine::Machine& Pc() { return *pc_; }
  rtl::RuntimeSystem& Runtime() { return *runtime_; }
  // Byte `offset` of video memory.
  uint8_t Vram(uint32_t offset) { return pc_->Video().Memory().Host()[offset]; }
  uint8_t* VramHost() { return pc_->Video().Memory().Host(); }

 private:
  void Finish();
  std::optional<machine::Machine> pc_;
  std::optional<rtl::RuntimeSystem> runtime_;
};

// Counts the calls of a screen's window routine and the positions it was
// given, passing each call on to the routine it replaced.
class WindowCallLog {
 public:
  explicit WindowCallLog(graphics::ScreenSurface& screen);
  ~WindowCallLog();
  struct Call {
    uint16_t Window, Position, AX;
  };
  const std::vector<Call>& Calls() const;
  void Clear();
};

}  // namespace lifebench::testing_support
