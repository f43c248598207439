/// @file
/// The hardware interrupts of the machine: the interrupt controller, counter 0
/// of the interval timer and the keyboard controller, and how their interrupts
/// reach the program.
///
/// Delivery is one interrupt at a time, through the protected-mode vector table
/// (IRQ n runs INT 08h + n), beside the program's main flow, as on the real
/// machine. With the wall clock an interrupt thread does it: counter 0 ticks at
/// 1,193,180 / divisor Hz of wall time from absolute deadlines, so a late tick
/// is caught up, never dropped. With the manual clock no thread runs: a test
/// calls Tick() and every interrupt is delivered on the calling thread before
/// the call returns.
///
/// A handler that stops the program (a protection fault, a run-time error, a
/// halt) on the interrupt thread does not take the process with it: the stop is
/// carried to the main flow, which takes it at its next call into the machine
/// (and at the end of the program at the latest), and no further interrupt is
/// delivered until the next program starts.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <mutex>
#include <thread>
#include <vector>

#include "lifebench/machine/devices/keyboard_controller.h"
#include "lifebench/machine/devices/pic.h"
#include "lifebench/machine/devices/pit.h"
#include "lifebench/machine/devices/tick_schedule.h"
#include "lifebench/machine/port_bus.h"

namespace lifebench::machine {

class Machine;

/// The interrupt thread's name, as /proc and a debugger show it.
inline constexpr char kInterruptThreadName[] = "lb-interrupts";

/// The interrupt devices of one machine and the delivery of their interrupts.
class Interrupts {
 public:
  /// The wall clock the ticks are timed by.
  using Clock = TickSchedule::Clock;

  /// The devices on `machine`'s port bus, delivering through its vectors.
  explicit Interrupts(Machine& machine);
  ~Interrupts();
  /// Not copyable: it owns the interrupt thread.
  /// @{
  Interrupts(const Interrupts&) = delete;
  Interrupts& operator=(const Interrupts&) = delete;
  /// @}

  /// A program starts: interrupts are delivered again, and with the wall clock
  /// the interrupt thread runs from now on.
  void BeginProgram();
  /// Stops the interrupt thread; it finishes the handler it is running first.
  void Stop();

  /// Replaces the wall clock; stops the interrupt thread if it runs.
  void UseManualClock();
  /// Whether the manual clock is in use.
  bool ManualClock() const;
  /// Manual clock: time passes to each of the next `count` tick deadlines of
  /// counter 0, and each tick is delivered before the next one falls due.
  void Tick(uint64_t count = 1);
  /// The machine's time: the wall clock's, or the manual clock's.
  Clock::time_point Now() const;
  /// Manual clock: delivers what is pending and deliverable, on this thread.
  void DeliverPending();

  /// What the keyboard sends, from any thread. A key is its set-1 make code,
  /// E0xxh for a grey key.
  void PushScanCodes(std::initializer_list<uint8_t> bytes);
  /// A key goes down or up: its make or break code (E0h first for a grey key).
  /// @{
  void KeyDown(uint16_t key);
  void KeyUp(uint16_t key);
  /// @}

  /// The devices' state, for tests and monitors.
  /// @{
  uint32_t TimerDivisor() const;
  uint8_t TimerMode() const;
  uint8_t InService() const;
  /// @}

  /// True while a stop raised on the interrupt thread waits for the main flow.
  bool StopCarried() const;
  /// On the main flow (the thread that began the program): rethrows a carried
  /// stop, once. Does nothing on other threads or inside an interrupt handler.
  void RaiseCarriedStop();
  /// True on the thread that delivers interrupts, while it does: the interrupt
  /// thread always, a thread delivering on the manual clock during delivery.
  bool InInterrupt() const;

 private:
  void Loop();
  /// Every tick due by `now` becomes owed.
  void CollectDue(Clock::time_point now);
  /// Picks the next interrupt and takes it from its device; -1 when none.
  int TakeNext();
  void Deliver(int irq);
  void PushKeyLocked(uint16_t key, bool up);
  /// After a change: the manual clock delivers at once, the thread wakes.
  void Kick();
  Clock::time_point NowLocked() const;

  Machine& machine_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;  ///< the interrupt thread's
  std::condition_variable idle_;  ///< manual clock: a delivery has ended
  InterruptController pic_;
  IntervalTimer pit_;
  KeyboardController keyboard_;
  TickSchedule schedule_;
  uint64_t owed_ticks_ = 0;

  std::atomic<bool> manual_{false};
  Clock::time_point manual_now_{};
  bool delivering_ = false;  ///< one interrupt at a time, whichever thread delivers
  bool halted_ = false;      ///< a handler stopped the program
  std::exception_ptr carried_;
  std::thread::id main_flow_;  ///< the thread that runs the program
  bool stop_ = false;
  std::atomic<std::thread::id> handler_thread_{};
  std::thread thread_;
  std::vector<PortBus::Handle> port_handles_;  ///< first to go: the handlers use the rest
};

}  // namespace lifebench::machine
