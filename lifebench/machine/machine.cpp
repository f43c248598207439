/*
 * Assembles the simulated PC and binds it as the one the program runs on. Interrupts and far calls
 * share one path: Int() reads a vector, and CallFar() turns its selector and offset into a linear
 * address through the descriptor table, then runs the native routine placed there. DOS and DPMI
 * are reached the same way, through vectors 21h and 31h. Construction binds first, then makes
 * segments, vectors, devices and video; destruction stops interrupts, tells the observers, drops
 * video and unbinds last.
 */
#include "lifebench/machine/machine.h"

#include <stdexcept>

#include "lifebench/machine/address_space.h"
#include "lifebench/machine/devices/bios_timer.h"
#include "lifebench/machine/dos.h"
#include "lifebench/machine/dpmi.h"
#include "lifebench/machine/video/video_adapter.h"

namespace lifebench::machine {
namespace {

// The machine the program runs on is the owner of cpu::g_processor, the one
// binding between the program and a machine, set while a machine exists; on
// unbinding every segment goes. Everything else a run has belongs to that
// machine.
void Bind(Machine* machine) {
  // These live in the global processor and outlast the machine, so they are reset here to keep
  // them from the next one.
  if (machine == nullptr) {
    cpu::g_processor.Segments.Clear();
    cpu::g_processor.StopCarried.store(false);
    cpu::g_processor.FirstPictureWanted.store(false);
  }
  cpu::g_processor.Owner = machine;
}

// Begins where the global heap ends, so physical mappings and global blocks stay apart.
constexpr uint32_t kMappingBegin = 0xC0000000;
constexpr uint32_t kMappingEnd = 0xFFFF0000;

}  // namespace

Machine::Machine(MachineConfig config)
    : config_(config),
      descriptors_(memory_, cpu::g_processor),
      kernel_(*this),
      mapping_area_(std::make_unique<AddressSpace>(kMappingBegin, kMappingEnd, 4096)) {
  // Checked before Bind(), so a refused second machine leaves the first one bound.
  if (Bound()) throw std::logic_error("a machine is already bound");
  Bind(this);

  // The segments come before any HostCode() call, since each far pointer it returns carries
  // `host_code_`.
  program_data_ = MakeSegment(kProgramDataBase, 0xFFFF, DescriptorTable::kDataAccess);
  program_code_ = MakeSegment(kProgramCodeBase, 0xFFFF, DescriptorTable::kCodeAccess);
  host_code_ = MakeSegment(kHostCodeBase, 0xFFFF, DescriptorTable::kCodeAccess);
  bios_data_ = MakeSegment(kBiosDataBase, 0xFFFF, DescriptorTable::kDataAccess);

  // Every vector starts at a routine that returns at once; DOS and DPMI are
  // host services reached through their vectors like any other interrupt.
  FarPointer iret = HostCode([](Registers&) {});
  for (auto& v : vectors_) v.store(iret.Packed());
  SetVector(0x21, HostCode([this](Registers& r) { DosService(*this, r); }));
  SetVector(0x31, HostCode([this](Registers& r) { DpmiService(*this, r); }));
  InstallBiosTimer(*this);
  bios_keyboard_ = std::make_unique<BiosKeyboard>(*this);
  interrupts_ = std::make_unique<machine::Interrupts>(*this);

  try {
    video_ = std::make_unique<video::VideoAdapter>(*this, config_.Video);
  } catch (...) {
    // The destructor does not run for a constructor that throws, so the binding is undone here.
    // Otherwise the owner would point at a dead machine and Bound() would refuse every later one.
    Bind(nullptr);
    throw;
  }
}

Machine::~Machine() {
  // Handlers may run until the interrupt thread is gone.
  interrupts_->Stop();
  // Front-ends read video memory on threads of their own.
  std::vector<Observer*> observers;
  {
    std::lock_guard lock(observing_);
    // The list is taken under the lock but told outside it, so an observer may call Unobserve()
    // from Stopping() without deadlock. This comes before the video adapter goes, while its memory
    // can still be read.
    observers.swap(observers_);
    observed_ = false;
  }
  for (Observer* o : observers) o->Stopping();
  video_.reset();
  Bind(nullptr);
}

void Machine::Observe(Observer& observer) {
  std::lock_guard lock(observing_);
  observers_.push_back(&observer);
  observed_ = true;
}

void Machine::Unobserve(Observer& observer) {
  // Waits for a notification in progress, since those hold the same lock; this is how an observer
  // hears nothing after the return.
  std::lock_guard lock(observing_);
  std::erase(observers_, &observer);
  observed_ = !observers_.empty();
}

// The lock is held throughout the callbacks, here and in the two methods below. An observer must
// not call Observe() or Unobserve() from them, as the mutex is not recursive.
void Machine::TextComing() {
  std::lock_guard lock(observing_);
  for (Observer* o : observers_) o->TextComing();
}

void Machine::FrameShown(const video::Frame& last) {
  std::lock_guard lock(observing_);
  for (Observer* o : observers_) o->FrameShown(last);
}

void Machine::FirstPicture(const video::Frame& first) {
  std::lock_guard lock(observing_);
  for (Observer* o : observers_) o->FirstPicture(first);
}

// Every library call that needs the machine looks it up here, so a call made
// before any machine exists stops with this message instead of a crash.
Machine& Machine::Current() {
  Machine* bound = cpu::g_processor.Owner;
  if (bound == nullptr) [[unlikely]]
    throw std::logic_error(
        "lifebench: no machine: this call needs a lifebench::machine::Machine, made before it and "
        "alive "
        "while it runs");
  return *bound;
}

bool Machine::Bound() { return cpu::g_processor.Owner != nullptr; }

uint16_t Machine::MakeSegment(uint32_t base, uint32_t limit, uint8_t access) {
  uint16_t selector = descriptors_.Allocate(1);
  descriptors_.Write(selector, Encode(base, limit, access));
  return selector;
}

void Machine::Int(uint8_t n, Registers& r) { CallFar(Vector(n), r); }

// A stop that is waiting is raised before the target is looked at, so each far call or software
// interrupt is a point where the program can be stopped.
void Machine::CallFar(FarPointer target, Registers& r) {
  if (cpu::g_processor.StopCarried.load(std::memory_order_relaxed)) [[unlikely]]
    interrupts_->RaiseCarriedStop();
  DescriptorBytes bytes;
  if (!descriptors_.Read(target.Selector, bytes)) cpu::Fault(target.Selector, target.Offset);
  DecodedDescriptor d = Decode(bytes);
  if (!d.Present() || !d.IsCode() || target.Offset > d.Limit)
    cpu::Fault(target.Selector, target.Offset);
  // Code is found by linear address, not by selector: offset 10h in the program's code segment is
  // looked up at 0x100010.
  const Routine* routine = code_.Find(d.Base + target.Offset);
  if (routine == nullptr) cpu::Fault(target.Selector, target.Offset);
  (*routine)(r);
}

FarPointer Machine::ProgramCode(void (*routine)(Registers&)) {
  std::lock_guard lock(placing_);
  // The insertion does nothing for a known routine, which keeps its old offset. New ones take the
  // next 16-byte slot: 10h, then 20h.
  auto [it, added] = program_routines_.emplace(routine, next_program_offset_);
  if (added) {
    code_.Place(kProgramCodeBase + it->second, routine);
    next_program_offset_ = static_cast<uint16_t>(next_program_offset_ + 0x10);
  }
  return {it->second, program_code_};
}

// Unlike ProgramCode(), takes a new slot on every call, even for a routine placed before.
FarPointer Machine::HostCode(Routine routine) {
  std::lock_guard lock(placing_);
  uint16_t offset = next_host_offset_;
  next_host_offset_ = static_cast<uint16_t>(next_host_offset_ + 0x10);
  code_.Place(kHostCodeBase + offset, std::move(routine));
  return {offset, host_code_};
}

// Only records the region; the descriptor must stay open because MapPhysical() maps from it later.
void Machine::AddPhysicalRegion(uint32_t physical, uint32_t size, int fd, uint64_t file_offset) {
  physical_.push_back({physical, size, fd, file_offset});
}

uint32_t Machine::MapPhysical(uint32_t physical, uint32_t size) {
  for (const PhysicalRegion& region : physical_) {
    if (physical < region.Physical || size == 0) continue;
    uint64_t into = physical - region.Physical;
    // The range must lie wholly inside one region; the 64-bit sum keeps a large size from wrapping
    // past this test.
    if (into + size > region.Size) continue;
    // Mappings are whole pages; the result points into the first one.
    uint64_t page_into = into & ~uint64_t{4095};
    // For `into` 0x1234 and size 0x1000, the end 0x2234 rounds up to 0x3000; less the page start
    // 0x1000, the span is 0x2000 and the result points 0x234 bytes into it.
    uint64_t span = (into + size + 4095) / 4096 * 4096 - page_into;
    uint32_t linear = mapping_area_->Allocate(static_cast<uint32_t>(span));
    if (linear == 0) return 0;
    memory_.MapShared(linear, region.Fd, region.FileOffset + page_into,
                      static_cast<uint32_t>(span));
    return static_cast<uint32_t>(linear + (into - page_into));
  }
  return 0;
}

void Machine::RealModeInterrupt(uint8_t n, RealModeRegisters& r) {
  auto it = real_mode_.find(n);
  if (it != real_mode_.end()) it->second(r);
}

uint16_t Machine::SegmentSelector(uint16_t segment) {
  auto it = segment_selectors_.find(segment);
  // Known segments are answered before the fault switch is asked, so an injected failure affects
  // new segments only.
  if (it != segment_selectors_.end()) return it->second;
  if (faults_.SegmentToDescriptor.Trip()) return 0;
  uint16_t selector = descriptors_.Allocate(1);
  // A failure is not remembered, so a later call with this segment tries again.
  if (selector == 0) return 0;
  // Segment B800h gets base 0xB8000 and a 64 KB limit, the reach of a real-mode segment.
  descriptors_.Write(selector,
                     Encode(uint32_t{segment} << 4, 0xFFFF, DescriptorTable::kDataAccess));
  segment_selectors_[segment] = selector;
  return selector;
}

// Handles 1 and 2 alone lead to the host; the caller must be ready for -1 on others, handle 0
// included.
int Machine::HostHandle(uint16_t handle) const {
  switch (handle) {
    case 1: return config_.StdoutFd;
    case 2: return config_.StderrFd;
    default: return -1;
  }
}

}  // namespace lifebench::machine
