/*
 * Models the VGA colour table and the Miscellaneous Output register as handlers on a port bus. A
 * program writes an entry number to one of the two index ports, then passes red, green and blue
 * through the data port a byte at a time. Reading and writing have separate indices but share one
 * component counter, which a write to either index port restarts at red. The mutex covers the
 * table and this position, because the monitor copies the table from its own thread.
 */
#include "lifebench/machine/video/vga_ports.h"

#include <algorithm>
#include <cmath>

#include "lifebench/machine/port_bus.h"

namespace lifebench::machine::video {
namespace {

constexpr uint16_t kMiscWrite = 0x3C2, kMiscRead = 0x3CC;
constexpr uint16_t kDacReadIndex = 0x3C7, kDacWriteIndex = 0x3C8, kDacData = 0x3C9;

}  // namespace

VgaPorts::VgaPorts(PortBus& ports) : dac_(DefaultDac()) {
  port_handles_.push_back(ports.Attach(kMiscWrite, nullptr, [this](uint8_t v) { misc_ = v; }));
  port_handles_.push_back(ports.Attach(
      kMiscRead, [this] { return misc_; }, nullptr));
  port_handles_.push_back(ports.Attach(
      kDacReadIndex,
      [this] {
        std::lock_guard lock(mutex_);
        return static_cast<uint8_t>(reading_ ? 3 : 0);
      },
      [this](uint8_t v) {
        std::lock_guard lock(mutex_);
        read_index_ = v;
        component_ = 0;
        reading_ = true;
      }));
  port_handles_.push_back(ports.Attach(
      kDacWriteIndex,
      [this] {
        std::lock_guard lock(mutex_);
        return write_index_;
      },
      [this](uint8_t v) {
        std::lock_guard lock(mutex_);
        write_index_ = v;
        component_ = 0;
        reading_ = false;
      }));
  port_handles_.push_back(ports.Attach(
      kDacData, [this] { return ReadData(); }, [this](uint8_t v) { WriteData(v); }));
}

uint8_t VgaPorts::ReadData() {
  std::lock_guard lock(mutex_);
  // The index is a byte and wraps to 0 after entry 255, so the highest subscript is 255 * 3 + 2 =
  // 767, the table's last.
  uint8_t value = dac_[read_index_ * 3u + component_];
  if (++component_ == 3) {
    component_ = 0;
    ++read_index_;
  }
  return value;
}

void VgaPorts::WriteData(uint8_t value) {
  std::lock_guard lock(mutex_);
  dac_[write_index_ * 3u + component_] = value & 0x3F;
  if (++component_ == 3) {
    component_ = 0;
    ++write_index_;
  }
}

DacTable VgaPorts::Dac() const {
  std::lock_guard lock(mutex_);
  return dac_;
}

void VgaPorts::SetDac(const DacTable& table) {
  std::lock_guard lock(mutex_);
  dac_ = table;
}

DacTable DefaultDac() {
  DacTable t{};
  auto set = [&t](int i, int r, int g, int b) {
    t[i * 3u] = static_cast<uint8_t>(r);
    t[i * 3u + 1] = static_cast<uint8_t>(g);
    t[i * 3u + 2] = static_cast<uint8_t>(b);
  };
  // The 16 text colours: intensity bit 3, red 2, green 1, blue 0; brown for 6.
  for (int i = 0; i < 16; ++i) {
    int base = (i & 8) ? 21 : 0, on = (i & 8) ? 63 : 42;
    int r = (i & 4) ? on : base, g = (i & 2) ? on : base, b = (i & 1) ? on : base;
    // Colour 6 would come out as 42, 42, 0; lowering green to 21 makes it brown. Colour 14 stays
    // yellow at 63, 63, 21.
    if (i == 6) g = 21;
    set(i, r, g, b);
  }
  for (int i = 0; i < 16; ++i) set(16 + i, i * 63 / 15, i * 63 / 15, i * 63 / 15);
  // 9 rings of 24 hues: intensity high, medium, low; saturation full, half, light.
  const int peak[3] = {63, 28, 16};
  int index = 32;
  for (int level = 0; level < 3; ++level) {
    for (int saturation = 0; saturation < 3; ++saturation) {
      int high = peak[level];
      // Integer steps: for high 63 the three saturations give low 0, 23 and 47.
      int low = high * saturation / 2 * 3 / 4;
      for (int hue = 0; hue < 24; ++hue) {
        double angle = hue / 24.0 * 6.0;
        // Full within one sixth of the circle of the channel's own hue, none past two.
        auto channel = [&](double peak_angle) {
          // Distance around a circle of 6, with 9 added to keep fmod's argument positive. Hue 23
          // has angle 5.75, so from red at 0 it gives |2.75 - 3| = 0.25, not 5.75.
          double d = std::fabs(std::fmod(angle - peak_angle + 9.0, 6.0) - 3.0);
          double w = std::clamp(2.0 - d, 0.0, 1.0);
          return static_cast<int>(std::lround(low + (high - low) * w));
        };
        set(index++, channel(0.0), channel(2.0), channel(4.0));
      }
    }
  }
  return t;
}

}  // namespace lifebench::machine::video
