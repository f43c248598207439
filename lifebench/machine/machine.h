/// @file
/// The simulated PC the program runs on: linear memory, the descriptor table,
/// the protected-mode interrupt vectors, native code at far addresses, the port
/// bus, the host's KERNEL services and DOS.
///
/// One machine is bound at a time; the program reaches it through Current().
/// Linear layout of the first megabyte and above:
///   00400h   BIOS data area          10000h   the program's data segment
///   A0000h   VGA window              C0000h   video BIOS
///   F0000h   host and BIOS code      100000h  the program's code segment
///   200000h  global heap             C0000000h  physical mappings
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "lifebench/machine/access/far_pointer.h"
#include "lifebench/machine/access/registers.h"
#include "lifebench/machine/code_map.h"
#include "lifebench/machine/descriptor_table.h"
#include "lifebench/machine/devices/bios_keyboard.h"
#include "lifebench/machine/devices/interrupts.h"
#include "lifebench/machine/fault_switch.h"
#include "lifebench/machine/host_clock.h"
#include "lifebench/machine/kernel.h"
#include "lifebench/machine/linear_memory.h"
#include "lifebench/machine/observer.h"
#include "lifebench/machine/port_bus.h"
#include "lifebench/machine/real_mode.h"
#include "lifebench/machine/video/video_config.h"

namespace lifebench::machine {

namespace video {
class VideoAdapter;
}

/// How a machine is built; the defaults make the PC the program expects.
struct MachineConfig {
  int StdoutFd = 1;  ///< the host descriptor behind DOS handle 1
  /// The host descriptor behind DOS handle 2.
  int StderrFd = 2;
  video::VideoConfig Video;  ///< the adapter profile and video memory
};

/// The PC. Construct one before any library call that needs it (they reach
/// it through Current()); destroying it tells its observers, stops its
/// interrupt thread and gives its memory back.
class Machine {
 public:
  /// Linear addresses of the regions in the layout above.
  /// @{
  static constexpr uint32_t kBiosDataBase = 0x00000400;
  static constexpr uint32_t kProgramDataBase = 0x00010000;
  static constexpr uint32_t kHostCodeBase = 0x000F0000;
  static constexpr uint32_t kProgramCodeBase = 0x00100000;
  /// @}

  /// Builds and binds the machine; throws std::logic_error when another one
  /// is bound.
  explicit Machine(MachineConfig config = {});
  ~Machine();
  /// Not copyable: a machine owns its memory, devices and threads.
  /// @{
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;
  /// @}

  /// The bound machine; with none, throws std::logic_error saying so.
  static Machine& Current();
  /// Whether a machine is bound.
  static bool Bound();

  /// The configuration it was built with.
  const MachineConfig& Config() const { return config_; }
  /// Its parts.
  /// @{
  cpu::Processor& Processor() { return cpu::g_processor; }
  LinearMemory& Memory() { return memory_; }
  DescriptorTable& Descriptors() { return descriptors_; }
  machine::Kernel& Kernel() { return kernel_; }
  machine::Faults& Faults() { return faults_; }
  HostClock& Clock() { return clock_; }
  PortBus& Ports() { return ports_; }
  /// @}
  /// The interrupt controller, counter 0, the keyboard controller and the
  /// delivery of their interrupts.
  machine::Interrupts& Interrupts() { return *interrupts_; }
  /// The video adapter: its mode and frames.
  video::VideoAdapter& Video() { return *video_; }

  /// Adds an observer, which hears the machine's events until it is removed
  /// or the machine stops.
  void Observe(Observer& observer);
  /// Removes an observer; it hears nothing more once this returns.
  void Unobserve(Observer& observer);
  /// Tells every observer that text is about to go to standard output or error.
  void TextComing();
  /// Tells every observer that the display leaves the graphics mode whose
  /// last picture is `last`.
  void FrameShown(const video::Frame& last);
  /// Tells every observer the first picture moved in since the mode set.
  void FirstPicture(const video::Frame& first);
  /// Whether anyone observes the machine (so a picture is worth taking).
  bool Observed() const { return observed_.load(std::memory_order_relaxed); }

  /// Raises software interrupt n through its protected-mode vector.
  void Int(uint8_t n, Registers& r);
  /// Calls the routine at a far code address; a selector that is not a code
  /// segment, an offset past its limit or an address with no code is a fault.
  void CallFar(FarPointer target, Registers& r);

  /// Protected-mode interrupt vector `n`.
  FarPointer Vector(uint8_t n) const { return FarPointer::FromPacked(vectors_[n].load()); }
  /// Sets protected-mode interrupt vector `n`.
  void SetVector(uint8_t n, FarPointer v) { vectors_[n].store(v.Packed()); }

  /// The far address of a program routine in the program's code segment; the
  /// same routine always gets the same address.
  FarPointer ProgramCode(void (*routine)(Registers&));
  /// Places a host or BIOS routine in the host code segment.
  FarPointer HostCode(Routine routine);
  /// Places a routine at a linear address (code in a device's ROM).
  void PlaceCode(uint32_t linear, Routine routine) { code_.Place(linear, std::move(routine)); }

  /// The program's data segment.
  uint16_t ProgramDataSelector() const { return program_data_; }
  /// KERNEL's __0040H: a data selector over the BIOS data area at segment 0040h.
  uint16_t BiosDataSelector() const { return bios_data_; }

  /// Device memory in the physical address space, shown by DPMI 0800h.
  void AddPhysicalRegion(uint32_t physical, uint32_t size, int fd, uint64_t file_offset);
  uint32_t MapPhysical(uint32_t physical, uint32_t size);  ///< linear address, 0 on failure

  /// Real-mode interrupt services, reached through DPMI 0300h. An interrupt
  /// nobody serves returns with the registers unchanged.
  void SetRealModeInterrupt(uint8_t n, RealModeRoutine routine) {
    real_mode_[n] = std::move(routine);
  }
  /// Runs real-mode interrupt `n` over `r`, as DPMI 0300h does.
  void RealModeInterrupt(uint8_t n, RealModeRegisters& r);
  /// The selector DPMI 0002h gives for a real-mode segment: the same one for
  /// every call with that segment; 0 when no descriptor is left.
  uint16_t SegmentSelector(uint16_t segment);

  /// The host descriptor behind a DOS file handle, -1 if none.
  int HostHandle(uint16_t handle) const;

 private:
  uint16_t MakeSegment(uint32_t base, uint32_t limit, uint8_t access);

  MachineConfig config_;
  LinearMemory memory_;
  DescriptorTable descriptors_;
  machine::Kernel kernel_;
  machine::Faults faults_;
  HostClock clock_;
  PortBus ports_;
  CodeMap code_;
  std::array<std::atomic<uint32_t>, 256> vectors_{};
  std::map<void (*)(Registers&), uint16_t> program_routines_;
  uint16_t next_program_offset_ = 0x10;
  uint16_t next_host_offset_ = 0x10;
  uint16_t program_data_ = 0, program_code_ = 0, host_code_ = 0, bios_data_ = 0;
  struct PhysicalRegion {
    uint32_t Physical, Size;
    int Fd;
    uint64_t FileOffset;
  };
  std::vector<PhysicalRegion> physical_;
  std::unique_ptr<class AddressSpace> mapping_area_;
  std::mutex placing_;  ///< ProgramCode and HostCode
  std::unique_ptr<BiosKeyboard> bios_keyboard_;
  std::unique_ptr<machine::Interrupts> interrupts_;
  std::map<uint8_t, RealModeRoutine> real_mode_;
  std::map<uint16_t, uint16_t> segment_selectors_;
  std::unique_ptr<video::VideoAdapter> video_;
  mutable std::mutex observing_;  ///< observers_, for calls from any thread
  std::vector<Observer*> observers_;
  std::atomic<bool> observed_{false};
};

}  // namespace lifebench::machine
