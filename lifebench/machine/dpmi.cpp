/*
 * Serves the DPMI calls by dispatching on the whole of AX, function and subfunction together.
 * Handlers work on the machine's descriptor table, its real-mode interrupts and its physical
 * mappings, with arguments and results in the register block or in a buffer at ES:DI. Failures go
 * through one helper that puts the error code in AX and sets carry. Several calls first ask a
 * fault point whether to fail, which lets a failure be forced without the real condition.
 */
#include "lifebench/machine/dpmi.h"

#include "lifebench/machine/access/cpu.h"
#include "lifebench/machine/machine.h"

namespace lifebench::machine {
namespace {

void Fail(Registers& r, uint16_t code) {
  r.AX = code;
  r.SetCarry(true);
}

void AllocateDescriptors(Machine& m, Registers& r) {
  // Selector 0 stands for failure, so a tripped fault point skips the allocator and takes the same
  // path as a failed allocation.
  uint16_t first = m.Faults().DescriptorAlloc.Trip() ? 0 : m.Descriptors().Allocate(r.CX);
  if (first == 0) return Fail(r, dpmi_error::kDescriptorUnavailable);
  r.AX = first;
}

void FreeDescriptor(Machine& m, Registers& r) {
  if (!m.Descriptors().Free(r.BX)) Fail(r, dpmi_error::kInvalidSelector);
}

void GetDescriptor(Machine& m, Registers& r) {
  DescriptorBytes d;
  if (m.Faults().DescriptorRead.Trip() || !m.Descriptors().Read(r.BX, d))
    return Fail(r, dpmi_error::kInvalidSelector);
  std::memcpy(cpu::WriteRange(r.ES, r.DI, 8), d.data(), 8);
}

void SetDescriptor(Machine& m, Registers& r) {
  DescriptorBytes d;
  std::memcpy(d.data(), cpu::ReadRange(r.ES, r.DI, 8), 8);
  if (m.Faults().DescriptorWrite.Trip()) return Fail(r, dpmi_error::kInvalidSelector);
  // Checked apart from the write so that an unallocated selector and a rejected descriptor give
  // different error codes.
  if (!m.Descriptors().IsAllocated(r.BX)) return Fail(r, dpmi_error::kInvalidSelector);
  if (!m.Descriptors().Write(r.BX, d)) Fail(r, dpmi_error::kInvalidValue);
}

void SegmentToDescriptor(Machine& m, Registers& r) {
  uint16_t selector = m.SegmentSelector(r.BX);
  if (selector == 0) return Fail(r, dpmi_error::kDescriptorUnavailable);
  r.AX = selector;
}

void GetSegmentBase(Machine& m, Registers& r) {
  if (!m.Descriptors().IsAllocated(r.BX)) return Fail(r, dpmi_error::kInvalidSelector);
  uint32_t base = m.Descriptors().Base(r.BX);
  // A base of 000B8000h returns CX = 000Bh and DX = 8000h.
  r.CX = HighWord(base);
  r.DX = LowWord(base);
}

// Runs a real-mode interrupt over the call structure at ES:DI and stores the
// registers it leaves back into the structure.
void SimulateRealModeInterrupt(Machine& m, Registers& r) {
  if (r.CX != 0) return Fail(r, dpmi_error::kInvalidValue);  // no stack words are copied
  RealModeRegisters real;
  // The interrupt works on a local copy, written back once it returns, so its results reach the
  // program through the structure and not through r.
  std::memcpy(&real, cpu::ReadRange(r.ES, r.DI, sizeof real), sizeof real);
  m.RealModeInterrupt(Low(r.BX), real);
  std::memcpy(cpu::WriteRange(r.ES, r.DI, sizeof real), &real, sizeof real);
}

void MapPhysical(Machine& m, Registers& r) {
  // BX:CX and SI:DI each form one 32-bit argument, high word first. Linear address 0 means
  // failure.
  uint32_t linear =
      m.Faults().MapPhysical.Trip() ? 0 : m.MapPhysical(Dword(r.BX, r.CX), Dword(r.SI, r.DI));
  if (linear == 0) return Fail(r, dpmi_error::kPhysicalMemoryUnavailable);
  r.BX = HighWord(linear);
  r.CX = LowWord(linear);
}

}  // namespace

void DpmiService(Machine& machine, Registers& r) {
  r.SetCarry(false);
  switch (r.AX) {
    case 0x0000: return AllocateDescriptors(machine, r);
    case 0x0001: return FreeDescriptor(machine, r);
    case 0x0002: return SegmentToDescriptor(machine, r);
    case 0x0006: return GetSegmentBase(machine, r);
    case 0x000B: return GetDescriptor(machine, r);
    case 0x000C: return SetDescriptor(machine, r);
    case 0x0300: return SimulateRealModeInterrupt(machine, r);
    case 0x0800: return MapPhysical(machine, r);
    default: Fail(r, dpmi_error::kUnsupported);
  }
}

}  // namespace lifebench::machine
