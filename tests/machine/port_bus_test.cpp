/*
 * Checks that a port answers as long as the handle from Attach lives, and that moving, replacing
 * or outliving a handle does not disturb another registration.
 */
#include "lifebench/machine/port_bus.h"

#include <gtest/gtest.h>

#include <optional>

namespace lifebench {
namespace {

using machine::PortBus;

// Attaches a reader with a fixed value and no writer; the value read back tells which registration
// answered.
PortBus::Handle Answering(PortBus& bus, uint16_t port, uint8_t value) {
  return bus.Attach(
      port, [value] { return value; }, nullptr);
}

TEST(PortBus, AHandleTakesItsPortOffTheBusWhenItGoes) {
  PortBus bus;
  EXPECT_EQ(bus.In(0x60), 0xFF) << "nobody answers";
  {
    PortBus::Handle handle = Answering(bus, 0x60, 0x1E);
    EXPECT_EQ(bus.In(0x60), 0x1E);
    PortBus::Handle moved = std::move(handle);
    EXPECT_EQ(bus.In(0x60), 0x1E) << "a moved-from handle lets go of nothing";
  }
  EXPECT_EQ(bus.In(0x60), 0xFF);
}

TEST(PortBus, AnOlderHandleLeavesTheRegistrationThatReplacedIt) {
  PortBus bus;
  std::optional<PortBus::Handle> first(Answering(bus, 0x3C9, 1));
  PortBus::Handle second = Answering(bus, 0x3C9, 2);
  // The optional lets the older handle die while the newer one still holds the same port.
  first.reset();
  EXPECT_EQ(bus.In(0x3C9), 2);
  uint8_t written = 0;
  PortBus::Handle writer = bus.Attach(0x20, nullptr, [&written](uint8_t v) { written = v; });
  bus.Out(0x20, 0x20);
  EXPECT_EQ(written, 0x20);
  writer = PortBus::Handle();
  bus.Out(0x20, 0x11);
  EXPECT_EQ(written, 0x20) << "assigning over a handle lets its port go";
}

}  // namespace
}  // namespace lifebench
