// ScreenSurface's construction, the VBE queries and mode setting.
#include "lifebench/graphics/display/screen_surface.h"

#include <cstring>

#include "lifebench/graphics/display/graphics_module.h"
#include "lifebench/graphics/display/vbe.h"
#include "lifebench/graphics/surface/flat_access.h"
#include "lifebench/machine/access/cpu.h"
#include "lifebench/pmode/descriptors.h"
#include "lifebench/pmode/dpmi_host.h"
#include "lifebench/pmode/ports.h"
#include "lifebench/pmode/program_image.h"

namespace lifebench::graphics {
namespace {

using machine::cpu::Read16;
using machine::cpu::Read32;
using machine::cpu::Read8;
using machine::cpu::Write16;

constexpr uint16_t kVbeOk = 0x004F;
constexpr uint16_t kNoBuffer = 0xFFFF;  // the status of a query with nowhere to go

// Controller block offsets.
constexpr uint16_t kVbeVersionMajor = 0x05, kOemStringPtr = 0x06, kVideoModePtr = 0x0E,
                   kOemVendorNamePtr = 0x16, kOemProductRevPtr = 0x1E;
// Mode block offsets.
constexpr uint16_t kModeAttributes = 0x00, kWinAAttributes = 0x02, kWinBAttributes = 0x03,
                   kWinGranularity = 0x04, kWinFuncPtr = 0x0C, kBytesPerScanLine = 0x10,
                   kXResolution = 0x12, kYResolution = 0x14, kPhysBasePtr = 0x28;

FarPointer BufferOf(uint32_t dos_block) { return {0, static_cast<uint16_t>(dos_block)}; }

void FreeDosBuffer(FarPointer& buffer) {
  if (buffer.IsNil()) return;
  pmode::kernel::GlobalDOSFree(buffer.Selector);
  buffer = {};
}

// The OEM string's first 32 characters, upper-cased, contain "UNIVERSAL".
bool UniversalOem(FarPointer oem) {
  char text[33] = {};
  for (uint16_t i = 0; i < 32; ++i) {
    char c = static_cast<char>(Read8(oem.Selector, static_cast<uint16_t>(oem.Offset + i)));
    if (c == '\0') break;
    text[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return std::strstr(text, "UNIVERSAL") != nullptr;
}

}  // namespace

ScreenSurface::ScreenSurface()
    : BankTable{},
      WriteBank(kNoBank),
      ReadBank(kNoBank),
      ReadWindow(0),
      CodeSelector(0),
      CodeAlias(0),
      ModeSet(false),
      LinearBuffer(false) {}

void ScreenSurface::Init() {
  Surface::Init();
  CodeSelector = pmode::kernel::AllocSelector(0);
  CodeAlias = 0;
  ModeInfo = BufferOf(pmode::kernel::GlobalDOSAlloc(514));
  ControllerInfo = BufferOf(pmode::kernel::GlobalDOSAlloc(512));
  WriteBank = kNoBank;
  ReadBank = kNoBank;
  ReadWindow = 0;
  ModeSet = false;
  LinearBuffer = false;
  WindowFunction = {};
}

void ScreenSurface::Done() {
  Surface::Done();
  if (CodeSelector != 0) {
    pmode::kernel::FreeSelector(CodeSelector);
    CodeSelector = 0;
    if (CodeAlias != 0) pmode::kernel::FreeSelector(CodeAlias);
    CodeAlias = 0;
  }
  FreeDosBuffer(ControllerInfo);
  FreeDosBuffer(ModeInfo);
  if (ModeSet) {
    machine::Registers r;
    r.AX = 0x0003;
    VideoInterrupt(r);
    ModeSet = false;
  }
}

uint16_t ScreenSurface::RealSegment(FarPointer buffer) const {
  machine::Registers r;
  r.AX = 0x0006;
  r.BX = buffer.Selector;
  pmode::Dpmi(r);
  return static_cast<uint16_t>(machine::Dword(r.CX, r.DX) >> 4);
}

// Replaces the segment of the real-mode far pointer at `offset` of the
// controller block by a selector for it.
void ScreenSurface::ConvertPointer(uint16_t offset) {
  uint16_t sel = ControllerInfo.Selector;
  machine::Registers r;
  r.AX = 0x0002;
  r.BX = Read16(sel, offset + 2u);
  pmode::Dpmi(r);
  Write16(sel, offset + 2u, r.Carry() ? 0 : r.AX);
}

uint16_t ScreenSurface::GetControllerInfo() {
  if (ControllerInfo.IsNil()) return kNoBuffer;
  uint16_t sel = ControllerInfo.Selector;
  std::memcpy(machine::cpu::WriteRange(sel, 0, 4), "VBE2", 4);
  FarPointer regs = Graphics->RealRegs;
  Write16(regs.Selector, regs.Offset + real_regs::kEAX, 0x4F00);
  Write16(regs.Selector, regs.Offset + real_regs::kEDI, 0);
  Write16(regs.Selector, regs.Offset + real_regs::kES, RealSegment(ControllerInfo));
  Write16(regs.Selector, regs.Offset + real_regs::kSP, 0);
  Write16(regs.Selector, regs.Offset + real_regs::kSS, 0);
  RealInterrupt(0x10, regs);
  for (uint16_t offset : {kVideoModePtr, kOemStringPtr, kOemVendorNamePtr, kOemProductRevPtr})
    ConvertPointer(offset);
  return Read16(regs.Selector, regs.Offset + real_regs::kEAX);
}

uint16_t ScreenSurface::GetModeInfo(uint16_t mode) {
  if (ModeInfo.IsNil()) return kNoBuffer;
  FarPointer regs = Graphics->RealRegs;
  Write16(regs.Selector, regs.Offset + real_regs::kEAX, 0x4F01);
  Write16(regs.Selector, regs.Offset + real_regs::kECX, mode);
  Write16(regs.Selector, regs.Offset + real_regs::kEDI, 0);
  Write16(regs.Selector, regs.Offset + real_regs::kES, RealSegment(ModeInfo));
  Write16(regs.Selector, regs.Offset + real_regs::kSP, 0);
  Write16(regs.Selector, regs.Offset + real_regs::kSS, 0);
  RealInterrupt(0x10, regs);
  return Read16(regs.Selector, regs.Offset + real_regs::kEAX);
}

bool ScreenSurface::ModeAvailable(uint16_t mode) {
  if (mode == 0x13) return true;
  if (mode < 0x100) return false;
  GetModeInfo(mode);
  if (ModeInfo.IsNil()) return false;
  return (Read16(ModeInfo.Selector, kModeAttributes) & 1) != 0;
}

bool ScreenSurface::InitMode(uint16_t mode) {
  // Without its buffers or its selector the object cannot query or set anything.
  if (ControllerInfo.IsNil() || ModeInfo.IsNil() || CodeSelector == 0) return false;
  if (GetControllerInfo() != kVbeOk) return false;
  if (!ModeAvailable(mode)) return false;
  SetMode(mode);
  return true;
}

namespace {

// Mode 13h: set through VBE function 4F02h, Miscellaneous Output E3h, and a
// frame that fits the window, so the window never moves.
void SetMode13h(ScreenSurface& s) {
  machine::Registers r;
  r.AX = 0x4F02;
  r.BX = 0x13;
  VideoInterrupt(r);
  pmode::OutPort(0x3C2, 0xE3);
  s.WindowFunction = pmode::CodeAddress(&NullWindow);
  s.BytesPerRow = 320;
  s.Height = 200;
  s.MaxX = 319;
  s.MaxY = 199;
  flat::FillRowOffsets(s, 320);
  s.LoadPalette();
}

// Asks for `mode` with its linear frame buffer (bit 14) and, when the
// adapter has one and it can be mapped and given a selector, makes the screen
// lie on it. Returns the mode to set: with bit 14, or without it when the
// mode runs banked.
uint16_t TryLinearBuffer(ScreenSurface& s, uint16_t mode) {
  const uint16_t info = s.ModeInfo.Selector;
  mode |= 0x4000;
  s.GetModeInfo(mode);
  uint32_t physical = Read32(info, kPhysBasePtr);
  if (physical == 0) return mode & 0x3FFF;
  uint32_t size = uint32_t{Read16(info, kBytesPerScanLine)} * Read16(info, kYResolution);
  s.LinearBuffer = true;
  uint32_t linear = pmode::MapPhysical(physical, size);
  uint16_t frame = linear == 0 ? 0 : pmode::MakeSelector(linear, size);
  if (frame == 0) {
    // No mapping or no selector for it: the mode runs banked instead.
    s.LinearBuffer = false;
    return mode & 0x3FFF;
  }
  s.Selector = frame;
  uint16_t rights = pmode::GetAccessRights(s.Selector);
  pmode::SetAccessRights(s.Selector, static_cast<uint16_t>((rights & 0xFF70) | 0x0093));
  return mode;
}

// The routine that moves the window: the adapter's own, called through a
// code alias of its real-mode segment, unless the adapter names none, its
// OEM string says "Universal", BiosWindowCall asks for the BIOS or no alias
// can be had; then BiosWindow.
void ChooseWindowFunction(ScreenSurface& s) {
  const uint16_t info = s.ModeInfo.Selector, cinfo = s.ControllerInfo.Selector;
  uint16_t func_offset = Read16(info, kWinFuncPtr), func_segment = Read16(info, kWinFuncPtr + 2u);
  FarPointer oem{Read16(cinfo, kOemStringPtr), Read16(cinfo, kOemStringPtr + 2u)};
  bool use_bios =
      UniversalOem(oem) || Graphics->BiosWindowCall || (func_offset == 0 && func_segment == 0);
  if (!use_bios) {
    pmode::kernel::SetSelectorBase(s.CodeSelector, uint32_t{func_segment} << 4);
    pmode::kernel::SetSelectorLimit(s.CodeSelector, 0x0000FFFF);
    if (s.CodeAlias != 0) pmode::kernel::FreeSelector(s.CodeAlias);
    s.CodeAlias = s.CodeSelector != 0 ? pmode::kernel::AllocDStoCSAlias(s.CodeSelector) : 0;
    // Without an alias there is nothing to call directly; the BIOS still moves the window.
    if (s.CodeAlias == 0)
      use_bios = true;
    else
      s.WindowFunction = {func_offset, s.CodeAlias};
  }
  if (use_bios) s.WindowFunction = pmode::CodeAddress(&BiosWindow);
}

}  // namespace

void ScreenSurface::SetMode(uint16_t mode) {
  if (ControllerInfo.IsNil() || ModeInfo.IsNil()) return;
  GetControllerInfo();
  Selector = Graphics->VideoSelector;
  MemoryKind = kBorrowedMemory;
  ModeSet = true;
  LinearBuffer = false;
  if (mode == 0x13) {
    SetMode13h(*this);
    return;
  }
  const uint16_t info = ModeInfo.Selector;
  if (!Graphics->NoLinearBuffer && Read8(ControllerInfo.Selector, kVbeVersionMajor) >= 2)
    mode = TryLinearBuffer(*this, mode);
  GetModeInfo(mode);
  BytesPerRow = Read16(info, kBytesPerScanLine);
  Height = Read16(info, kYResolution);
  MaxX = static_cast<int16_t>(Read16(info, kXResolution) - 1);
  MaxY = static_cast<int16_t>(Height - 1);
  flat::FillRowOffsets(*this, BytesPerRow);
  uint16_t granularity = Read16(info, kWinGranularity);
  uint16_t steps = 1;
  if (granularity != 0) steps = static_cast<uint16_t>(64 / granularity);
  BankTable[0] = 0;
  for (int i = 1; i < kBanks; ++i) BankTable[i] = static_cast<uint16_t>(BankTable[i - 1] + steps);
  ChooseWindowFunction(*this);

  if (Read8(info, kWinAAttributes) & 0x02)
    ReadWindow = 0;
  else if (Read8(info, kWinBAttributes) & 0x02)
    ReadWindow = 1;

  machine::Registers r;
  r.AX = 0x4F02;
  r.BX = mode;
  VideoInterrupt(r);
  LoadPalette();
  ReadBank = 0;
  WriteBank = 0;
}

}  // namespace lifebench::graphics
