/*
 * Builds and edits segment descriptors by issuing INT 31h calls through Dpmi and turning the carry
 * flag into a plain result. Changes are made on an 8-byte copy: GetDescriptor fetches it, the
 * setters patch its bytes, and nothing takes effect until SetDescriptor writes it back.
 * MakeSelector runs that whole sequence on a newly allocated descriptor.
 */
#include "lifebench/pmode/descriptors.h"

#include <cstring>

#include "lifebench/machine/access/cpu.h"
#include "lifebench/pmode/dpmi_host.h"
#include "lifebench/rtl/runtime.h"

namespace lifebench::pmode {

using machine::HighWord;
using machine::LowWord;

uint16_t AllocDescriptors(uint16_t count) {
  if (count == 0) return 0;
  Registers r;
  r.AX = 0x0000;
  r.CX = count;
  Dpmi(r);
  return r.Carry() ? 0 : r.AX;
}

void FreeDescriptor(uint16_t selector) {
  if (selector == 0) return;
  Registers r;
  r.AX = 0x0001;
  r.BX = selector;
  Dpmi(r);
}

bool GetDescriptor(uint16_t selector, DescriptorBuffer& buffer) {
  // The host is given a selector and offset, not a host pointer, so the descriptor passes through
  // a buffer the program's selectors can reach.
  rtl::LocalBuffer local(8);
  Registers r;
  r.AX = 0x000B;
  r.BX = selector;
  r.ES = local.Selector();
  r.DI = local.Offset();
  Dpmi(r);
  if (r.Carry()) return false;
  std::memcpy(buffer.data(), machine::cpu::ReadRange(r.ES, r.DI, 8), 8);
  return true;
}

bool SetDescriptor(uint16_t selector, const DescriptorBuffer& buffer) {
  if (selector == 0) return false;
  rtl::LocalBuffer local(8);
  std::memcpy(machine::cpu::WriteRange(local.Selector(), local.Offset(), 8), buffer.data(), 8);
  Registers r;
  r.AX = 0x000C;
  r.BX = selector;
  r.ES = local.Selector();
  r.DI = local.Offset();
  Dpmi(r);
  return !r.Carry();
}

void SetDescriptorBase(DescriptorBuffer& buffer, uint32_t base) {
  buffer[2] = static_cast<uint8_t>(base);
  buffer[3] = static_cast<uint8_t>(base >> 8);
  buffer[4] = static_cast<uint8_t>(base >> 16);
  buffer[7] = static_cast<uint8_t>(base >> 24);
}

void SetDescriptorLimit(DescriptorBuffer& buffer, int32_t size) {
  int32_t limit = size;
  // A limit is the last valid offset: 65536 bytes give FFFFh. Size 0 stays at limit 0, which still
  // admits one byte.
  if (limit > 0) limit = limit - 1;
  if (limit >= 0x100000) {
    // Bit 7 of byte 6 makes the limit count 4 KB pages. For 8 MB, 7FFFFFh becomes 7FFh, which
    // covers 800h pages; a size that is not a multiple of 4 KB is rounded up to whole pages.
    limit = static_cast<int32_t>(static_cast<uint32_t>(limit) >> 12);
    buffer[6] |= 0x80;
  }
  auto bits = static_cast<uint32_t>(limit);
  buffer[0] = static_cast<uint8_t>(bits);
  buffer[1] = static_cast<uint8_t>(bits >> 8);
  buffer[6] |= static_cast<uint8_t>(bits >> 16);
}

uint16_t GetAccessRights(uint16_t selector) {
  DescriptorBuffer buffer;
  if (!GetDescriptor(selector, buffer)) return 0;
  return static_cast<uint16_t>(buffer[5] + 256 * buffer[6]);
}

bool SetAccessRights(uint16_t selector, uint16_t rights) {
  if (selector == 0) return false;
  DescriptorBuffer buffer;
  if (!GetDescriptor(selector, buffer)) return false;
  buffer[5] = machine::Low(rights);
  // Byte 6 also holds limit bits 16-19 in its low half, so a caller changing only the rights must
  // carry those over from GetAccessRights.
  buffer[6] = machine::High(rights);
  return SetDescriptor(selector, buffer);
}

uint16_t MakeSelector(uint32_t base, uint32_t size) {
  uint16_t selector = AllocDescriptors(1);
  if (selector == 0) return 0;
  DescriptorBuffer buffer;
  if (!GetDescriptor(selector, buffer)) {
    FreeDescriptor(selector);
    return 0;
  }
  SetDescriptorBase(buffer, base);
  SetDescriptorLimit(buffer, static_cast<int32_t>(size));
  buffer[6] &= 0xBF;
  if (!SetDescriptor(selector, buffer)) {
    // The selector is given back on failure, since the caller receives only 0 and could not free
    // it.
    FreeDescriptor(selector);
    return 0;
  }
  return selector;
}

uint32_t MapPhysical(uint32_t physical, uint32_t size) {
  Registers r;
  r.AX = 0x0800;
  r.BX = HighWord(physical);
  r.CX = LowWord(physical);
  r.SI = HighWord(size);
  r.DI = LowWord(size);
  Dpmi(r);
  return r.Carry() ? 0 : machine::Dword(r.BX, r.CX);
}

}  // namespace lifebench::pmode
