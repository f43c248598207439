#include "lifebench/pmode/flat_memory.h"

#include <cstring>

#include "lifebench/machine/access/cpu.h"
#include "lifebench/pmode/descriptors.h"
#include "lifebench/pmode/dpmi_host.h"

namespace lifebench::pmode {
namespace {

constexpr uint32_t kTile = 65536;

// Stores a repeated 32-bit pattern over `dwords` double words.
void StorePattern(uint8_t* target, uint32_t dwords, uint32_t pattern) {
  for (uint32_t i = 0; i < dwords; ++i) std::memcpy(target + 4 * i, &pattern, 4);
}

}  // namespace

FarPointer AllocGlobalBlock(uint16_t flags, uint32_t size) {
  return kernel::GlobalLock(kernel::GlobalAlloc(flags, size));
}

void FreeGlobalBlock(FarPointer block) {
  uint16_t handle = kernel::GlobalHandle(block.Selector);
  kernel::GlobalUnlock(handle);
  kernel::GlobalFree(handle);
}

void AllocFlat(uint16_t& selector, uint32_t size) {
  FarPointer block = AllocGlobalBlock(0, size);
  selector = 0;
  if (block.IsNil()) return;
  if (block.Offset != 0) {
    FreeGlobalBlock(block);  // not addressable from offset 0: give it back
    return;
  }
  selector = block.Selector;
  uint32_t base0 = kernel::GetSelectorBase(selector);
  uint32_t tiles = size / kTile + (size % kTile != 0 ? 1 : 0);
  bool contiguous = true;
  for (uint32_t i = 1; i < tiles; ++i) {
    auto tile = static_cast<uint16_t>(selector + i * kernel::AHIncr());
    if (kernel::GetSelectorBase(tile) != base0 + i * kTile) {
      contiguous = false;
      break;
    }
  }
  if (!contiguous) {
    FreeGlobalBlock(block);
    selector = 0;
    return;
  }
  // Widen the first selector over the whole block. A descriptor that cannot
  // be read or written would leave the selector reaching only the first
  // 64 KB, which no caller expects: the block is refused instead.
  DescriptorBuffer buffer{};
  bool widened = GetDescriptor(selector, buffer);
  if (widened) {
    SetDescriptorLimit(buffer, static_cast<int32_t>(size));
    buffer[6] &= 0xBF;
    widened = SetDescriptor(selector, buffer);
  }
  if (!widened) {
    FreeGlobalBlock(block);
    selector = 0;
  }
}

void FreeFlat(uint16_t& selector) {
  if (selector == 0) return;
  FreeGlobalBlock({0, selector});
  selector = 0;
}

void CopyFlat(uint16_t source_selector, uint32_t source_offset, uint16_t target_selector,
              uint32_t target_offset, uint32_t count) {
  if (count == 0) return;
  const uint8_t* source = machine::cpu::ReadRange(source_selector, source_offset, count);
  uint8_t* target = machine::cpu::WriteRange(target_selector, target_offset, count);
  if (target <= source || target >= source + count) {
    // Ascending moves give the same bytes as memmove unless the target starts
    // inside the source.
    std::memmove(target, source, count);
    return;
  }
  // Target inside the source: each double word is read before it is stored,
  // so the moved pattern repeats exactly as the string moves repeat it.
  uint32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    uint32_t dword;
    std::memcpy(&dword, source + i, 4);
    std::memcpy(target + i, &dword, 4);
  }
  for (; i < count; ++i) target[i] = source[i];
}

void FillFlat(uint16_t selector, uint32_t offset, uint32_t count, uint8_t value) {
  if (count == 0) return;
  std::memset(machine::cpu::WriteRange(selector, offset, count), value, count);
}

void FillFlatWords(uint16_t selector, uint32_t offset, uint32_t count, uint16_t value) {
  if (count == 0) return;
  uint8_t* target = machine::cpu::WriteRange(selector, offset, 2 * count);
  StorePattern(target, count / 2, value * 0x00010001u);
  if (count % 2 != 0) std::memcpy(target + 2 * (count - 1), &value, 2);
}

void FillFlatDwords(uint16_t selector, uint32_t offset, uint32_t count, uint32_t value) {
  if (count == 0) return;
  StorePattern(machine::cpu::WriteRange(selector, offset, 4 * count), count, value);
}

}  // namespace lifebench::pmode
