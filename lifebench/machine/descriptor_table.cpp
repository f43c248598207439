/*
 * Keeps raw descriptor bytes and the processor's decoded segments in step. A change to an entry
 * edits its bytes under the mutex and ends in Refresh, which rebuilds the host pointers and the
 * readable and writable lengths from those bytes. Segments lying wholly in the aperture are also
 * listed by index, so that RefreshAperture can move their host pointers without decoding the rest.
 */
#include "lifebench/machine/descriptor_table.h"

#include <algorithm>

namespace lifebench::machine {

DescriptorBytes Encode(uint32_t base, uint32_t byte_limit, uint8_t access) {
  uint8_t high = 0;
  uint32_t limit = byte_limit;
  // The limit field has 20 bits, so a larger limit is stored in 4 KiB units with the G bit set.
  // The low 12 bits are lost and Decode fills them with ones: 0x123456 is stored as 0x123 and
  // reads back as 0x123FFF.
  if (limit > 0xFFFFF) {
    limit >>= 12;
    high = 0x80;
  }
  return {static_cast<uint8_t>(limit),
          static_cast<uint8_t>(limit >> 8),
          static_cast<uint8_t>(base),
          static_cast<uint8_t>(base >> 8),
          static_cast<uint8_t>(base >> 16),
          access,
          static_cast<uint8_t>(high | ((limit >> 16) & 0x0F)),
          static_cast<uint8_t>(base >> 24)};
}

DescriptorTable::DescriptorTable(const LinearMemory& memory, cpu::Processor& processor)
    : memory_(memory), segments_(processor.Segments), entries_(kEntries), allocated_(kEntries) {}

uint16_t DescriptorTable::Allocate(uint16_t count) {
  std::lock_guard lock(mutex_);
  if (count == 0 || count > kEntries) return 0;
  // Index 0 stays unused so that no selector of ours is ever mistaken for none.
  for (uint32_t first = 1; first + count <= kEntries; ++first) {
    auto begin = allocated_.begin() + first;
    auto taken = std::find(begin, begin + count, true);
    if (taken != begin + count) {
      // The loop's increment resumes just past the taken entry. Looking for 4 from index 1 with
      // entry 3 taken, the next try starts at 4.
      first = static_cast<uint32_t>(taken - allocated_.begin());
      continue;
    }
    for (uint32_t i = first; i < first + count; ++i) {
      allocated_[i] = true;
      entries_[i] = Encode(0, 0, kDataAccess);
      entries_[i][6] = 0x40;  // the host hands out 32-bit (D/B set) descriptors
      Refresh(static_cast<uint16_t>(i));
    }
    return SelectorOf(static_cast<uint16_t>(first));
  }
  return 0;
}

bool DescriptorTable::Free(uint16_t selector) {
  std::lock_guard lock(mutex_);
  if (!AllocatedLocked(selector)) return false;
  uint16_t index = selector >> 3;
  // Cleared before Refresh, which empties the processor's segment and then stops at an unallocated
  // entry.
  allocated_[index] = false;
  entries_[index] = {};
  Refresh(index);
  return true;
}

bool DescriptorTable::IsAllocated(uint16_t selector) const {
  std::lock_guard lock(mutex_);
  return AllocatedLocked(selector);
}

bool DescriptorTable::Read(uint16_t selector, DescriptorBytes& out) const {
  std::lock_guard lock(mutex_);
  if (!AllocatedLocked(selector)) return false;
  out = entries_[selector >> 3];
  return true;
}

bool DescriptorTable::Write(uint16_t selector, const DescriptorBytes& in) {
  std::lock_guard lock(mutex_);
  if (!AllocatedLocked(selector)) return false;
  // The host accepts only code and data segments of the program's privilege.
  if ((in[5] & 0x10) == 0 || (in[5] & 0x60) != 0x60) return false;
  entries_[selector >> 3] = in;
  Refresh(selector >> 3);
  return true;
}

uint32_t DescriptorTable::Base(uint16_t selector) const {
  std::lock_guard lock(mutex_);
  // A result of 0 does not tell an unallocated selector from a segment based at 0.
  return AllocatedLocked(selector) ? Decode(entries_[selector >> 3]).Base : 0;
}

void DescriptorTable::SetBase(uint16_t selector, uint32_t base) {
  std::lock_guard lock(mutex_);
  DescriptorBytes& d = entries_[selector >> 3];
  d[2] = static_cast<uint8_t>(base);
  d[3] = static_cast<uint8_t>(base >> 8);
  d[4] = static_cast<uint8_t>(base >> 16);
  d[7] = static_cast<uint8_t>(base >> 24);
  Refresh(selector >> 3);
}

void DescriptorTable::SetByteLimit(uint16_t selector, uint32_t limit) {
  std::lock_guard lock(mutex_);
  DescriptorBytes& d = entries_[selector >> 3];
  // Encode serves here for its limit bytes alone. Of byte 6, G and limit bits 16-19 are replaced,
  // while bits 4-6, D/B among them, stay as they were.
  DescriptorBytes fresh = Encode(0, limit, 0);
  d[0] = fresh[0];
  d[1] = fresh[1];
  d[6] = static_cast<uint8_t>((d[6] & 0x70) | (fresh[6] & 0x8F));
  Refresh(selector >> 3);
}

int DescriptorTable::AllocatedCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count(allocated_.begin(), allocated_.end(), true));
}

void DescriptorTable::SetAperture(uint32_t begin, uint32_t size, uint8_t* read_host,
                                  uint8_t* write_host) {
  bool same_range = aperture_.ReadHost != nullptr && read_host != nullptr &&
                    aperture_.Begin == begin && aperture_.Size == size;
  aperture_ = {begin, size, read_host, write_host};
  if (same_range) return RefreshAperture();
  std::vector<uint16_t> inside;
  // Refresh edits in_aperture_, so the old indices are walked from a separate vector.
  inside.swap(in_aperture_);
  for (uint16_t index : inside) Refresh(index);
  for (uint32_t index = 1; index < kEntries; ++index)
    if (allocated_[index]) Refresh(static_cast<uint16_t>(index));
}

void DescriptorTable::RefreshAperture() {
  // Only the host addresses move; base, limit and rights stay as decoded.
  for (uint16_t index : in_aperture_) {
    // Does not go below zero: Refresh lists an index only when its base is at or past the start of
    // the aperture.
    uint32_t into = Decode(entries_[index]).Base - aperture_.Begin;
    segments_.SetHosts(index, aperture_.ReadHost + into, aperture_.WriteHost + into);
  }
}

void DescriptorTable::Refresh(uint16_t index) {
  // Emptied first, so that each early return below leaves a segment with no reachable bytes.
  segments_.Set(index, nullptr, nullptr, 0, 0);
  std::erase(in_aperture_, index);
  if (!allocated_[index]) return;
  DecodedDescriptor d = Decode(entries_[index]);
  if (!d.Present() || (d.Access & 0x10) == 0) return;
  bool expand_down = !d.IsCode() && (d.Access & 0x04) != 0;
  if (expand_down) return;  // the program never makes one; treat it as unusable
  // The linear space does not wrap: offsets past 4 GiB are outside the segment.
  uint64_t end =
      std::min<uint64_t>({uint64_t{d.Limit} + 1, LinearMemory::kSize - d.Base, 0xFFFFFFFFu});
  uint8_t* read_host = memory_.Host(d.Base);
  uint8_t* write_host = read_host;
  // The whole segment has to fit. With an aperture of 0x10000 bytes at 0xA0000, base 0xA8000 and
  // limit 0x7FFF end exactly at 0xB0000 and are inside; a limit of 0x8000 is not.
  if (aperture_.ReadHost != nullptr && d.Base >= aperture_.Begin &&
      uint64_t{d.Base} + end <= uint64_t{aperture_.Begin} + aperture_.Size) {
    read_host = aperture_.ReadHost + (d.Base - aperture_.Begin);
    write_host = aperture_.WriteHost + (d.Base - aperture_.Begin);
    in_aperture_.push_back(index);
  }
  // Set takes lengths, not limits: limit 0xFFF gives 0x1000. A length of 0 denies that kind of
  // access, so code is not writable and execute-only code is not readable either.
  bool readable = !d.IsCode() || (d.Access & 0x02) != 0;
  bool writable = !d.IsCode() && (d.Access & 0x02) != 0;
  segments_.Set(index, read_host, write_host, readable ? static_cast<uint32_t>(end) : 0,
                writable ? static_cast<uint32_t>(end) : 0);
}

}  // namespace lifebench::machine
