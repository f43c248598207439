/*
 * Delivers timer ticks and scan codes to the machine's vectors, from its own thread or, under the
 * manual clock, on the calling thread. Port writes and key events change the devices under one
 * mutex; those that can make an interrupt due then call Kick, which wakes Loop or runs
 * DeliverPending. Both pick an IRQ with TakeNext and release the mutex around Deliver, since
 * handlers come back through the ports. An exception from a handler is carried to the main flow by
 * RaiseCarriedStop, and delivery stays halted until BeginProgram.
 */
#include "lifebench/machine/devices/interrupts.h"

#include <pthread.h>

#include "lifebench/machine/access/cpu.h"
#include "lifebench/machine/devices/key_codes.h"
#include "lifebench/machine/machine.h"
#include "lifebench/machine/stopped_time.h"

namespace lifebench::machine {

Interrupts::Interrupts(Machine& machine) : machine_(machine) {
  PortBus& ports = machine.Ports();
  port_handles_.push_back(ports.Attach(
      InterruptController::kCommandPort,
      [this] {
        std::lock_guard lock(mutex_);
        return pic_.ReadCommand();
      },
      [this](uint8_t value) {
        {
          std::lock_guard lock(mutex_);
          pic_.WriteCommand(value);
        }
        // Called after the lock is released, because Kick may deliver at once and that takes the
        // same mutex.
        Kick();
      }));
  port_handles_.push_back(ports.Attach(
      InterruptController::kMaskPort,
      [this] {
        std::lock_guard lock(mutex_);
        return pic_.ReadMask();
      },
      [this](uint8_t value) {
        {
          std::lock_guard lock(mutex_);
          pic_.WriteMask(value);
        }
        Kick();
      }));
  port_handles_.push_back(ports.Attach(IntervalTimer::kControlPort, nullptr, [this](uint8_t value) {
    std::lock_guard lock(mutex_);
    pit_.WriteControl(value);
  }));
  port_handles_.push_back(
      ports.Attach(IntervalTimer::kCounter0Port, nullptr, [this](uint8_t value) {
        {
          std::lock_guard lock(mutex_);
          if (!pit_.WriteCounter0(value)) return;
          // Ticks due under the old rate still count; the new one runs from now.
          Clock::time_point now = NowLocked();
          CollectDue(now);
          schedule_.Restart(pit_.Divisor(), now);
        }
        Kick();
      }));
  port_handles_.push_back(ports.Attach(
      KeyboardController::kDataPort,
      [this] {
        std::lock_guard lock(mutex_);
        return keyboard_.Data();
      },
      nullptr));
}

Interrupts::~Interrupts() { Stop(); }

void Interrupts::BeginProgram() {
  {
    std::lock_guard lock(mutex_);
    halted_ = false;
    carried_ = nullptr;
    machine_.Processor().StopCarried.store(false);
    // The calling thread becomes the main flow, the only one on which RaiseCarriedStop throws.
    main_flow_ = std::this_thread::get_id();
    owed_ticks_ = 0;
    schedule_.Restart(pit_.Divisor(), NowLocked());
    // The manual clock needs no thread, and one already running is only woken to see that halted_
    // is cleared.
    if (manual_ || thread_.joinable()) {
      wake_.notify_all();
      return;
    }
    stop_ = false;
  }
  thread_ = std::thread(&Interrupts::Loop, this);
}

void Interrupts::Stop() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so Loop cannot miss it between testing the flag and starting to wait.
    stop_ = true;
  }
  wake_.notify_all();
  // A thread cannot join itself, so Stop must not be called from a handler on the interrupt
  // thread.
  if (thread_.joinable()) thread_.join();
}

void Interrupts::UseManualClock() {
  // Stopped before the lock is taken, since Loop needs the mutex to finish.
  Stop();
  std::lock_guard lock(mutex_);
  manual_ = true;
  schedule_.Restart(pit_.Divisor(), manual_now_);
}

bool Interrupts::ManualClock() const { return manual_; }

void Interrupts::Tick(uint64_t count) {
  for (uint64_t i = 0; i < count; ++i) {
    {
      std::unique_lock lock(mutex_);
      if (!manual_ || !pit_.Periodic()) return;
      // While another thread delivers, time waits for it: ticks do not pile up
      // faster than they are delivered.
      if (!InInterrupt()) idle_.wait(lock, [this] { return !delivering_; });
      manual_now_ = schedule_.NextDeadline();
      CollectDue(manual_now_);
    }
    // Inside a handler this returns at once, and the delivery already running picks the tick up.
    DeliverPending();
  }
}

void Interrupts::DeliverPending() {
  {
    std::unique_lock lock(mutex_);
    // A nested or concurrent call can leave: the running loop asks TakeNext again after each
    // delivery and finds what was added.
    if (!manual_ || delivering_) return;
    delivering_ = true;
    handler_thread_.store(std::this_thread::get_id());
    for (int irq = TakeNext(); irq >= 0; irq = TakeNext()) {
      lock.unlock();
      Deliver(irq);
      lock.lock();
    }
    handler_thread_.store(std::thread::id());
    delivering_ = false;
  }
  idle_.notify_all();
  RaiseCarriedStop();
}

void Interrupts::PushScanCodes(std::initializer_list<uint8_t> bytes) {
  {
    std::lock_guard lock(mutex_);
    for (uint8_t b : bytes) keyboard_.Push(b);
  }
  Kick();
}

void Interrupts::KeyDown(uint16_t key) {
  {
    std::lock_guard lock(mutex_);
    PushKeyLocked(key, false);
  }
  Kick();
}

void Interrupts::KeyUp(uint16_t key) {
  {
    std::lock_guard lock(mutex_);
    PushKeyLocked(key, true);
  }
  Kick();
}

uint32_t Interrupts::TimerDivisor() const {
  std::lock_guard lock(mutex_);
  return pit_.Divisor();
}

uint8_t Interrupts::TimerMode() const {
  std::lock_guard lock(mutex_);
  return pit_.Mode();
}

uint8_t Interrupts::InService() const {
  std::lock_guard lock(mutex_);
  return pic_.InService();
}

bool Interrupts::StopCarried() const {
  std::lock_guard lock(mutex_);
  return carried_ != nullptr;
}

void Interrupts::RaiseCarriedStop() {
  std::exception_ptr stop;
  {
    std::lock_guard lock(mutex_);
    if (carried_ == nullptr || InInterrupt() || std::this_thread::get_id() != main_flow_) return;
    // Emptied here so the stop is thrown once; the rethrow follows after the mutex is released.
    stop = std::exchange(carried_, nullptr);
    machine_.Processor().StopCarried.store(false);
  }
  std::rethrow_exception(stop);
}

bool Interrupts::InInterrupt() const {
  return handler_thread_.load() == std::this_thread::get_id();
}

void Interrupts::Loop() {
  pthread_setname_np(pthread_self(), kInterruptThreadName);
  handler_thread_.store(std::this_thread::get_id());
  std::unique_lock lock(mutex_);
  // The mutex is held throughout except while waiting or delivering, so the state tested here
  // cannot change before the wait begins.
  while (!stop_) {
    if (halted_) {
      wake_.wait(lock);
      continue;
    }
    if (stopped_time::Stopping()) {
      // Job control is stopping the process: no tick falls due meanwhile.
      wake_.wait_for(lock, std::chrono::milliseconds(1));
      continue;
    }
    CollectDue(NowLocked());
    int irq = TakeNext();
    if (irq >= 0) {
      delivering_ = true;
      lock.unlock();
      Deliver(irq);
      lock.lock();
      delivering_ = false;
      // Goes round again before waiting, as more may be due.
      continue;
    }
    Clock::time_point wake = Clock::time_point::max();
    // Deadlines leave out stopped time, as NowLocked does, while the wait uses the wall clock, so
    // the total is added back. After 2 s stopped, a deadline at 10 s wakes at 12 s. With no
    // periodic timer only a notification ends the wait.
    if (pit_.Periodic()) wake = schedule_.NextDeadline() + stopped_time::Total();
    wake_.wait_until(lock, wake);
  }
  handler_thread_.store(std::thread::id());
}

void Interrupts::CollectDue(Clock::time_point now) {
  if (pit_.Periodic()) owed_ticks_ += schedule_.Collect(now);
}

int Interrupts::TakeNext() {
  if (halted_) return -1;
  // Requested on each pass while ticks are owed, but the count drops only on acknowledgement, so
  // ticks held back by the controller are delivered later, one at a time.
  if (owed_ticks_ > 0) pic_.Request(0);
  if (keyboard_.Pending()) pic_.Request(KeyboardController::kIrq);
  int irq = pic_.Deliverable();
  if (irq < 0) return -1;
  pic_.Acknowledge(irq);
  if (irq == 0) --owed_ticks_;
  if (irq == KeyboardController::kIrq) keyboard_.Latch();
  return irq;
}

void Interrupts::Deliver(int irq) {
  Registers r;
  r.Flags = Registers::kInterruptFlag;
  // An exception leaving the interrupt thread would end the process, so it is stored for the main
  // flow. Only the first is kept.
  try {
    machine_.Int(static_cast<uint8_t>(InterruptController::kFirstVector + irq), r);
  } catch (...) {
    std::lock_guard lock(mutex_);
    if (carried_ == nullptr) carried_ = std::current_exception();
    halted_ = true;
    machine_.Processor().StopCarried.store(true);
  }
}

void Interrupts::PushKeyLocked(uint16_t key, bool up) {
  for (uint8_t b : EncodeKey(key, up)) keyboard_.Push(b);
}

void Interrupts::Kick() {
  // Under the manual clock the handlers normally run before Kick returns.
  if (ManualClock()) {
    DeliverPending();
  } else {
    wake_.notify_one();
  }
}

Interrupts::Clock::time_point Interrupts::Now() const {
  std::lock_guard lock(mutex_);
  return NowLocked();
}

// The wall clock less the time the process was stopped by job control.
Interrupts::Clock::time_point Interrupts::NowLocked() const {
  if (manual_) return manual_now_;
  return Clock::now() - std::chrono::duration_cast<Clock::duration>(stopped_time::Total());
}

}  // namespace lifebench::machine
