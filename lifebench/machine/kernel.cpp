/*
 * Hands out global blocks, blocks below 1 MB and bare selectors by pairing two range allocators
 * with the machine's descriptor table. An allocation first reserves linear space, then takes
 * descriptors, and gives the space back if none are left. Each block is recorded under its first
 * selector, which doubles as its handle, so locking, freeing and handle lookup accept that
 * selector alone. Failures come back as return values in KERNEL's style, not as exceptions.
 */
#include "lifebench/machine/kernel.h"

#include <cstring>

#include "lifebench/machine/machine.h"

namespace lifebench::machine {
namespace {

constexpr uint32_t kGlobalHeapBegin = 0x00200000;
// The heap ends where the machine's area for physical mappings begins, so a block cannot overlap
// mapped device memory.
constexpr uint32_t kGlobalHeapEnd = 0xC0000000;
constexpr uint32_t kTileGap = 4096;  // distance between scattered tiles
// Conventional memory free for DOS blocks: above the program's data segment,
// below the extended BIOS data area.
constexpr uint32_t kConventionalBegin = 0x00020000;
constexpr uint32_t kConventionalEnd = 0x0009F000;

}  // namespace

Kernel::Kernel(Machine& machine)
    : machine_(machine),
      global_heap_(kGlobalHeapBegin, kGlobalHeapEnd, 4096),
      conventional_(kConventionalBegin, kConventionalEnd, 16) {}

uint16_t Kernel::InitTask() { return 1; }

uint16_t Kernel::GlobalAlloc(uint16_t /*flags*/, uint32_t size) {
  if (size == 0 || machine_.Faults().GlobalAlloc.Trip()) return 0;
  // Rounds up in 64 bits, so a size near 4 GiB cannot wrap: 0x18000 bytes give 2 tiles, 0x10000
  // give 1.
  uint64_t tiles = (uint64_t{size} + kTile - 1) / kTile;
  if (tiles > DescriptorTable::kEntries) return 0;
  bool scattered = tiles > 1 && machine_.Faults().ScatteredTiles.Trip();
  uint64_t stride = scattered ? kTile + kTileGap : kTile;
  // Every tile but the last takes a full stride; the last takes what remains. For 0x18000 bytes
  // that is 0x10000 + 0x8000 = 0x18000, or 0x11000 + 0x8000 = 0x19000 when scattered.
  uint64_t span = stride * (tiles - 1) + (size - (tiles - 1) * kTile);
  if (span > 0xFFFFFFFFu) return 0;
  uint32_t linear = global_heap_.Allocate(static_cast<uint32_t>(span));
  if (linear == 0) return 0;
  DescriptorTable& table = machine_.Descriptors();
  uint16_t first =
      machine_.Faults().DescriptorAlloc.Trip() ? 0 : table.Allocate(static_cast<uint16_t>(tiles));
  if (first == 0) {
    global_heap_.Free(linear);
    return 0;
  }
  for (uint32_t i = 0; i < tiles; ++i) {
    auto selector = static_cast<uint16_t>(first + i * kAHIncr);
    uint32_t left = size - i * kTile;
    table.SetBase(selector, static_cast<uint32_t>(linear + i * stride));
    // The limit is the last valid offset, so 0x18000 bytes give 0xFFFF for the first tile and
    // 0x7FFF for the second.
    table.SetByteLimit(selector, (left < kTile ? left : kTile) - 1);
  }
  uint16_t offset = machine_.Faults().BlockOffset.Trip() ? 0x10 : 0;
  blocks_[first] = {linear, static_cast<uint32_t>(span), static_cast<uint16_t>(tiles), offset, 0};
  return first;
}

FarPointer Kernel::GlobalLock(uint16_t handle) {
  auto it = blocks_.find(handle);
  if (it == blocks_.end()) return {};
  ++it->second.Locks;
  return {it->second.Offset, handle};
}

uint16_t Kernel::GlobalHandle(uint16_t selector) {
  return blocks_.count(selector) != 0 ? selector : 0;
}

// An unknown handle or a lock count already at zero returns false, so the count never goes
// negative.
bool Kernel::GlobalUnlock(uint16_t handle) {
  auto it = blocks_.find(handle);
  if (it == blocks_.end() || it->second.Locks == 0) return false;
  return --it->second.Locks != 0;
}

// Frees the block whatever its lock count. The entry is erased last because `block` refers into
// it.
uint16_t Kernel::GlobalFree(uint16_t handle) {
  auto it = blocks_.find(handle);
  if (it == blocks_.end()) return handle;
  const Block& block = it->second;
  for (uint32_t i = 0; i < block.Tiles; ++i)
    machine_.Descriptors().Free(static_cast<uint16_t>(handle + i * kAHIncr));
  // Discarded memory reads as zero, so the next block placed here does not show this one's
  // contents.
  machine_.Memory().Discard(block.Linear, block.Span);
  global_heap_.Free(block.Linear);
  blocks_.erase(it);
  return 0;
}

uint32_t Kernel::GetSelectorBase(uint16_t selector) const {
  return machine_.Descriptors().Base(selector);
}

// One selector covers the whole block, hence the 64 KB ceiling.
uint32_t Kernel::GlobalDOSAlloc(uint32_t size) {
  if (size == 0 || size > 0x10000 || machine_.Faults().GlobalDOSAlloc.Trip()) return 0;
  uint32_t linear = conventional_.Allocate(size);
  if (linear == 0) return 0;
  DescriptorTable& table = machine_.Descriptors();
  uint16_t selector = table.Allocate(1);
  if (selector == 0) {
    conventional_.Free(linear);
    return 0;
  }
  table.Write(selector, Encode(linear, size - 1, DescriptorTable::kDataAccess));
  // GlobalDOSFree() leaves old contents in place, so the block is cleared here.
  std::memset(machine_.Memory().Host(linear), 0, size);
  dos_blocks_[selector] = linear;
  // Blocks are placed in 16-byte units, so the shift loses nothing: linear 0x20000 becomes segment
  // 2000h.
  return uint32_t{static_cast<uint16_t>(linear >> 4)} << 16 | selector;
}

uint16_t Kernel::GlobalDOSFree(uint16_t selector) {
  auto it = dos_blocks_.find(selector);
  if (it == dos_blocks_.end()) return selector;
  conventional_.Free(it->second);
  machine_.Descriptors().Free(selector);
  dos_blocks_.erase(it);
  return 0;
}

uint16_t Kernel::AllocSelector(uint16_t model) {
  DescriptorTable& table = machine_.Descriptors();
  DescriptorBytes bytes{};
  // The model is read before a descriptor is taken, so a bad model costs none.
  if (model != 0 && !table.Read(model, bytes)) return 0;
  if (machine_.Faults().AllocSelector.Trip()) return 0;
  uint16_t selector = table.Allocate(1);
  if (selector != 0 && model != 0) table.Write(selector, bytes);
  return selector;
}

uint16_t Kernel::FreeSelector(uint16_t selector) {
  // A selector that is the key of a block must go through GlobalFree() or GlobalDOSFree(), which
  // also release its memory and entry.
  if (dos_blocks_.count(selector) != 0 || blocks_.count(selector) != 0) return selector;
  return machine_.Descriptors().Free(selector) ? 0 : selector;
}

uint16_t Kernel::SetSelectorBase(uint16_t selector, uint32_t base) {
  if (!machine_.Descriptors().IsAllocated(selector)) return 0;
  machine_.Descriptors().SetBase(selector, base);
  return selector;
}

uint16_t Kernel::SetSelectorLimit(uint16_t selector, uint32_t limit) {
  if (machine_.Descriptors().IsAllocated(selector))
    machine_.Descriptors().SetByteLimit(selector, limit);
  return 0;
}

uint16_t Kernel::AllocDStoCSAlias(uint16_t selector) {
  DescriptorTable& table = machine_.Descriptors();
  DescriptorBytes bytes;
  if (!table.Read(selector, bytes) || machine_.Faults().CodeAlias.Trip()) return 0;
  uint16_t alias = table.Allocate(1);
  if (alias == 0) return 0;
  // Keeps the privilege level in bits 5 and 6 and replaces the rest: data access F2h becomes code
  // access FAh. The alias is a copy, so later changes to the data selector's base or limit do not
  // reach it.
  bytes[5] = static_cast<uint8_t>((bytes[5] & 0x60) | 0x9A);  // present, readable code
  table.Write(alias, bytes);
  return alias;
}

}  // namespace lifebench::machine
