/*
 * Hands out blocks of linear memory, each cut into tiles of at most kTile bytes with one
 * descriptor per tile. GlobalAlloc() records a block under its first selector, and that selector
 * is the handle by which the lock, unlock and free calls find it. Fault switches on the machine
 * can make an allocation fail, scatter its tiles or give it a nonzero offset.
 */
#include "machine/kernel.h"

#include "machine/machine.h"

namespace machine {
namespace {

constexpr uint32_t kGlobalHeapBegin = 0x00200000;
constexpr uint32_t kGlobalHeapEnd = 0xC0000000;
constexpr uint32_t kTileGap = 4096;  // distance between scattered tiles

}  // namespace

Kernel::Kernel(Machine& machine)
    : machine_(machine), global_heap_(kGlobalHeapBegin, kGlobalHeapEnd, 4096) {}

uint16_t Kernel::InitTask() {
  task_initialised_ = true;
  return 1;
}

uint16_t Kernel::GlobalAlloc(uint16_t /*flags*/, uint32_t size) {
  if (size == 0 || machine_.Faults().GlobalAlloc.Trip()) return 0;
  uint64_t tiles = (uint64_t{size} + kTile - 1) / kTile;
  if (tiles > DescriptorTable::kEntries) return 0;
  bool scattered = tiles > 1 && machine_.Faults().ScatteredTiles.Trip();
  uint64_t stride = scattered ? kTile + kTileGap : kTile;
  // Only the last tile can be short: kTile + 1 bytes make two tiles, which span kTile + 4096 + 1
  // bytes when scattered.
  uint64_t span = stride * (tiles - 1) + (size - (tiles - 1) * kTile);
  if (span > 0xFFFFFFFFu) return 0;
  uint32_t linear = global_heap_.Allocate(static_cast<uint32_t>(span));
  if (linear == 0) return 0;
  DescriptorTable& table = machine_.Descriptors();
  uint16_t first =
      machine_.Faults().DescriptorAlloc.Trip() ? 0 : table.Allocate(static_cast<uint16_t>(tiles));
  if (first == 0) {
    // The linear range was taken first, so it must go back when there are no descriptors for it.
    global_heap_.Free(linear);
    return 0;
  }
  for (uint32_t i = 0; i < tiles; ++i) {
    auto selector = static_cast<uint16_t>(first + i * kAHIncr);
    uint32_t left = size - i * kTile;
    table.SetBase(selector, static_cast<uint32_t>(linear + i * stride));
    // A limit is the last valid offset, so a final tile of one byte gets limit 0.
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

// Only a block's first selector is a key, so the selectors of its later tiles give 0.
uint16_t Kernel::GlobalHandle(uint16_t selector) {
  return blocks_.count(selector) != 0 ? selector : 0;
}

// True means locks remain: after two locks the first unlock gives true and the second false.
bool Kernel::GlobalUnlock(uint16_t handle) {
  auto it = blocks_.find(handle);
  if (it == blocks_.end() || it->second.Locks == 0) return false;
  return --it->second.Locks != 0;
}

uint16_t Kernel::GlobalFree(uint16_t handle) {
  auto it = blocks_.find(handle);
  if (it == blocks_.end()) return handle;
  const Block& block = it->second;
  for (uint32_t i = 0; i < block.Tiles; ++i)
    machine_.Descriptors().Free(static_cast<uint16_t>(handle + i * kAHIncr));
  machine_.Memory().Discard(block.Linear, block.Span);
  global_heap_.Free(block.Linear);
  // `block` refers into this entry, so the entry is erased last.
  blocks_.erase(it);
  return 0;
}

uint32_t Kernel::GetSelectorBase(uint16_t selector) const {
  return machine_.Descriptors().Base(selector);
}

}  // namespace machine
