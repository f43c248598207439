#include "lifebench/rtl/runtime.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "lifebench/machine/access/cpu.h"
#include "lifebench/machine/machine.h"
#include "lifebench/rtl/module_data.h"

namespace lifebench::rtl {
namespace {

using machine::FarPointer;
using machine::Registers;

// The run-time system the program's calls reach. Like the machine's own
// binding (cpu::g_processor) it is one for the whole process: two machines
// with a program each cannot run at once.
RuntimeSystem* g_bound = nullptr;

constexpr uint32_t kStaticEnd = 0x4000;
constexpr uint16_t kInterruptStackTop = 0x7FF0;
constexpr uint16_t kInterruptStackEnd = 0x4000;
constexpr uint16_t kMainStackTop = 0xFFF0;
constexpr uint16_t kMainStackEnd = 0x8000;
constexpr uint16_t kOutputChunk = 256;
constexpr int kStackOverflow = 202;

}  // namespace

RuntimeSystem::RuntimeSystem(machine::Machine& machine, std::size_t heap_bytes)
    : machine_(machine),
      heap_bytes_(heap_bytes),
      main_stack_{kMainStackTop, kMainStackEnd},
      interrupt_stack_{kInterruptStackTop, kInterruptStackEnd} {
  if (g_bound != nullptr) throw std::logic_error("a run-time system is already bound");
  g_bound = this;
  ModuleImage::LoadAll();
}

RuntimeSystem::~RuntimeSystem() {
  for (void* block : heap_) std::free(block);
  g_bound = nullptr;
}

// Every program call that needs the run-time looks it up here, so a call made
// before there is one stops with this message instead of a crash.
RuntimeSystem& RuntimeSystem::Current() {
  if (g_bound == nullptr) [[unlikely]] {
    machine::Machine::Current();  // names the machine when that is what is missing
    throw std::logic_error(
        "lifebench: no run-time system: this call needs a lifebench::rtl::RuntimeSystem over "
        "the machine, made before it and alive while it runs");
  }
  return *g_bound;
}

int RuntimeSystem::Run(std::initializer_list<Startup> modules,
                       const std::function<void()>& main_body) {
  ExitProc = {};
  last_error_ = 0;
  int status = 0;
  const void* where = nullptr;
  // Runs a piece of the program and settles how it stopped: a halt gives its
  // status, an error its number and place.
  auto settle = [&](auto&& piece) {
    try {
      piece();
    } catch (const ProgramHalt& halt) {
      status = halt.Status;
    } catch (const RuntimeError& error) {
      status = last_error_ = error.Number;
      where = error.Where;
    } catch (const machine::ProtectionFault& fault) {
      status = last_error_ = runtime_error::kProtectionFault;
      where = fault.Where;
    }
  };
  // A stop that an interrupt handler raised and the main flow has not met yet.
  auto take_carried_stop = [&] {
    if (last_error_ == 0) settle([&] { machine_.Interrupts().RaiseCarriedStop(); });
  };
  // The program is loaded afresh: no handler of an earlier run may still
  // touch its variables meanwhile.
  machine_.Interrupts().Stop();
  ModuleImage::LoadAll();
  main_stack_.Top = kMainStackTop;
  interrupt_stack_.Top = kInterruptStackTop;
  machine_.Interrupts().BeginProgram();
  settle([&] {
    machine_.Kernel().InitTask();
    output_buffer_ = ReserveStatic(kOutputChunk);
    for (Startup startup : modules) startup();
    main_body();
  });
  take_carried_stop();
  // An exit procedure that stops the program replaces the error and the chain goes on.
  while (!ExitProc.IsNil()) {
    FarPointer next = ExitProc;
    ExitProc = {};
    settle([&] {
      Registers r;
      machine_.CallFar(next, r);
    });
  }
  take_carried_stop();
  if (last_error_ != 0) Report(last_error_, where);
  return status;
}

void RuntimeSystem::RunExitProcedures() {
  while (!ExitProc.IsNil()) {
    FarPointer next = ExitProc;
    ExitProc = {};
    Registers r;
    machine_.CallFar(next, r);
  }
}

RuntimeSystem::Stack& RuntimeSystem::CurrentStack() {
  return machine_.Interrupts().InInterrupt() ? interrupt_stack_ : main_stack_;
}

void RuntimeSystem::Report(int number, const void* where) {
  std::string line = ErrorLine(number, where);
  machine_.TextComing();
  bool shown = false;
  if (!output_failed_) {
    try {
      Write(line, nullptr);
      shown = true;
    } catch (const RuntimeError&) {
    }
  }
  // When standard output is what failed, the line goes to standard error too.
  if (!shown || output_failed_) {
    int fd = machine_.HostHandle(2);
    if (fd >= 0 && ::write(fd, line.data(), line.size()) < 0) {
      // Nowhere left to report to.
    }
  }
}

std::string RuntimeSystem::ErrorLine(int number, const void* where) {
  uintptr_t offset = 0;
  Dl_info info{};
  if (where != nullptr && dladdr(where, &info) != 0 && info.dli_fbase != nullptr) {
    // A return address: the call itself is the byte before it.
    offset = reinterpret_cast<uintptr_t>(where) - reinterpret_cast<uintptr_t>(info.dli_fbase) - 1;
  }
  char text[64];
  std::snprintf(text, sizeof text, "Runtime error %03d at %04X:%04X.\r\n", number % 1000,
                static_cast<unsigned>((offset >> 16) & 0xFFFF),
                static_cast<unsigned>(offset & 0xFFFF));
  return text;
}

void* RuntimeSystem::GetMem(std::size_t size, const void* caller) {
  if (machine_.Faults().Heap.Trip() || heap_in_use_ + size > heap_bytes_)
    throw RuntimeError{runtime_error::kHeapOverflow, caller};
  void* block = std::malloc(size + sizeof(std::max_align_t));
  if (block == nullptr) throw RuntimeError{runtime_error::kHeapOverflow, caller};
  // The block's size sits in front of it, so FreeMem can give it back to the budget.
  std::memcpy(block, &size, sizeof size);
  heap_.insert(block);
  heap_in_use_ += size;
  return static_cast<char*>(block) + sizeof(std::max_align_t);
}

// Giving back nil does nothing (an exit procedure may run before its module
// got its block).
void RuntimeSystem::FreeMem(void* object) {
  if (object == nullptr) return;
  void* block = static_cast<char*>(object) - sizeof(std::max_align_t);
  std::size_t size;
  std::memcpy(&size, block, sizeof size);
  heap_.erase(block);
  heap_in_use_ -= size;
  std::free(block);
}

void RuntimeSystem::Write(std::string_view text, const void* caller) {
  uint16_t ds = machine_.ProgramDataSelector();
  while (!text.empty()) {
    auto n = static_cast<uint16_t>(std::min<std::size_t>(text.size(), kOutputChunk));
    std::memcpy(machine::cpu::WriteRange(ds, output_buffer_, n), text.data(), n);
    Registers r;
    r.AX = 0x4000;
    r.BX = 1;
    r.CX = n;
    r.DS = ds;
    r.DX = static_cast<uint16_t>(output_buffer_);
    machine_.Int(0x21, r);
    if (r.Carry() || r.AX != n) {
      output_failed_ = true;
      throw RuntimeError{r.Carry() ? r.AX : runtime_error::kDiskWrite, caller};
    }
    text.remove_prefix(n);
  }
}

uint32_t RuntimeSystem::ReserveStatic(uint32_t size) {
  uint32_t offset = (static_top_ + 3) & ~3u;
  if (offset + size > kStaticEnd) throw RuntimeError{runtime_error::kHeapOverflow, nullptr};
  static_top_ = offset + size;
  return offset;
}

void Halt(int status) { throw ProgramHalt{status}; }

[[gnu::noinline]] void RunError(int number) {
  throw RuntimeError{number, __builtin_return_address(0)};
}

void* GetMem(std::size_t size) {
  return RuntimeSystem::Current().GetMem(size, __builtin_return_address(0));
}

void FreeMem(void* block) { RuntimeSystem::Current().FreeMem(block); }

machine::FarPointer GetExitProc() { return RuntimeSystem::Current().ExitProc; }
void SetExitProc(machine::FarPointer p) { RuntimeSystem::Current().ExitProc = p; }

void WriteLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  RuntimeSystem::Current().Write(line, __builtin_return_address(0));
}

LocalBuffer::LocalBuffer(uint16_t size) : stack_(&RuntimeSystem::Current().CurrentStack()) {
  previous_ = stack_->Top;
  if (size > previous_ - stack_->End) RunError(kStackOverflow);
  offset_ = static_cast<uint16_t>((previous_ - size) & ~3u);
  stack_->Top = offset_;
}

LocalBuffer::~LocalBuffer() { stack_->Top = previous_; }

uint16_t LocalBuffer::Selector() const {
  return RuntimeSystem::Current().Machine().ProgramDataSelector();
}

}  // namespace lifebench::rtl
