/*
 * Runs small programs under the run-time system and checks how they end: exit status, output text
 * and the order of their exit procedures. RunProgram starts the listed modules, runs the body and
 * returns the status with the captured output. The tests on MachineTest use the fixture's own
 * machine and runtime instead. Two small modules, kept in the globals and functions below, record
 * when their exit procedures run.
 */
#include "lifebench/rtl/runtime.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "lifebench/graphics/display/graphics_module.h"
#include "lifebench/graphics/draw/edge_table.h"
#include "lifebench/graphics/surface/surface.h"
#include "lifebench/machine/access/cpu.h"
#include "lifebench/pmode/dpmi_host.h"
#include "lifebench/pmode/flat_memory.h"
#include "lifebench/pmode/pmode_module.h"
#include "support/machine_fixture.h"

namespace lifebench {
namespace {

using ::testing::ElementsAre;
using ::testing::MatchesRegex;
using testing_support::MachineTest;
using testing_support::RunProgram;

// Shared with the exit procedures, which are plain functions and can capture nothing. The log
// outlives a test, so it has to be cleared before modules are started again.
std::vector<int> g_exits;
machine::FarPointer g_saved_first, g_saved_second;
uint16_t g_block = 0;

// Putting the saved pointer back is what leads the runtime to the procedure registered before this
// one.
void FirstExit(machine::Registers&) {
  rtl::SetExitProc(g_saved_first);
  g_exits.push_back(1);
}
void SecondExit(machine::Registers&) {
  rtl::SetExitProc(g_saved_second);
  g_exits.push_back(2);
}
// The old pointer must be saved before the new one is set; the other way round the module would
// save its own procedure and the chain would lead back to itself.
void FirstModule() {
  g_saved_first = rtl::GetExitProc();
  rtl::SetExitProc(machine::Machine::Current().ProgramCode(&FirstExit));
}
void SecondModule() {
  g_saved_second = rtl::GetExitProc();
  rtl::SetExitProc(machine::Machine::Current().ProgramCode(&SecondExit));
}

// Holds no machine of its own; each test gets one from RunProgram.
class RunTimeSystem : public ::testing::Test {
 protected:
  void SetUp() override { g_exits.clear(); }
};

TEST_F(RunTimeSystem, AccessPastTheLimitIsError216AfterTheExitProcedures) {
  auto result = RunProgram({pmode::Startup, FirstModule, SecondModule}, [] {
    pmode::AllocFlat(g_block, 16);
    // The block has offsets 0 to 15, so 16 is the first one past the limit.
    machine::cpu::Write8(g_block, 16, 0xAA);
    rtl::WriteLine("not reached");
  });
  EXPECT_EQ(result.Status, 216);
  EXPECT_THAT(result.Stdout, MatchesRegex("Runtime error 216 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n"));
  EXPECT_NE(result.Stdout, "Runtime error 216 at 0000:0000.\r\n") << "a usable location";
  EXPECT_THAT(g_exits, ElementsAre(2, 1)) << "reverse order of registration";
  EXPECT_EQ(result.Stderr, "");
}

// Outside RunProgram the fault arrives as a C++ exception instead of ending in error 216, so
// memory can be examined afterwards.
TEST_F(MachineTest, FaultingWriteLeavesHostMemoryAlone) {
  uint16_t block = 0;
  pmode::AllocFlat(block, 16);
  uint32_t base = pc.Kernel().GetSelectorBase(block);
  EXPECT_THROW(machine::cpu::Write8(block, 16, 0xAA), machine::ProtectionFault);
  EXPECT_EQ(*pc.Memory().Host(base + 16), 0);
}

TEST_F(RunTimeSystem, ExitProceduresPutTheChainBack) {
  auto result = RunProgram({pmode::Startup, FirstModule}, [] {
    EXPECT_NE(pmode::Services->LowMemSelector, 0);
    rtl::WriteLine("12");
  });
  EXPECT_EQ(result.Status, 0);
  EXPECT_EQ(result.Stdout, "12\r\n");
  EXPECT_THAT(g_exits, ElementsAre(1));
  EXPECT_EQ(pmode::Services->LowMemSelector, 0) << "freed by the exit procedure";
}

// A harness that starts modules itself ends them the same way.
TEST_F(MachineTest, RunExitProceduresCallsTheChainInReverseOrder) {
  // MachineTest does not clear the log as RunTimeSystem does.
  g_exits.clear();
  FirstModule();
  SecondModule();
  runtime.RunExitProcedures();
  EXPECT_THAT(g_exits, ElementsAre(2, 1));
  EXPECT_TRUE(runtime.ExitProc.IsNil());
}

TEST_F(RunTimeSystem, HaltEndsWithItsStatusAndNoMessage) {
  auto result = RunProgram({FirstModule}, [] { rtl::Halt(3); });
  EXPECT_EQ(result.Status, 3);
  EXPECT_EQ(result.Stdout, "");
  EXPECT_THAT(g_exits, ElementsAre(1));
}

TEST_F(RunTimeSystem, ExhaustedHeapIsError203) {
  auto result = RunProgram(
      {}, [] { rtl::New<graphics::Surface>(); },
      [](machine::Machine& m) { m.Faults().Heap = machine::FaultSwitch::Always(); });
  EXPECT_EQ(result.Status, 203);
  EXPECT_THAT(result.Stdout, MatchesRegex("Runtime error 203 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n"));
}

// The graphics module hooks its exit procedure before it asks for EdgeTable;
// when the heap refuses the table, that exit procedure gives back nil.
TEST_F(RunTimeSystem, ARefusedEdgeTableIsError203AndItsExitProcedureRuns) {
  auto result = RunProgram(
      {pmode::Startup, graphics::Startup}, [] {},
      [](machine::Machine& m) { m.Faults().Heap = machine::FaultSwitch::Always(); });
  EXPECT_EQ(result.Status, 203);
  EXPECT_THAT(result.Stdout, MatchesRegex("Runtime error 203 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n"));
  EXPECT_EQ(graphics::Graphics->EdgeTable, nullptr);
}

TEST_F(RunTimeSystem, FreeMemOfNilDoesNothing) {
  auto result = RunProgram({}, [] { rtl::FreeMem(nullptr); });
  EXPECT_EQ(result.Status, 0);
}

TEST_F(RunTimeSystem, HeapBudgetCountsLiveObjects) {
  auto result = RunProgram({}, [] {
    auto& runtime = rtl::RuntimeSystem::Current();
    auto* s = rtl::New<graphics::Surface>();
    // The match is exact, so the count may include no bookkeeping bytes.
    EXPECT_EQ(runtime.HeapInUse(), sizeof(graphics::Surface));
    rtl::Dispose(s);
    EXPECT_EQ(runtime.HeapInUse(), 0u);
  });
  EXPECT_EQ(result.Status, 0);
}

TEST_F(RunTimeSystem, OutputErrorsStopWithTheirNumberOnStandardError) {
  struct Case {
    const char* Target;
    int Status;
  };
  // /dev/full can be opened but fails each write for lack of space, which gives error 101. The
  // null target passes descriptor -1, which is no open file, and gives error 6.
  for (Case c : {Case{"/dev/full", 101}, Case{nullptr, 6}}) {
    int fd = c.Target ? open(c.Target, O_WRONLY) : -1;
    auto result = RunProgram(
        {}, [] { rtl::WriteLine("1234"); }, {}, fd);
    if (fd >= 0) close(fd);
    EXPECT_EQ(result.Status, c.Status);
    EXPECT_THAT(result.Stderr,
                MatchesRegex("Runtime error [0-9]{3} at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n"));
    // Adding 1000 and dropping the first digit pads to three digits: 6 becomes 1006 and then 006.
    // The 17 characters are the 14 of the text and these three.
    EXPECT_EQ(result.Stderr.substr(0, 17),
              "Runtime error " + std::to_string(1000 + c.Status).substr(1));
  }
}

// DOS function 2Ch returns hour and minute in CH and CL, seconds and hundredths in DH and DL. So
// 13:45 is 0x0D2D, and 7 seconds with 99 hundredths is 0x0763.
TEST_F(MachineTest, DosTimeOfDayComesFromTheClock) {
  pc.Clock().Fix({13, 45, 7, 99});
  machine::Registers r;
  r.AX = 0x2C00;
  pmode::Dos(r);
  EXPECT_EQ(r.CX, 0x0D2D);
  EXPECT_EQ(r.DX, 0x0763);
}

// Function 25h sets the vector numbered in AL from DS:DX, and 35h returns it in ES:BX. With AL at
// 8, both calls and Vector(8) concern the same entry.
TEST_F(MachineTest, DosVectorsRoundTrip) {
  machine::FarPointer handler = pc.ProgramCode([](machine::Registers&) {});
  machine::Registers set;
  set.AX = 0x2508;
  set.DS = handler.Selector;
  set.DX = handler.Offset;
  pmode::Dos(set);
  machine::Registers get;
  get.AX = 0x3508;
  pmode::Dos(get);
  EXPECT_EQ(get.ES, handler.Selector);
  EXPECT_EQ(get.BX, handler.Offset);
  EXPECT_EQ(pc.Vector(8), handler);
}

}  // namespace
}  // namespace lifebench
