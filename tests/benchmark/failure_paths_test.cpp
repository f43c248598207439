// Every way the benchmark can fail, run from start to end on a machine with
// the fault injected: what it writes to standard output and standard error,
// its exit status, whether the display is back in text mode, and what it
// leaves allocated on the machine. One table per kind of failure. (A run
// that does not fail ends at once: a key comes as soon as the program's
// keyboard handler is in.)
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "lifebench/benchmark/driver.h"
#include "lifebench/machine/machine.h"
#include "lifebench/machine/video/video_adapter.h"
#include "support/display_fixture.h"
#include "support/machine_fixture.h"

namespace lifebench {
namespace {

using machine::FaultSwitch;
using machine::Machine;
using ::testing::MatchesRegex;

const char kCount[] = "[1-9][0-9]*\r\n";
const char kHeapStop[] = "Runtime error 203 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n";
const char kNoMode13h[] = "Can't Init 19\\.\r\n";

struct FailureCase {
  const char* Name;
  std::function<void(Machine&)> Inject;
  int Status;
  const char* Stdout;  // a regular expression for the whole of it
  bool GraphicsAfter;  // the display left in a graphics mode
  int BlocksAfter;     // global and conventional-memory blocks left at the end
  uint8_t ModeNumber = 0;
  const char* Profile = "vbe2";
  uint32_t VideoMemory = 8u << 20;
};

struct Outcome {
  int Status = 0;
  std::string Stdout, Stderr;
  bool Graphics = false;
  int Blocks = 0;
  uint64_t WindowMoves = 0;
  bool Linear = false;
};

Outcome RunInjected(const FailureCase& c, int stdout_fd = testing_support::kCapturedStdout) {
  testing_support::CapturedFile out, err;
  machine::MachineConfig config = testing_support::ConfigWithProfile(c.Profile);
  config.Video.MemoryBytes = c.VideoMemory;
  config.StdoutFd = stdout_fd == testing_support::kCapturedStdout ? out.Fd() : stdout_fd;
  config.StderrFd = err.Fd();
  Machine pc(config);
  rtl::RuntimeSystem runtime(pc);
  pc.Interrupts().UseManualClock();
  if (c.Inject) c.Inject(pc);
  driver::ModeNumber = c.ModeNumber;
  std::atomic<bool> done{false};
  const machine::FarPointer bios_keyboard = pc.Vector(0x09);
  std::thread key([&] {
    while (!done && pc.Vector(0x09) == bios_keyboard) std::this_thread::yield();
    if (!done) pc.Interrupts().KeyDown(0x39);
  });
  Outcome o;
  o.Status = runtime.Run(driver::Modules(), driver::Main);
  done = true;
  key.join();
  driver::ModeNumber = 0;
  o.Stdout = out.Contents();
  o.Stderr = err.Contents();
  o.Graphics = pc.Video().Mode().Graphics;
  o.Blocks = pc.Kernel().LiveBlocks() + pc.Kernel().LiveDosBlocks();
  o.WindowMoves = pc.Video().WindowMoves();
  o.Linear = driver::Program->Screen.LinearBuffer;
  return o;
}

void Expect(const FailureCase& c, const Outcome& o) {
  SCOPED_TRACE(c.Name);
  EXPECT_EQ(o.Status, c.Status);
  EXPECT_THAT(o.Stdout, MatchesRegex(c.Stdout));
  EXPECT_EQ(o.Stderr, "");
  EXPECT_EQ(o.Graphics, c.GraphicsAfter);
  EXPECT_EQ(o.Blocks, c.BlocksAfter);
}

template <class Switch>
std::function<void(Machine&)> Fail(Switch machine::Faults::*fault, FaultSwitch how) {
  return [fault, how](Machine& pc) { pc.Faults().*fault = how; };
}

TEST(FailurePaths, TheHeapRefusingATableOrARecordStopsWith203) {
  // The heap gives EdgeTable first, then the two boards' records. A refused
  // record leaves the display in its graphics mode and nothing undone: the
  // screen's two buffers, and board 0's block for board 1's record.
  const FailureCase cases[] = {
      {"EdgeTable", Fail(&machine::Faults::Heap, FaultSwitch::Once(0)), 203, kHeapStop, false, 0},
      {"Board0Record", Fail(&machine::Faults::Heap, FaultSwitch::Once(1)), 203, kHeapStop, true, 2},
      {"Board1Record", Fail(&machine::Faults::Heap, FaultSwitch::Once(2)), 203, kHeapStop, true, 3},
  };
  for (const FailureCase& c : cases) Expect(c, RunInjected(c));
}

TEST(FailurePaths, NoPixelMemoryForABoardStopsWith203InTextMode) {
  // The driver gives back what it had and takes the heap-overflow stop.
  const FailureCase cases[] = {
      {"Board0BlockRefused", Fail(&machine::Faults::GlobalAlloc, FaultSwitch::Once(0)), 203,
       kHeapStop, false, 0},
      {"Board1BlockRefused", Fail(&machine::Faults::GlobalAlloc, FaultSwitch::Once(1)), 203,
       kHeapStop, false, 0},
      {"TilesNotBackToBack", Fail(&machine::Faults::ScatteredTiles, FaultSwitch::Always()), 203,
       kHeapStop, false, 0, 2},
      {"BlockAtANonzeroOffset", Fail(&machine::Faults::BlockOffset, FaultSwitch::Once(1)), 203,
       kHeapStop, false, 0},
  };
  for (const FailureCase& c : cases) Expect(c, RunInjected(c));
}

TEST(FailurePaths, DescriptorsRefusedOrUnreadable) {
  // The first descriptor is LowMemSelector's, which nothing uses; a board's
  // block needs one (or five, for 640 x 480) and a readable, writable one
  // to widen. In mode 13h the screen needs none of its own.
  const FailureCase cases[] = {
      {"LowMemSelectorRefused", Fail(&machine::Faults::DescriptorAlloc, FaultSwitch::Once(0)), 0,
       kCount, false, 0},
      {"BoardSelectorRefused", Fail(&machine::Faults::DescriptorAlloc, FaultSwitch::Once(1)), 203,
       kHeapStop, false, 0},
      {"NoneAtAll", Fail(&machine::Faults::DescriptorAlloc, FaultSwitch::Always()), 203, kHeapStop,
       false, 0},
      {"Unreadable", Fail(&machine::Faults::DescriptorRead, FaultSwitch::Always()), 203, kHeapStop,
       false, 0},
      {"Unwritable", Fail(&machine::Faults::DescriptorWrite, FaultSwitch::Always()), 203, kHeapStop,
       false, 0},
      {"LargeBoardUnreadable", Fail(&machine::Faults::DescriptorRead, FaultSwitch::Once(4)), 203,
       kHeapStop, false, 0, 2},
      {"NoSelectorForTheWindow", Fail(&machine::Faults::SegmentToDescriptor, FaultSwitch::Always()),
       216, "Runtime error 216 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n", true, 2},
  };
  for (const FailureCase& c : cases) Expect(c, RunInjected(c));
}

TEST(FailurePaths, NoConventionalMemoryOrSelectorForTheScreen) {
  // The screen cannot query the adapter: the display cannot be had. What
  // Init got stays (the program ends at once).
  const FailureCase cases[] = {
      {"ModeInfoBuffer", Fail(&machine::Faults::GlobalDOSAlloc, FaultSwitch::Once(0)), 1,
       kNoMode13h, false, 1},
      {"ControllerInfoBuffer", Fail(&machine::Faults::GlobalDOSAlloc, FaultSwitch::Once(1)), 1,
       kNoMode13h, false, 1},
      {"CodeSelector", Fail(&machine::Faults::AllocSelector, FaultSwitch::Once(0)), 1, kNoMode13h,
       false, 2},
  };
  for (const FailureCase& c : cases) Expect(c, RunInjected(c));
}

TEST(FailurePaths, NoLinearFrameBufferFallsBackToTheWindow) {
  // 640 x 480 on an adapter with a linear frame buffer: without its mapping
  // or its selector the screen draws through the banked window, and the run
  // completes.
  const FailureCase cases[] = {
      {"MappingRefused", Fail(&machine::Faults::MapPhysical, FaultSwitch::Always()), 0, kCount,
       false, 0, 2},
      {"SelectorRefused", Fail(&machine::Faults::DescriptorAlloc, FaultSwitch::Once(1)), 0, kCount,
       false, 0, 2},
  };
  for (const FailureCase& c : cases) {
    Outcome o = RunInjected(c);
    Expect(c, o);
    EXPECT_FALSE(o.Linear) << c.Name;
    EXPECT_GT(o.WindowMoves, 0u) << c.Name << ": the window moved";
  }
  FailureCase linear{"Linear", nullptr, 0, kCount, false, 0, 2};
  Outcome o = RunInjected(linear);
  EXPECT_TRUE(o.Linear);
  EXPECT_EQ(o.WindowMoves, 0u);
}

TEST(FailurePaths, NoDisplayModeSaysSoAndEndsWithStatus1) {
  const FailureCase cases[] = {
      {"NoVbe", nullptr, 1, kNoMode13h, false, 2, 0, "no-vbe"},
      {"ModeNotSupported", nullptr, 1, "Can't Init 263\\.\r\n", false, 2, 5, "vbe2", 1u << 20},
  };
  for (const FailureCase& c : cases) Expect(c, RunInjected(c));
}

TEST(FailurePaths, StandardOutputClosedOrFullStopsWithTheIoError) {
  struct OutputCase {
    const char* Name;
    const char* Target;  // nullptr: closed
    int Status;
  };
  for (OutputCase c : {OutputCase{"Closed", nullptr, 6}, OutputCase{"Full", "/dev/full", 101}}) {
    SCOPED_TRACE(c.Name);
    int fd = c.Target != nullptr ? open(c.Target, O_WRONLY | O_CLOEXEC) : -1;
    FailureCase run{c.Name, nullptr, c.Status, "", false, 0};
    Outcome o = RunInjected(run, fd);
    if (fd >= 0) close(fd);
    EXPECT_EQ(o.Status, c.Status);
    EXPECT_THAT(o.Stderr,
                MatchesRegex("Runtime error " + std::to_string(1000 + c.Status).substr(1) +
                             " at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n"));
    EXPECT_FALSE(o.Graphics) << "the display was back in text mode before the count";
    EXPECT_EQ(o.Blocks, 0);
  }
}

}  // namespace
}  // namespace lifebench
