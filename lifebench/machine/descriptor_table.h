/// @file
/// The local descriptor table: real 8-byte descriptors, LDT selectors
/// (index × 8 + 7), and the decoded copy the processor uses for access checks.
/// Safe to use from the main flow and the interrupt thread at once.
///
/// Descriptor bytes: 0-1 limit 0-15, 2-3 base 0-15, 4 base 16-23, 5 access
/// (P, DPL, S, type), 6 G, D/B, AVL and limit 16-19, 7 base 24-31.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "lifebench/machine/access/cpu.h"
#include "lifebench/machine/linear_memory.h"

namespace lifebench::machine {

/// A descriptor as it lies in the table.
using DescriptorBytes = std::array<uint8_t, 8>;

/// A descriptor's fields.
struct DecodedDescriptor {
  /// The linear base.
  uint32_t Base = 0;
  uint32_t Limit = 0;  ///< in bytes, granularity applied
  /// The access byte (byte 5).
  uint8_t Access = 0;
  /// Whether the P bit is set.
  bool Present() const { return (Access & 0x80) != 0; }
  /// Whether it is a code segment.
  bool IsCode() const { return (Access & 0x18) == 0x18; }
};

/// Inline: built in a caller's registers, the record is never stored
/// bytewise and reloaded whole, which stalls the load on every far call.
/// The fields of descriptor `d`.
inline DecodedDescriptor Decode(const DescriptorBytes& d) {
  DecodedDescriptor r;
  r.Base = uint32_t{d[2]} | uint32_t{d[3]} << 8 | uint32_t{d[4]} << 16 | uint32_t{d[7]} << 24;
  r.Limit = uint32_t{d[0]} | uint32_t{d[1]} << 8 | uint32_t{d[6] & 0x0Fu} << 16;
  if (d[6] & 0x80) r.Limit = r.Limit << 12 | 0xFFF;
  r.Access = d[5];
  return r;
}
/// A present data (or code) segment of privilege 3 with byte granularity.
DescriptorBytes Encode(uint32_t base, uint32_t byte_limit, uint8_t access);

/// The table of one machine.
class DescriptorTable {
 public:
  /// Descriptors in the table.
  static constexpr uint16_t kEntries = 8192;
  static constexpr uint8_t kDataAccess = 0xF2;  ///< present, DPL 3, writable data
  static constexpr uint8_t kCodeAccess = 0xFA;  ///< present, DPL 3, readable code
  /// The step from one selector to the next.
  static constexpr uint16_t kSelectorStep = 8;

  /// Keeps the decoded copy in `processor`'s segments.
  DescriptorTable(const LinearMemory& memory, cpu::Processor& processor);

  /// The LDT selector of entry `index`.
  static constexpr uint16_t SelectorOf(uint16_t index) {
    return static_cast<uint16_t>(index * 8 + 7);
  }

  /// Allocates `count` consecutive descriptors, each a data segment of base 0,
  /// limit 0; returns the first selector or 0.
  uint16_t Allocate(uint16_t count);
  /// Frees a descriptor; false when it was not allocated.
  bool Free(uint16_t selector);
  /// Whether `selector` is allocated.
  bool IsAllocated(uint16_t selector) const;

  /// Copies an allocated descriptor out, or sets one; false for a selector
  /// not allocated.
  /// @{
  bool Read(uint16_t selector, DescriptorBytes& out) const;
  bool Write(uint16_t selector, const DescriptorBytes& in);
  /// @}

  /// A descriptor's base, and setting its base or its limit in bytes.
  /// @{
  uint32_t Base(uint16_t selector) const;
  void SetBase(uint16_t selector, uint32_t base);
  void SetByteLimit(uint16_t selector, uint32_t limit);
  /// @}

  /// Descriptors allocated.
  int AllocatedCount() const;

  /// A linear range whose memory the processor reaches elsewhere: the VGA
  /// window, whose bank is chosen by the adapter. A segment lying wholly inside
  /// it reads from `read_host` and writes to `write_host` at the same distance
  /// from the start. A nil read_host removes the aperture.
  void SetAperture(uint32_t begin, uint32_t size, uint8_t* read_host, uint8_t* write_host);
  /// Decodes the segments inside the aperture again, after a window moved.
  void RefreshAperture();

 private:
  static bool Valid(uint16_t selector) { return (selector & 4) != 0; }
  bool AllocatedLocked(uint16_t selector) const {
    return Valid(selector) && allocated_[selector >> 3];
  }
  void Refresh(uint16_t index);

  const LinearMemory& memory_;
  cpu::SegmentTable& segments_;
  /// Far calls resolve code selectors on the interrupt thread too.
  mutable std::mutex mutex_;
  std::vector<DescriptorBytes> entries_;
  std::vector<bool> allocated_;
  struct Aperture {
    uint32_t Begin = 0, Size = 0;
    uint8_t* ReadHost = nullptr;
    uint8_t* WriteHost = nullptr;
  } aperture_;
  std::vector<uint16_t> in_aperture_;  ///< indices of segments inside it
};

}  // namespace lifebench::machine
