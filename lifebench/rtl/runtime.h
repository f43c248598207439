/// @file
/// The run-time system the program was linked with: start-up in module order,
/// the exit-procedure chain, the heap, standard output, and the fatal stop
/// "Runtime error NNN at XXXX:YYYY." whose number becomes the exit status.
///
/// The location is the failing call's offset in the executable, high word then
/// low word: "0001:2A4F" is offset 12A4F, for `addr2line -e lifebench 0x12A4F`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <new>
#include <string>
#include <string_view>
#include <unordered_set>

#include "lifebench/machine/access/far_pointer.h"

namespace lifebench::machine {
class Machine;
}

namespace lifebench::rtl {

/// Thrown to stop the program with run-time error `Number`; the run-time
/// system catches it at the top.
struct RuntimeError {
  /// The error number, the exit status.
  int Number;
  /// The failing call's code address.
  const void* Where;
};
/// Thrown by rtl::Halt() to end the program with `Status`.
struct ProgramHalt {
  /// The exit status.
  int Status;
};

/// The run-time error numbers the system raises.
namespace runtime_error {
/// Writing standard output failed: the disk is full.
inline constexpr int kDiskWrite = 101;
/// The heap cannot supply an object.
inline constexpr int kHeapOverflow = 203;
/// An access outside a selector's limit.
inline constexpr int kProtectionFault = 216;
}  // namespace runtime_error

/// The run-time system of one machine, made by whoever runs a program there.
/// One is bound at a time, as one machine is; the program's calls below
/// reach it through Current().
class RuntimeSystem {
 public:
  /// A module's start-up step.
  using Startup = void (*)();
  /// The heap's size unless the maker says otherwise.
  static constexpr std::size_t kDefaultHeapBytes = std::size_t{16} << 20;

  /// The run-time system over `machine`, with a heap of `heap_bytes`; loads
  /// every module's variables afresh. Throws std::logic_error when another
  /// one is bound.
  explicit RuntimeSystem(machine::Machine& machine, std::size_t heap_bytes = kDefaultHeapBytes);
  ~RuntimeSystem();
  /// Not copyable: the heap and the binding have one owner.
  /// @{
  RuntimeSystem(const RuntimeSystem&) = delete;
  RuntimeSystem& operator=(const RuntimeSystem&) = delete;
  /// @}

  /// The bound run-time system; with none, throws std::logic_error saying
  /// what is missing (the machine, or the run-time over it).
  static RuntimeSystem& Current();

  /// The machine it runs programs on.
  machine::Machine& Machine() { return machine_; }

  /// Runs a program: InitTask, the run-time's own start-up, the module start-ups
  /// in order, then the main body; then the exit procedures. Returns the exit
  /// status.
  int Run(std::initializer_list<Startup> modules, const std::function<void()>& main_body);

  /// The head of the exit-procedure chain; nil ends it.
  machine::FarPointer ExitProc;

  /// A heap block of `size` bytes; an exhausted heap is run-time error 203,
  /// reported at `caller`.
  void* GetMem(std::size_t size, const void* caller);
  /// Gives a GetMem() block back.
  void FreeMem(void* block);
  /// Bytes of the heap in use.
  std::size_t HeapInUse() const { return heap_in_use_; }

  /// Writes text to standard output through DOS; failure is a run-time error.
  void Write(std::string_view text, const void* caller);

  /// A bump allocator over the program's data segment for its static data.
  uint32_t ReserveStatic(uint32_t size);

  /// The program's stack in its data segment: interrupt handlers run on a
  /// stack of their own, the main flow on the other. Top is the lowest
  /// offset in use; space goes down to End.
  struct Stack {
    uint16_t Top;  ///< the lowest offset in use
    uint16_t End;  ///< the lowest offset it may reach
  };
  /// The stack of the calling thread: the interrupt stack while it delivers
  /// an interrupt, else the main one.
  Stack& CurrentStack();

  /// "Runtime error NNN at XXXX:YYYY." for error `number` at code address
  /// `where`.
  static std::string ErrorLine(int number, const void* where);

  /// Calls the exit procedures in chain order, the head cleared before each
  /// call, as the end of a program does: for harnesses that start a program's
  /// modules without running a program. A stop raised by one goes to the caller.
  void RunExitProcedures();

 private:
  void Report(int number, const void* where);

  machine::Machine& machine_;
  std::size_t heap_bytes_;
  std::unordered_set<void*> heap_;
  std::size_t heap_in_use_ = 0;
  uint32_t static_top_ = 0;
  uint32_t output_buffer_ = 0;
  bool output_failed_ = false;
  int last_error_ = 0;
  Stack main_stack_, interrupt_stack_;
};

// What the program sees of the run-time system.

/// Ends the program with exit status `status`, after the exit procedures.
[[noreturn]] void Halt(int status);
/// Stops the program with run-time error `number`.
[[noreturn]] void RunError(int number);

/// The head of the exit-procedure chain.
machine::FarPointer GetExitProc();
/// Sets the head of the exit-procedure chain (a far code address).
void SetExitProc(machine::FarPointer p);

/// A heap object; an exhausted heap stops with run-time error 203.
template <class T, class... Args>
[[gnu::noinline]] T* New(Args&&... args);
/// Destroys and frees a New() object; nothing for nullptr.
template <class T>
void Dispose(T* object);
/// Untyped heap blocks, with the same heap-overflow stop.
[[gnu::noinline]] void* GetMem(std::size_t size);
/// Gives a GetMem() block back.
void FreeMem(void* block);

/// Writes one line ended by CR LF to standard output.
[[gnu::noinline]] void WriteLine(std::string_view text);

/// Space on the program's stack in its data segment, for buffers that host
/// services read and write through a selector (ES:DI and friends).
class LocalBuffer {
 public:
  /// `size` bytes of the program's stack, given back by the destructor.
  explicit LocalBuffer(uint16_t size);
  ~LocalBuffer();
  /// Not copyable: the stack space is given back once.
  /// @{
  LocalBuffer(const LocalBuffer&) = delete;
  LocalBuffer& operator=(const LocalBuffer&) = delete;
  /// @}

  /// The selector and offset of the buffer.
  /// @{
  uint16_t Selector() const;
  uint16_t Offset() const { return offset_; }
  /// @}

 private:
  RuntimeSystem::Stack* stack_;  // the stack it was taken from
  uint16_t offset_;
  uint16_t previous_;
};

}  // namespace lifebench::rtl

#include "lifebench/rtl/runtime_inl.h"
